#pragma once

#include "Graphics/Image/CImageReader.h"

// Uncompressed TGA: 32-bit, 8-bit grey and 8-bit colour-mapped with 24- or
// 32-bit palette entries. Rows are stored bottom row first whatever the
// descriptor says; the buffer comes out top row first.
class CTgaReader final : public CImageReader {
public:
    static constexpr u64 kHeaderSize = 18;

    CTgaReader(const char* name, const u8* data, u64 size) : CImageReader("tga", name, data, size) {}
    u32 typeId() const override { return 0x100; }
    bool decode(void** pixels, void** palette) override;

    // Whether an 18-byte header describes an image this reader takes.
    static bool accepts(const u8* header);
};
