/*
 * Checks a loaded table file and copies its record ids into a separate array for bisection. The
 * records stay in the file's memory, so that memory must outlive the index, while the id array is
 * owned here. Building has to succeed before searches find anything.
 */
#include "framework/Data/CDataBaseIndex.h"

#include "Core/Memory/juniper/jnMemory.h"

namespace {

// Reads little-endian byte by byte, so records need no alignment.
u32 readU32(const u8* p) { return u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24; }

} // namespace

CDataBaseIndex::~CDataBaseIndex()
{
    freeIds();
    count = 0;
}

void CDataBaseIndex::freeIds()
{
    jn::memory::free(ids);
    ids = nullptr;
}

bool CDataBaseIndex::build(const u8* data, u64 size, u32 recordStride)
{
    // Failures set the count to 0, which ends find() at once even when an earlier id array
    // remains.
    if (!data || size < 4 || recordStride < 4) {
        count = 0;
        records = nullptr;
        return false;
    }
    // Three records of stride 16 need 4 + 48 = 52 bytes.
    const u16 n = u16(data[0] | data[1] << 8);
    // Every record must lie inside the file; the count alone is not trusted.
    if (4 + u64(recordStride) * n > size) {
        count = 0;
        records = nullptr;
        return false;
    }
    const u8* first = data + 4;
    // Bisection depends on this order, so one descending pair refuses the whole table.
    for (u32 i = 1; i < n; ++i) {
        if (readU32(first + u64(i) * recordStride) < readU32(first + u64(i - 1) * recordStride)) {
            count = 0;
            records = nullptr;
            return false;
        }
    }
    count = n;
    records = first;
    stride = recordStride;
    if (n == 0)
        return true;
    freeIds();
    ids = static_cast<u32*>(jn::memory::alloc(u32(n) * 4, 16));
    if (!ids) {
        count = 0;
        records = nullptr;
        return false;
    }
    for (u32 i = 0; i < n; ++i)
        ids[i] = readU32(first + u64(i) * recordStride);
    return true;
}

i32 CDataBaseIndex::find(u32 id) const
{
    if (!ids)
        return -1;
    i32 lo = 0;
    i32 hi = i32(count) - 1;
    while (lo <= hi) {
        const i32 mid = (lo + hi) / 2;
        if (ids[mid] == id)
            return mid;
        if (ids[mid] < id)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return -1;
}

const u8* CDataBaseIndex::record(i32 index) const
{
    if (!records || !ids || index < 0 || index >= i32(count))
        return nullptr;
    return records + u64(index) * stride;
}
