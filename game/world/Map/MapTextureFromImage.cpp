/*
 * Turns an encoded image into a texture in steps: a reader decodes it, the pixels move to a buffer
 * of the required alignment and size, and the texture manager builds the texture from that buffer.
 * Until that last step succeeds this function owns the buffers and frees them when it gives up; an
 * empty result means failure. Afterwards the copy and the palette belong to the texture.
 */
#include "world/Map/MapTextureFromImage.h"

#include "Core/Memory/juniper/jnMemory.h"
#include "Graphics/CGraResource.h"
#include "Graphics/Image/CImageReader.h"
#include "Graphics/Texture/CGraTextureMgr.h"
#include "Graphics/Texture/TextureFormats.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr const char* kName = "tex";
constexpr u32 kCopyAlignment = 128;
constexpr u32 kCopyMinimum = 128;
// The texture owns both buffers and keeps them as given.
constexpr u32 kOwnBoth = 3;
constexpr u8 kCallerBuffers = 1;

} // namespace

RefPtr<CGraResource> createTextureFromImage(const void* image, u64 size, void** pixels)
{
    RefPtr<CGraResource> texture;
    if (pixels)
        *pixels = nullptr;
    std::unique_ptr<CImageReader> reader(createImageReader(image, size, kName));
    if (!reader || !g_textureMgr)
        return texture;
    void* decoded = nullptr;
    void* palette = nullptr;
    if (!reader->decode(&decoded, &palette)) {
        jn::memory::free(decoded);
        jn::memory::free(palette);
        return texture;
    }
    // Without a palette only a device format can show the pixels.
    if (!palette && texture_format::deviceFormat(reader->formatCode) == dxgi::DXGI_FORMAT_UNKNOWN) {
        jn::memory::free(decoded);
        return texture;
    }
    const u32 bytes = imageDataSize(*reader);
    // A 40-byte image still gets a 128-byte buffer, while the texture is told the size 40.
    const u32 copySize = std::max(bytes, kCopyMinimum);
    void* copy = jn::memory::alloc(copySize, kCopyAlignment);
    if (copy) {
        // The reader made pixelBytes(); a size stated larger is zero-filled.
        const u32 filled = std::min(bytes, reader->pixelBytes());
        // With 200 bytes stated and 150 made, 150 are copied and the other 50 cleared, so the copy
        // does not read past the decoded pixels.
        std::memcpy(copy, decoded, filled);
        std::memset(static_cast<u8*>(copy) + filled, 0, copySize - filled);
    }
    jn::memory::free(decoded);
    if (!copy) {
        jn::memory::free(palette);
        return texture;
    }
    if (palette)
        g_textureMgr->createTexture(&texture, copy, palette, reader->paletteCount, reader->width, reader->height,
            bytes, reader->formatCode, reader->kind, kName, kOwnBoth, kCallerBuffers, 0, 0, 0);
    else
        g_textureMgr->createTextureNoPalette(&texture, copy, reader->width, reader->height, bytes,
            reader->formatCode, reader->kind, kName, kOwnBoth, kCallerBuffers, 0);
    // No texture took the buffers over, so they are freed here; once one exists, freeing them
    // would pull the pixels from under it.
    if (!texture) {
        jn::memory::free(palette);
        jn::memory::free(copy);
        return texture;
    }
    if (pixels)
        *pixels = copy;
    return texture;
}
