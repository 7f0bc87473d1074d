/*
 * Builds a list element from its record, checking the header before the count is read and the
 * count before any entry is. `entries` points into the object's own vector, so the vector must not
 * be resized after create returns.
 */
#include "Pixie/PixieListElement.h"

#include "Pixie/PxdBytes.h"

#include <utility>

PixieListElement::PixieListElement(RefPtr<CFileHandle> f, const u8* record, u32 offset)
    : PixieElement(std::move(f), record, offset, PixieClassBits_List)
{
}

PixieListElement* PixieListElement::create(
    RefPtr<CFileHandle> file, const u8* data, u32 dataSize, u32 recordOffset, u32 elementCount)
{
    using namespace pxd;
    const u64 record = recordOffset;
    if (!pxdFits(record, 1, kListEntries, dataSize))
        return nullptr;
    const u8* r = data + record;
    const u32 n = pxdU32(r + kListCount);
    if (!pxdFits(record + kListEntries, n, kListEntrySize, dataSize))
        return nullptr;
    std::vector<i16> entries(n);
    for (u32 i = 0; i < n; ++i) {
        entries[i] = pxdI16(r + kListEntries + u64(i) * kListEntrySize);
        if (entries[i] >= 0 && u32(entries[i]) >= elementCount)
            return nullptr;
        // Every negative index is stored as -1, so readers meet one value for an empty entry.
        if (entries[i] < 0)
            entries[i] = -1;
    }
    auto* list = new PixieListElement(std::move(file), r, recordOffset);
    list->m_entries = std::move(entries);
    list->count = n;
    list->entries = list->m_entries.data();
    return list;
}
