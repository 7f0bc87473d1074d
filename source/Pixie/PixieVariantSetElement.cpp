/*
 * Builds a variant set from the bytes of an animation file and looks up its entries by key. The
 * entry table is checked against the data size and each element index against the element count
 * before the set is constructed, so bad input gives null and leaves nothing to free.
 */
#include "Pixie/PixieVariantSetElement.h"

#include "Pixie/PxdBytes.h"

#include <utility>

PixieVariantSetElement::PixieVariantSetElement(RefPtr<CFileHandle> f, const u8* record, u32 offset)
    : PixieElement(std::move(f), record, offset, PixieClassBits_VariantSet)
{
}

PixieVariantSetElement* PixieVariantSetElement::create(
    RefPtr<CFileHandle> file, const u8* data, u32 dataSize, u32 recordOffset, u32 elementCount)
{
    using namespace pxd;
    const u64 record = recordOffset;
    if (!pxdFits(record, 1, kSetEntries, dataSize))
        return nullptr;
    const u8* r = data + record;
    const u32 n = pxdU32(r + kSetCount);
    if (!pxdFits(record + kSetEntries, n, kSetEntrySize, dataSize))
        return nullptr;
    std::vector<PixieVariantEntry> entries(n);
    for (u32 i = 0; i < n; ++i) {
        const u8* e = r + kSetEntries + u64(i) * kSetEntrySize;
        entries[i].key = pxdU64(e);
        entries[i].element = pxdI32(e + 8);
        if (entries[i].element >= 0 && u32(entries[i].element) >= elementCount)
            return nullptr;
        // All negative indices become -1, so there is one value for no element.
        if (entries[i].element < 0)
            entries[i].element = -1;
    }
    auto* set = new PixieVariantSetElement(std::move(file), r, recordOffset);
    set->m_entries = std::move(entries);
    set->count = n;
    // The public pointer looks into the set's own vector, so it holds only while m_entries is not
    // resized.
    set->entries = set->m_entries.data();
    return set;
}

const PixieVariantEntry* PixieVariantSetElement::find(u64 key) const
{
    // Needs ascending keys; among equal keys the first is returned.
    u32 lo = 0, hi = count;
    while (lo < hi) {
        const u32 mid = lo + (hi - lo) / 2;
        if (entries[mid].key < key)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo < count && entries[lo].key == key ? &entries[lo] : nullptr;
}
