#pragma once

#include "Graphics/Image/CImageReader.h"

// The PLUMTEX1 texture container: a 128-byte header, then the payload
// (stored, or one LZ or zlib block) holding the palette and the pixel data
// padded to a multiple of 128 bytes.
class CTexContainerReader final : public CImageReader {
public:
    static constexpr u64 kHeaderSize = 128;

    CTexContainerReader(const char* name, const u8* data, u64 size) : CImageReader("pmtx", name, data, size) {}
    u32 typeId() const override { return 1; }
    bool decode(void** pixels, void** palette) override;

    u8 header[kHeaderSize] = {};

private:
    // Bytes of pixel data the header's size, bits and palette take.
    u64 pixelBytesNeeded() const;
};
