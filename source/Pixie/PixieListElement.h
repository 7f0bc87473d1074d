#pragma once
// A list: element indices picked by a part keyframe's list index.

#include "Pixie/PixieElement.h"

#include <vector>

class PixieListElement : public PixieElement {
public:
    // Null when the entries do not fit the data or name an element outside `elementCount`.
    static PixieListElement* create(
        RefPtr<CFileHandle> file, const u8* data, u32 dataSize, u32 recordOffset, u32 elementCount);

    void tick() override {}

    u32 count = 0;
    const i16* entries = nullptr; // negative: the entry shows nothing

private:
    PixieListElement(RefPtr<CFileHandle> file, const u8* record, u32 recordOffset);
    std::vector<i16> m_entries;
};
