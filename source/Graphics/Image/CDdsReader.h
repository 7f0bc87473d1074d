#pragma once

#include "Graphics/Image/CImageReader.h"

// DDS: the top level of the first surface, DXT1/3/5 or 32-bit.
class CDdsReader final : public CImageReader {
public:
    static constexpr u64 kHeaderSize = 128;

    CDdsReader(const char* name, const u8* data, u64 size) : CImageReader("dds", name, data, size) {}
    u32 typeId() const override { return 0x1112DD; }
    bool decode(void** pixels, void** palette) override;
};
