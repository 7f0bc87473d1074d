#pragma once
// Writes the script bundle "script.lub": a u32 chunk count, one 64-byte
// directory entry per chunk (u32 size, u32 offset from the start of the data
// area, 56-byte NUL-terminated name), then the chunks back to back.

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

struct ScriptBundleChunk {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// Chunks are written in the order given (duplicates included). Throws
// std::runtime_error for a name of 56 characters or more.
std::vector<std::uint8_t> writeScriptBundle(const std::vector<ScriptBundleChunk>& chunks);

struct ScriptSource {
    std::string name;
    std::string lua;
};

enum class ChunkLayout {
    Native,  // as this program's luac writes them
    Bit32,   // as the shipped bundle holds them (4-byte size_t)
    Source,  // the Lua text itself
};

// Compiles each source with luac5.2 -s (unless the layout is Source) and
// bundles the results.
std::vector<std::uint8_t> buildScriptBundle(const std::vector<ScriptSource>& sources,
                                            ChunkLayout layout = ChunkLayout::Bit32);

} // namespace tools
