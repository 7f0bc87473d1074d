/*
 * Checks a script bundle's directory against the byte count, then keeps a private copy of the
 * bytes beside the parsed entries. Installing empties the bundle, reads the directory and copies
 * the bytes in that order, so a failure at any step leaves no chunks. Lookups scan the checked
 * entries, whose offsets count from the start of the data area.
 */
#include "framework/Script/ScriptBundle.h"

#include "Core/Memory/juniper/base/jnLog.h"
#include "Core/Memory/juniper/jnMemory.h"

#include <cstring>

namespace {

// Built byte by byte, so the pointer needs no alignment: bytes 01 02 00 00 give 513.
u32 readU32(const u8* p) { return u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24; }

} // namespace

ScriptBundle::~ScriptBundle() { clear(); }

void ScriptBundle::clear()
{
    jn::memory::free(m_copy);
    m_copy = nullptr;
    m_size = 0;
    m_count = 0;
    m_directory.clear();
    m_chunkData = nullptr;
}

bool ScriptBundle::readDirectory(const u8* data, u64 size, std::vector<ScriptChunkEntry>& directory, std::string& why)
{
    directory.clear();
    if (!data || size < 4) {
        why = "shorter than its chunk count";
        return false;
    }
    const u64 count = readU32(data);
    // Computed in 64 bits, so a huge count cannot wrap and slip past the check below. Three
    // entries put the data area at 4 + 64 * 3 = 196.
    const u64 dataStart = 4 + u64(ScriptChunkEntry::kRecordSize) * count;
    if (dataStart > size) {
        why = "directory of " + std::to_string(count) + " entries runs past the end of the " + std::to_string(size) +
              "-byte file";
        return false;
    }
    const u64 dataSize = size - dataStart;
    directory.reserve(count);
    for (u64 i = 0; i < count; ++i) {
        const u8* record = data + 4 + ScriptChunkEntry::kRecordSize * i;
        ScriptChunkEntry entry;
        entry.size = readU32(record);
        entry.offset = readU32(record + 4);
        const u8* name = record + 8;
        // Must come before the name is used as a C string, in the message below and later in find.
        if (!std::memchr(name, 0, ScriptChunkEntry::kNameSize)) {
            why = "entry " + std::to_string(i) + " has a name without its terminator";
            directory.clear();
            return false;
        }
        std::memcpy(entry.name, name, ScriptChunkEntry::kNameSize);
        // Widened before the addition so the sum cannot wrap. A chunk may end exactly at the
        // area's end: offset 100 with size 28 fits 128 bytes.
        if (u64(entry.offset) + entry.size > dataSize) {
            why = "chunk \"" + std::string(entry.name) + "\" (offset " + std::to_string(entry.offset) + ", size " +
                  std::to_string(entry.size) + ") lies outside the " + std::to_string(dataSize) + "-byte data area";
            directory.clear();
            return false;
        }
        directory.push_back(entry);
    }
    return true;
}

bool ScriptBundle::install(const void* data, u32 size)
{
    clear();
    std::vector<ScriptChunkEntry> directory;
    std::string why;
    if (!readDirectory(static_cast<const u8*>(data), size, directory, why)) {
        JN_LOG(2, "script.lub: bundle refused: " + why);
        return false;
    }
    m_copy = static_cast<u8*>(jn::memory::alloc(size, 16));
    if (!m_copy) {
        JN_LOG(2, "script.lub: no memory for a copy of " + std::to_string(size) + " bytes");
        return false;
    }
    std::memcpy(m_copy, data, size);
    m_size = size;
    m_count = u32(directory.size());
    m_directory = std::move(directory);
    m_chunkData = m_copy + 4 + u64(ScriptChunkEntry::kRecordSize) * m_count;
    return true;
}

const ScriptChunkEntry* ScriptBundle::find(const char* name) const
{
    if (!name)
        return nullptr;
    for (const ScriptChunkEntry& entry : m_directory)
        if (std::strcmp(entry.name, name) == 0)
            return &entry;
    JN_LOG(1, std::string(name) + " is not found.");
    return nullptr;
}
