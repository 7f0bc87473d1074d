#pragma once
// A variant set: named choices, each naming an element. An instance picks
// one by the set's name (its variant choices); the entries are sorted by key.

#include "Pixie/PixieElement.h"

#include <vector>

struct PixieVariantEntry {
    u64 key = 0;
    i32 element = -1; // negative: the choice shows nothing
};

class PixieVariantSetElement : public PixieElement {
public:
    // Null when the entries do not fit the data or name an element outside `elementCount`.
    static PixieVariantSetElement* create(
        RefPtr<CFileHandle> file, const u8* data, u32 dataSize, u32 recordOffset, u32 elementCount);

    void tick() override {}
    // The entry with that key (bisection), or null.
    const PixieVariantEntry* find(u64 key) const;

    u32 count = 0;
    const PixieVariantEntry* entries = nullptr;

private:
    PixieVariantSetElement(RefPtr<CFileHandle> file, const u8* record, u32 recordOffset);
    std::vector<PixieVariantEntry> m_entries;
};
