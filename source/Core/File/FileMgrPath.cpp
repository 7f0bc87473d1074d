// Paths for the C runtime and the (dormant) archive index.
#include "Core/File/FileMgr.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr u32 kPathBufferSize = 768;

const char* prefixFor(u32 location) { return location <= 2 ? "./" : ""; }

std::string lowered(const char* name)
{
    std::string s(name ? name : "");
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

u32 keyHigh(u64 key) { return static_cast<u32>(key >> 32); }
u32 keyLow(u64 key) { return static_cast<u32>(key); }

// -1, 0 or 1 comparing two keys by (high word, low word).
int compareKeys(u64 a, u64 b)
{
    if (keyHigh(a) != keyHigh(b))
        return keyHigh(a) < keyHigh(b) ? -1 : 1;
    if (keyLow(a) != keyLow(b))
        return keyLow(a) < keyLow(b) ? -1 : 1;
    return 0;
}

const char* tableName(const ArchiveRecord& a, const ArchiveEntry& e)
{
    if (e.nameOffset >= a.nameTable.size())
        return nullptr;
    const char* s = a.nameTable.data() + e.nameOffset;
    // Names in the table must end inside it.
    if (!std::memchr(s, '\0', a.nameTable.size() - e.nameOffset))
        return nullptr;
    return s;
}

i32 findHashed(const ArchiveRecord& a, const std::string& name)
{
    u64 key = FileMgr::hashName(name.c_str());
    size_t lo = 0;
    size_t hi = a.entries.size();
    while (lo < hi) {
        size_t mid = lo + (hi - lo) / 2;
        int c = compareKeys(key, a.entries[mid].key);
        if (c < 0) {
            hi = mid;
        } else if (c > 0) {
            lo = mid + 1;
        } else {
            // Equal keys sit together: step back to the first, then compare names.
            size_t i = mid;
            while (i > 0 && a.entries[i - 1].key == key)
                --i;
            for (; i < a.entries.size() && a.entries[i].key == key; ++i) {
                const char* s = tableName(a, a.entries[i]);
                if (s && name == s)
                    return static_cast<i32>(i);
            }
            return -1;
        }
    }
    return -1;
}

i32 findNamed(const ArchiveRecord& a, const std::string& name)
{
    constexpr size_t kCompared = 39;
    size_t lo = 0;
    size_t hi = a.entries.size();
    while (lo < hi) {
        size_t mid = lo + (hi - lo) / 2;
        char stored[41] = {};
        std::memcpy(stored, a.entries[mid].name, 40);
        int c = std::strncmp(name.c_str(), stored, kCompared);
        if (c < 0)
            hi = mid;
        else if (c > 0)
            lo = mid + 1;
        else
            return static_cast<i32>(mid);
    }
    return -1;
}

} // namespace

const char* FileMgr::buildPath(u32 location, const char* name)
{
    thread_local char path[kPathBufferSize];
    if (!name)
        name = "";
    if (location >= 4) {
        std::snprintf(path, sizeof path, "%s", name);
        return path;
    }
    char scratch[kPathBufferSize];
    std::snprintf(scratch, sizeof scratch, "%s", name);
    for (char* p = scratch; *p; ++p)
        *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    std::snprintf(path, sizeof path, "%s%s", prefixFor(location), scratch);
    return path;
}

u64 FileMgr::hashName(const char* name)
{
    static constexpr u8 kSeed[8] = {84, 163, 138, 43, 54, 112, 222, 239};
    size_t length = name ? std::strlen(name) : 0;
    u8 key[8];
    for (u32 j = 0; j < 8; ++j)
        key[j] = static_cast<u8>(static_cast<u8>(length) ^ kSeed[j]);
    for (size_t i = 0; i < length; ++i)
        key[i % 8] ^= static_cast<u8>(name[i]);
    u64 out = 0;
    for (u32 j = 0; j < 8; ++j)
        out |= static_cast<u64>(key[j]) << (8 * j);
    return out;
}

i32 FileMgr::findInArchives(const char* name, u32 location)
{
    if (!name || archives.empty() || static_cast<i32>(location) != archiveSetId)
        return -1;
    std::string lower = lowered(name);
    for (size_t n = 0; n < archives.size() && n < 128; ++n) {
        const ArchiveRecord& a = archives[n];
        i32 index = a.kind == ArchiveRecord::Hashed ? findHashed(a, lower) : findNamed(a, lower);
        if (index >= 0 && index <= 0xFFFFFF)
            return index | static_cast<i32>(n << 24);
    }
    return -1;
}
