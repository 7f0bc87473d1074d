/*
 * Builds a script bundle in memory. buildScriptBundle turns each source into chunk bytes, as text
 * or compiled, and hands them to writeScriptBundle, which fills a zeroed directory and then
 * appends the data in the same order.
 */
#include "writers/ScriptBundleWriter.h"

#include "writers/LuaChunkWriter.h"

#include <algorithm>
#include <stdexcept>

namespace tools {
namespace {

// Overwrites bytes in place, so out must already reach at + 4.
void putU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = std::uint8_t(v >> (8 * i));
}

} // namespace

std::vector<std::uint8_t> writeScriptBundle(const std::vector<ScriptBundleChunk>& chunks)
{
    constexpr std::size_t kEntry = 64;
    constexpr std::size_t kName = 56;
    std::vector<std::uint8_t> out(4 + kEntry * chunks.size(), 0);
    putU32(out, 0, std::uint32_t(chunks.size()));
    // Running sum of the sizes before a chunk: chunks of 10 and 20 bytes get offsets 0 and 10.
    std::uint32_t offset = 0;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        const ScriptBundleChunk& chunk = chunks[i];
        // Staying below 56 leaves at least one zero of the prefilled entry as terminator.
        if (chunk.name.size() >= kName)
            throw std::runtime_error("writeScriptBundle: chunk name too long: " + chunk.name);
        const std::size_t at = 4 + kEntry * i;
        putU32(out, at, std::uint32_t(chunk.bytes.size()));
        putU32(out, at + 4, offset);
        std::copy(chunk.name.begin(), chunk.name.end(), out.begin() + std::ptrdiff_t(at + 8));
        offset += std::uint32_t(chunk.bytes.size());
    }
    for (const ScriptBundleChunk& chunk : chunks)
        out.insert(out.end(), chunk.bytes.begin(), chunk.bytes.end());
    return out;
}

std::vector<std::uint8_t> buildScriptBundle(const std::vector<ScriptSource>& sources, ChunkLayout layout)
{
    std::vector<ScriptBundleChunk> chunks;
    for (const ScriptSource& source : sources) {
        ScriptBundleChunk chunk{source.name, {}};
        if (layout == ChunkLayout::Source) {
            chunk.bytes.assign(source.lua.begin(), source.lua.end());
        } else {
            chunk.bytes = compileLuaChunk(source.lua);
            // The narrowing works on the compiled chunk, so compilation comes first.
            if (layout == ChunkLayout::Bit32)
                chunk.bytes = luaChunkTo32Bit(chunk.bytes);
        }
        chunks.push_back(std::move(chunk));
    }
    return writeScriptBundle(chunks);
}

} // namespace tools
