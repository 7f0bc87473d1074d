/*
 * Loads a pack file into one buffer and answers lookups with pointers into it, which stay valid
 * only while the pack lives. The constructor queues the read and then parseDirectory, which has
 * parse check the directory, copy it into a table of its own and sort that. Until parse succeeds
 * the count is zero, so every lookup reports a miss. Names are found by bisection, ids by a linear
 * scan.
 */
#include "Core/Pack/CMemPack.h"

#include "Core/File/FileMgr.h"
#include "Core/Memory/juniper/base/jnLog.h"
#include "Core/Memory/juniper/jnMemory.h"

#include <cctype>
#include <cstring>
#include <string>
#include <utility>

namespace {

constexpr char kMagicPlain[8] = {'Q', 'P', 'A', 'R', 'C', ' ', 'F', 'L'};
constexpr char kMagicIds[8] = {'Q', 'P', 'A', 'R', 'C', 'I', 'D', 'X'};
constexpr u32 kKeyWords = 10;

// The top byte is widened before its shift, since 0x80 << 24 does not fit a signed int.
u32 readU32(const u8* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<u32>(p[3]) << 24); }
u16 readU16(const u8* p) { return static_cast<u16>(p[0] | (p[1] << 8)); }

// Keys compare as ten little-endian words, the first unequal word deciding.
int compareKeys(const u8* a, const u8* b)
{
    // Little-endian words do not sort alphabetically: "ba" reads as 0x6162 and "ab" as 0x6261, so
    // "ba" comes first. The sort and find must share this order. Only 40 bytes are compared, the
    // width of an entry's name.
    for (u32 w = 0; w < kKeyWords; ++w) {
        u32 x = readU32(a + 4 * w);
        u32 y = readU32(b + 4 * w);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

const u8* keyOf(const MemPackEntry& e) { return reinterpret_cast<const u8*>(e.name); }

// False for a name too long to be a key (48 characters or more).
bool makeKey(const char* name, u8* key)
{
    // The zero fill matters: bytes past the name are compared too and must match the zero padding
    // of the stored names.
    std::memset(key, 0, CMemPack::kKeySize);
    if (!name)
        return false;
    size_t length = std::strlen(name);
    if (length > CMemPack::kKeySize - 1)
        return false;
    for (size_t i = 0; i < length; ++i)
        key[i] = static_cast<u8>(std::tolower(static_cast<unsigned char>(name[i])));
    return true;
}

} // namespace

CMemPack::CMemPack(RefPtr<CFileHandle> handle, u32 queue) : file(std::move(handle))
{
    if (!file)
        return;
    dataSize = file->size;
    // At least the header's size, so the zeroed header never runs past a tiny file's block.
    u32 blockSize = dataSize < kHeaderSize ? kHeaderSize : dataSize;
    data = static_cast<u8*>(jn::memory::alloc(blockSize, 16));
    if (!data) {
        JN_LOG(2, std::string("no memory for the pack ") + file->path);
        return;
    }
    std::memset(data, 0, kHeaderSize);
    ownsData = 1;
    file->readRange(data, 0, dataSize, queue, nullptr, nullptr);
    // The callback gets a bare pointer and takes no reference, which is why release has to abandon
    // the request.
    file->queueCallback(queue, &CMemPack::parseDirectory, this, 0);
}

CMemPack::~CMemPack()
{
    jn::memory::free(entries);
    jn::memory::free(ids);
    if (ownsData)
        jn::memory::free(data);
}

void CMemPack::addRef() { refCount.fetch_add(1); }

// The count starts at zero, so the first holder must call addRef. fetch_sub returns the value
// before the subtraction, so 1 means the last reference has gone.
void CMemPack::release()
{
    if (refCount.fetch_sub(1) != 1)
        return;
    // A read still under way would write into `data` and the parser would run
    // on a deleted pack: drop both before freeing.
    if (!entries && file && g_fileMgr)
        g_fileMgr->abandon(file.get());
    file.reset();
    delete this;
}

bool CMemPack::isReady()
{
    return file && data && !file->isBusy() && count > 0 && entries;
}

// While the file is busy a pack is neither ready nor failed, so a caller can poll both.
bool CMemPack::failed() { return !file || (!file->isBusy() && !isReady()); }

void CMemPack::parseDirectory(void* pack)
{
    auto* self = static_cast<CMemPack*>(pack);
    if (self && !self->entries && !self->parse())
        JN_LOG(2, std::string("bad memory pack ") + (self->file ? self->file->path : "(no file)"));
}

bool CMemPack::parse()
{
    if (!data || !file || file->getResult() < 0 || dataSize < kHeaderSize)
        return false;
    jn::memory::free(ids);
    ids = nullptr;

    bool withIds;
    if (std::memcmp(data, kMagicPlain, 8) == 0)
        withIds = false;
    else if (std::memcmp(data, kMagicIds, 8) == 0)
        withIds = true;
    else
        return false;
    u32 n = readU32(data + 8);
    if (n == 0)
        return false;

    u64 start = kHeaderSize;
    // An odd id count is padded by two bytes to keep the entries on a multiple of four: with n = 3
    // they start at 16 + 6 + 2 = 24 and end at 168.
    if (withIds)
        start += 2ull * n + ((n & 1u) ? 2u : 0u);
    // Computed in 64 bits so a huge n cannot wrap. Passing the check also bounds n, so the table
    // sizes below fit in 32 bits.
    u64 end = start + static_cast<u64>(kEntrySize) * n;
    if (end > dataSize)
        return false;
    // Every entry's bytes lie inside the file.
    for (u32 i = 0; i < n; ++i) {
        const u8* e = data + start + static_cast<u64>(kEntrySize) * i;
        // The sum is 64-bit as well: offset 0xFFFFFFF0 with size 0x20 would wrap to 0x10 and pass.
        if (static_cast<u64>(readU32(e + 44)) + readU32(e + 40) > dataSize)
            return false;
    }

    auto* table = static_cast<MemPackEntry*>(jn::memory::alloc(static_cast<u32>(sizeof(MemPackEntry) * n), 16));
    auto* idTable = static_cast<u16*>(jn::memory::alloc(static_cast<u32>(sizeof(u16) * n), 16));
    if (!table || !idTable) {
        jn::memory::free(table);
        jn::memory::free(idTable);
        return false;
    }
    for (u32 i = 0; i < n; ++i) {
        const u8* e = data + start + static_cast<u64>(kEntrySize) * i;
        std::memcpy(table[i].name, e, sizeof table[i].name);
        table[i].size = readU32(e + 40);
        table[i].offset = readU32(e + 44);
        // Without an id table the id is the position in the file, so it must be set before the
        // sort moves the entries.
        idTable[i] = withIds ? readU16(data + kHeaderSize + 2ull * i) : static_cast<u16>(i);
    }
    // Exchange sort, ids moving with their entries; equal names keep the order
    // this produces, which the lookups rely on.
    for (u32 i = 0; i + 1 < n; ++i) {
        // The cost is quadratic, n(n - 1) / 2 comparisons: 1000 entries take 499,500.
        for (u32 j = i + 1; j < n; ++j) {
            if (compareKeys(keyOf(table[j]), keyOf(table[i])) < 0) {
                std::swap(table[i], table[j]);
                std::swap(idTable[i], idTable[j]);
            }
        }
    }
    // Set only after everything has succeeded, because a non-null entries marks the pack as
    // parsed.
    entries = table;
    ids = idTable;
    count = n;
    return true;
}

i32 CMemPack::find(const u8* key) const
{
    u32 lo = 0;
    u32 hi = count;
    while (lo < hi) {
        // hi is exclusive and above lo here, so the subtraction cannot underflow. With four
        // entries the first probe is index 1, then 2, then 3 for a key above them all.
        u32 mid = (lo + hi - 1) / 2;
        int c = compareKeys(key, keyOf(entries[mid]));
        if (c < 0)
            hi = mid;
        else if (c > 0)
            lo = mid + 1;
        else
            return static_cast<i32>(mid);
    }
    return -1;
}

bool CMemPack::contains(const char* name) const
{
    u8 key[kKeySize];
    return makeKey(name, key) && find(key) >= 0;
}

u8* CMemPack::dataByName(const char* name) const
{
    u8 key[kKeySize];
    // A name that makes no key is treated like one that is absent.
    i32 i = makeKey(name, key) ? find(key) : -1;
    return i < 0 ? nullptr : data + entries[i].offset;
}

// Zero can also mean an empty entry; contains tells the two apart.
u32 CMemPack::sizeByName(const char* name) const
{
    u8 key[kKeySize];
    i32 i = makeKey(name, key) ? find(key) : -1;
    return i < 0 ? 0 : entries[i].size;
}

i32 CMemPack::idByName(const char* name) const
{
    u8 key[kKeySize];
    i32 i = makeKey(name, key) ? find(key) : -1;
    return i < 0 ? -1 : ids[i];
}

i32 CMemPack::indexById(u16 id) const
{
    // The table is ordered by name, so ids cannot be bisected. If an id occurs twice, the entry
    // sorted first wins, for dataById and sizeById alike.
    for (u32 i = 0; i < count; ++i) {
        if (ids[i] == id)
            return static_cast<i32>(i);
    }
    return -1;
}

u8* CMemPack::dataById(u16 id) const
{
    i32 i = indexById(id);
    return i < 0 ? nullptr : data + entries[i].offset;
}

u32 CMemPack::sizeById(u16 id) const
{
    i32 i = indexById(id);
    return i < 0 ? 0 : entries[i].size;
}
