// vwdata info / decode for the four image formats: what the engine's readers
// make of a file, and its pixels expanded to 32 bits as a top-left TGA that
// any image tool can open.
#include "vwdata/Command.h"

#include "Core/Memory/juniper/jnMemory.h"
#include "Host/host/BcDecode.h"
#include "Graphics/Image/CImageReader.h"
#include "writers/ImageWriters.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Registers the image format and supplies its probe, info and decode. Each of them makes a fresh
// reader from the file's bytes; a null reader means the data is not an image. info and decode use
// the reader without testing it, so they must only get data that probe has accepted. In decode,
// the reader fills a Pixels, expand turns that into BGRA, and the result is written out as a TGA.
std::unique_ptr<CImageReader> reader(const vwdata::Bytes& data)
{
    return std::unique_ptr<CImageReader>(createImageReader(data.data(), data.size(), "file"));
}

bool probe(const std::string&, const vwdata::Bytes& data) { return reader(data) != nullptr; }

// Owns the two buffers that a reader's decode hands back and frees them on every return path. It
// must not be copied, as both copies would free the same memory.
struct Pixels {
    void* pixels = nullptr;
    void* palette = nullptr;
    ~Pixels()
    {
        jn::memory::free(pixels);
        jn::memory::free(palette);
    }
};

// The header line is printed even when decoding fails; the failure shows in its suffix and in the
// exit status of 1.
int info(const std::string& path, const vwdata::Bytes& data)
{
    auto r = reader(data);
    Pixels p;
    bool ok = r->decode(&p.pixels, &p.palette);
    std::printf("%s: %s image %ux%u, %u bits, format 0x%X, palette %u, pitch %u, kind %u, %u pixel bytes%s\n",
        path.c_str(), r->tag, r->width, r->height, r->bitsPerPixel, r->formatCode, r->paletteCount, r->rowPitch,
        r->kind, r->pixelBytes(), ok ? "" : " (does not decode)");
    return ok ? 0 : 1;
}

// Expands what the engine would upload to BGRA, top row first.
bool expand(const CImageReader& r, const Pixels& p, tools::Bytes& bgra)
{
    // The format code holds the bits per pixel above bit 20 and a layout index below: 0x2000001
    // splits into 32 and 1.
    const u32 w = r.width, h = r.height, bits = r.formatCode >> 20, index = r.formatCode & 0xFFFFF;
    bgra.assign(static_cast<size_t>(w) * h * 4, 0);
    const u8* src = static_cast<const u8*>(p.pixels);
    const u8* pal = static_cast<const u8*>(p.palette);
    if (r.formatCode == 0x2000001) {
        // Copied row by row because the source pitch may be wider than w * 4, while the output
        // rows are packed tight.
        for (u32 y = 0; y < h; ++y)
            std::memcpy(&bgra[static_cast<size_t>(y) * w * 4], src + static_cast<size_t>(y) * r.rowPitch, w * 4);
        return true;
    }
    if ((bits == 4 && index == 2) || (bits == 8 && (index == 2 || index == 3))) {
        tools::Bytes rgba(bgra.size());
        // The 4-bit layout is passed as BC1; the 8-bit ones pass their own index, 2 or 3, as the
        // BC number.
        if (!bcDecodeToRgba(bits == 4 ? 1 : index, src, r.pixelBytes(), w, h, rgba.data()))
            return false;
        // The decoder gives RGBA and the output is BGRA, so red and blue change places.
        for (size_t i = 0; i < rgba.size(); i += 4) {
            bgra[i] = rgba[i + 2];
            bgra[i + 1] = rgba[i + 1];
            bgra[i + 2] = rgba[i];
            bgra[i + 3] = rgba[i + 3];
        }
        return true;
    }
    if ((bits == 4 || bits == 8) && index == 1) {
        for (u32 y = 0; y < h; ++y) {
            for (u32 x = 0; x < w; ++x) {
                u32 v;
                if (bits == 8) {
                    v = src[static_cast<size_t>(y) * r.rowPitch + x];
                } else {
                    // One continuous nibble stream, low nibble first.
                    size_t n = static_cast<size_t>(y) * w + x;
                    // Rows do not start on a byte boundary: with w = 3, the first pixel of row 1
                    // is n = 3, the high nibble of byte 1.
                    v = (src[n / 2] >> ((n & 1) * 4)) & 15;
                }
                u8* out = &bgra[(static_cast<size_t>(y) * w + x) * 4];
                // Palette entries are stored red first. An index past the palette's end matches
                // neither branch and keeps the zeros from assign, a transparent black.
                if (pal && v < r.paletteCount) {
                    out[0] = pal[v * 4 + 2];
                    out[1] = pal[v * 4 + 1];
                    out[2] = pal[v * 4 + 0];
                    out[3] = pal[v * 4 + 3];
                } else if (!pal) {
                    // With no palette, the value itself becomes an opaque grey.
                    out[0] = out[1] = out[2] = static_cast<u8>(v);
                    out[3] = 255;
                }
            }
        }
        return true;
    }
    return false;
}

int decode(const std::string& path, const vwdata::Bytes& data, const std::string& out)
{
    auto r = reader(data);
    Pixels p;
    if (!r->decode(&p.pixels, &p.palette)) {
        std::fprintf(stderr, "vwdata: %s does not decode\n", path.c_str());
        return 1;
    }
    tools::Bytes bgra;
    if (!expand(*r, p, bgra)) {
        std::fprintf(stderr, "vwdata: %s: format 0x%X has no 32-bit expansion here\n", path.c_str(), r->formatCode);
        return 1;
    }
    tools::Bytes tga = tools::writeTgaTopLeft(r->width, r->height, bgra);
    return vwdata::writeFile(out, tga.data(), tga.size()) ? 0 : 1;
}

const vwdata::FormatRegistrar registrar({"image", probe, info, decode});

} // namespace
