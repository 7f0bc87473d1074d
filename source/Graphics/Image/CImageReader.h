#pragma once

#include "Core/Types.h"

// A reader of one image file held in memory. decode() makes the CPU pixel
// buffer and, for indexed images, the palette; both are jn::memory buffers
// aligned to 128 bytes that belong to the caller. Every reader knows the
// file's length and fails rather than read past it.
class CImageReader {
public:
    static constexpr u32 kNoFormat = 0xFFFFFFFFu;

    CImageReader(const char* tag, const char* name, const u8* data, u64 size)
        : tag(tag), name(name), data(data), size(size)
    {
    }
    virtual ~CImageReader() = default;
    CImageReader(const CImageReader&) = delete;
    CImageReader& operator=(const CImageReader&) = delete;

    virtual u32 typeId() const = 0;
    // Sets both outputs to null first; on failure any buffer already made is freed.
    virtual bool decode(void** pixels, void** palette) = 0;

    // Bytes in the pixel buffer decode() made.
    u32 pixelBytes() const { return m_pixelBytes; }

    const char* tag;
    const char* name;
    const u8* data;
    u64 size;
    u16 width = 0;
    u16 height = 0;
    u8 bitsPerPixel = 0;
    u16 paletteCount = 0;
    // Bytes per row as the file states it (32 bits: wide 128-bit rows overflow 16).
    u32 rowPitch = 0;
    u8 kind = 0;
    u32 formatCode = kNoFormat;
    // Explicit pixel byte count; 0 means bits x width x height / 8.
    u32 dataSize = 0;

protected:
    u32 m_pixelBytes = 0;
};

// Picks the reader for a file image by its first bytes: IMQ, DDS, PLUMTEX1,
// then TGA by its header. Null for a null, short or unrecognised image.
CImageReader* createImageReader(const void* fileImage, u64 size, const char* name);
