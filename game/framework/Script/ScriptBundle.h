#pragma once

#include "Core/Types.h"
#include "framework/Script/ScriptChunkEntry.h"

#include <string>
#include <vector>

// The bundle's file name under gamedata/.
constexpr const char* kScriptBundleFile = "script.lub";

// The installed script bundle "script.lub": a u32 chunk count, that many
// 64-byte directory entries, then the chunk data area. The bundle keeps its
// own copy of the bytes; the directory is read out of the copy once, checked
// against the size, and every later lookup uses the checked entries.
class ScriptBundle {
public:
    ScriptBundle() = default;
    ~ScriptBundle();
    ScriptBundle(const ScriptBundle&) = delete;
    ScriptBundle& operator=(const ScriptBundle&) = delete;

    // Frees the previous copy, then copies and reads the new bundle. A bundle
    // whose directory runs past its end, whose chunk lies outside the data
    // area or whose name has no terminator is refused with one log line, and
    // the bundle is left empty.
    bool install(const void* data, u32 size);
    void clear();

    // The first entry of that name (names compare case-sensitively), or null.
    const ScriptChunkEntry* find(const char* name) const;
    // The chunk's first byte inside the copy.
    const u8* chunkData(const ScriptChunkEntry& entry) const { return m_chunkData + entry.offset; }

    u32 count() const { return m_count; }
    u32 size() const { return m_size; }
    const std::vector<ScriptChunkEntry>& entries() const { return m_directory; }

    // Reads a directory out of (data, size) without keeping anything; on
    // failure `why` says what is wrong. Shared by install and the data tools.
    static bool readDirectory(const u8* data, u64 size, std::vector<ScriptChunkEntry>& directory, std::string& why);

private:
    u8* m_copy = nullptr;
    u32 m_size = 0;
    u32 m_count = 0;
    std::vector<ScriptChunkEntry> m_directory;
    const u8* m_chunkData = nullptr;
};
