/*
 * Turns pixel buffers into Direct3D 10 textures and shader views, and resolves indexed pixels
 * through a palette on the CPU. init settles the sizes and the ownership of the buffers, then
 * createDeviceObjects builds from those fields, as it does again after a device reset. A texture
 * with a palette gets no device objects of its own: selectPalette expands one palette row into a
 * separate 32-bit texture from the pool, and getView hands out that copy's view. The copies live
 * in paletteCopies until agePaletteCopies has counted them down, so a row has to be selected
 * before its view is asked for.
 */
#include "Graphics/Texture/CGraTexture.h"

#include "Core/Memory/juniper/jnMemory.h"
#include "Graphics/CGraMgrWin.h"
#include "Graphics/CGraRenderTargetWin.h"
#include "Graphics/Texture/CGraTextureMgr.h"
#include "Graphics/Texture/TextureFormats.h"
#include "Host/d3d10/Com.h"
#include "Host/d3d10/D3D10Device.h"
#include "Host/d3d10/D3D10Views.h"
#include "Host/host/BcDecode.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace texture_format;

namespace {

// Sizes over 32 bits give null, because the cast would cut them down to a block smaller than the
// caller expects. A failed allocation is tried once more before null is returned.
void* allocTwice(u64 bytes, u32 align)
{
    if (bytes > 0xFFFFFFFFull)
        return nullptr;
    void* p = jn::memory::alloc(static_cast<u32>(bytes), align);
    if (!p)
        p = jn::memory::alloc(static_cast<u32>(bytes), align);
    return p;
}

// getView returns the address of a view pointer, so a palette row without a copy needs a null
// pointer that has an address.
d3d10::ID3D10ShaderResourceView* g_noView = nullptr;

} // namespace

CGraTexture::~CGraTexture()
{
    dropPaletteCopies();
    d3d10::safeRelease(deviceTexture);
}

void CGraTexture::init(void* px, void* pal, u32 count, u16 w, u16 h, u32 byteSize, u32 code, u8 kindArg,
    const char* textureName, u32 ownFlags, u8 callerBuffers, u32, u8 dynamic, u32)
{
    // The format and its bits per pixel.
    formatCode = code;
    // The code 0x2000002 gives 32 bits; kNone shifts down to -1 and is stored as 255.
    bitsPerPixel = static_cast<u8>(bitsOf(code));
    const dxgi::DXGI_FORMAT fmt = deviceFormat(code);
    format = fmt;
    // A block-compressed format overrides the caller's kind, because kind 2 selects the block
    // sizing below and the slice pitch in createDeviceObjects.
    kind = isBlockCompressed(fmt) ? 2 : kindArg;
    // Sizes in 64 bits: wide textures of many bits overflow narrower fields.
    const u64 bits = static_cast<u64>(static_cast<u8>(bitsOf(code)));
    rowBytes = static_cast<u32>(bits * w / 8);
    u64 computed = static_cast<u64>(rowBytes) * h;
    if (kind == 2) {
        // A 100 x 60 BC1 image counts as 128 x 64, so 4096 bytes. A 2 x 2 one gives only 2 bytes
        // here, less than its single 8-byte block.
        computed = bits * powerOfTwoAtLeast(w) * powerOfTwoAtLeast(h) / 8;
        // A side of 1 or 2 texels still takes whole 4x4 blocks on the device,
        // more than its power of two gives.
        if (const u32 block = blockBytes(fmt))
            computed = std::max(computed, bcDataSize(w, h, block));
    }
    m_computedSize = static_cast<u32>(std::min<u64>(computed, 0xFFFFFFFFull));
    // A byteSize of 0 means the computed size. A larger byteSize is cut to the computed size,
    // which keeps the copy below inside its buffer.
    u64 size = byteSize ? byteSize : computed;
    size = std::min(size, computed);

    // The palette, when there is one.
    const bool withPalette = pal != nullptr;
    m_paletteCount = count;
    pixelsOwned = 0;
    paletteOwned = 0;
    if (!withPalette) {
        if (callerBuffers == 0) {
            // The buffer is never under 256 bytes: a 4 x 4 RGBA image fills 64 of them and the
            // other 192 are cleared.
            const u64 bufferSize = std::max<u64>(computed, 256);
            void* buffer = allocTwice(bufferSize, 256);
            if (buffer) {
                // The given pixels are copied in and only the rest is cleared.
                const u64 copied = px ? size : 0;
                if (copied)
                    std::memcpy(buffer, px, static_cast<size_t>(copied));
                std::memset(static_cast<u8*>(buffer) + copied, 0, static_cast<size_t>(bufferSize - copied));
            }
            // Bit 0 of ownFlags hands px over to this texture. Its data now lives in the copy, so
            // px is freed here, even when the allocation failed.
            if (px && (ownFlags & 1))
                jn::memory::free(px);
            pixels = buffer;
            pixelsOwned = buffer ? 1 : 0;
        } else {
            // With callerBuffers set the pixels are used in place and ownFlags reads differently:
            // 1 leaves them to the caller, any other value makes them owned.
            pixels = px;
            pixelsOwned = ownFlags != 1 ? 1 : 0;
        }
        palette = nullptr;
    } else if (callerBuffers == 0 && ownFlags != 0) {
        // Both buffers are taken over without copying. Bit 0 passes ownership of the pixels and
        // bit 1 that of the palette, so 3 passes both.
        pixels = px;
        palette = static_cast<u32*>(pal);
        pixelsOwned = (ownFlags & 1) ? 1 : 0;
        paletteOwned = (ownFlags & 2) ? 1 : 0;
    } else if (callerBuffers == 0) {
        // With no ownership bits both buffers are copied, and the caller keeps its own.
        void* p = allocTwice(static_cast<u64>(rowBytes) * h, 16);
        void* q = allocTwice(static_cast<u64>(count) * 4, 16);
        if (p && px)
            std::memcpy(p, px, static_cast<size_t>(rowBytes) * h);
        if (q)
            std::memcpy(q, pal, static_cast<size_t>(count) * 4);
        pixels = p;
        palette = static_cast<u32*>(q);
        pixelsOwned = p ? 1 : 0;
        paletteOwned = q ? 1 : 0;
    } else {
        pixels = px;
        palette = static_cast<u32*>(pal);
        // Here 1 leaves only the pixels to the caller, 2 only the palette, and 0 makes both owned.
        pixelsOwned = ownFlags != 1 ? 1 : 0;
        paletteOwned = ownFlags != 2 ? 1 : 0;
    }

    // The size is kept for a later rebuild.
    width = w;
    height = h;
    destroyImmediately = 0;
    std::snprintf(name, sizeof name, "%s", textureName ? textureName : "");
    dynamicUsage = dynamic;
    paletteNumber = 0;
    // This comes last because it reads the sizes, format, buffers and usage set above.
    createDeviceObjects();
}

void CGraTexture::createDeviceObjects()
{
    dropPaletteCopies();
    d3d10::safeRelease(view);
    d3d10::safeRelease(deviceTexture);
    if (palette)
        return;
    const auto fmt = static_cast<dxgi::DXGI_FORMAT>(format);
    if (fmt == dxgi::DXGI_FORMAT_UNKNOWN || width == 0 || height == 0)
        return;
    // A device format wider than the code's pixels (4-bit indices as R8)
    // would read twice the bytes the pixels span.
    if (!blockBytes(fmt) && texelBits(fmt) > bitsPerPixel)
        return;

    u32 rowPitch;
    switch (fmt) {
    case dxgi::DXGI_FORMAT_R8G8B8A8_UNORM:
    case dxgi::DXGI_FORMAT_R8_UNORM:
    case dxgi::DXGI_FORMAT_B8G8R8A8_UNORM: rowPitch = (static_cast<u32>(width) * bitsPerPixel + 7) / 8; break;
    // The pitch counts whole blocks of 4 texels: a width of 5 gives (5 + 3) / 4 = 2 blocks, so 16
    // bytes for BC1 and 32 for BC2 or BC3.
    case dxgi::DXGI_FORMAT_BC1_UNORM: rowPitch = std::max<u32>(1, (width + 3u) / 4 * 8); break;
    case dxgi::DXGI_FORMAT_BC2_UNORM:
    case dxgi::DXGI_FORMAT_BC3_UNORM: rowPitch = std::max<u32>(1, (width + 3u) / 4 * 16); break;
    default: rowPitch = rowBytes; break;
    }
    // The pitches are stored before the device check, so devicePitch() has its value even when
    // there is no device.
    m_slicePitch = kind == 2 ? m_computedSize : rowBytes * height;
    m_rowPitch = rowPitch;
    if (!g_graMgr || !g_graMgr->device1)
        return;

    d3d10::D3D10_TEXTURE2D_DESC desc{};
    desc.Width = width;
    desc.Height = height;
    desc.MipLevels = 1;
    desc.ArraySize = 1;
    desc.Format = fmt;
    desc.SampleDesc.Count = 1;
    // An immutable texture must receive its data at creation, so one without pixels has to use
    // DEFAULT, as does one whose dynamicUsage is 1.
    desc.Usage = (dynamicUsage == 1 || !pixels) ? d3d10::D3D10_USAGE_DEFAULT : d3d10::D3D10_USAGE_IMMUTABLE;
    desc.BindFlags = d3d10::D3D10_BIND_SHADER_RESOURCE;
    d3d10::D3D10_SUBRESOURCE_DATA data{pixels, rowPitch, m_slicePitch};
    if (d3d10::FAILED(g_graMgr->device1->CreateTexture2D(&desc, pixels ? &data : nullptr, &deviceTexture))) {
        deviceTexture = nullptr;
        return;
    }
    d3d10::D3D10_SHADER_RESOURCE_VIEW_DESC viewDesc{};
    viewDesc.Format = fmt;
    viewDesc.ViewDimension = d3d10::D3D10_SRV_DIMENSION_TEXTURE2D;
    viewDesc.Texture2D.MostDetailedMip = 0;
    viewDesc.Texture2D.MipLevels = 1;
    if (d3d10::FAILED(g_graMgr->device1->CreateShaderResourceView(deviceTexture, &viewDesc, &view)))
        view = nullptr;
}

void CGraTexture::dropPaletteCopies() { paletteCopies.clear(); }

void CGraTexture::releaseData()
{
    d3d10::safeRelease(view);
    d3d10::safeRelease(deviceTexture);
    dropPaletteCopies();
    CGraResource::releaseData();
    m_paletteCount = 0;
    targetGeneration = 0;
}

// Without CPU pixels there is nothing to rebuild from, so this reports success; a texture over a
// render target is such a case and catches up in getView. A palette texture also succeeds without
// a view, since its copies are made again when a row is next selected.
bool CGraTexture::onDeviceReset()
{
    if (!pixels)
        return true;
    createDeviceObjects();
    return view != nullptr || palette != nullptr;
}

void CGraTexture::selectPalette(i32 n)
{
    if (!palette) {
        paletteNumber = n;
        return;
    }
    auto found = paletteCopies.find(n);
    if (found != paletteCopies.end()) {
        found->second.countdown = kPaletteCopyFrames;
        paletteNumber = n;
        return;
    }
    paletteNumber = n;
    // The entry is inserted before the work that can fail; getView answers g_noView for an entry
    // whose texture is null.
    PaletteCopy& entry = paletteCopies[n];
    entry.countdown = kPaletteCopyFrames;
    const u64 count = static_cast<u64>(width) * height;
    u32* rgba = static_cast<u32*>(allocTwice(count * 4, 16));
    if (!rgba || !pixels || !g_textureMgr)
        return jn::memory::free(rgba);
    const u8* src = static_cast<const u8*>(pixels);
    // A palette row is 16 entries long, so index 5 in row 2 reads entry 37. A negative row gives
    // negative entries, which entryAt turns into 0.
    const i64 rowStart = static_cast<i64>(n) * 16;
    // Entries beyond the palette read as transparent black.
    auto entryAt = [&](u32 v) -> u32 {
        i64 e = rowStart + v;
        return (e >= 0 && e < static_cast<i64>(m_paletteCount)) ? palette[e] : 0u;
    };
    // An 8-bit index can reach past the 16 entries of its row. With 4 bits, texel 3 is the high
    // nibble of byte 1, and an odd width makes the next row start in the middle of a byte.
    if (bitsPerPixel == 8) {
        for (u64 i = 0; i < count; ++i)
            rgba[i] = entryAt(src[i]);
    } else {
        // One continuous nibble stream, low nibble first.
        for (u64 i = 0; i < count; ++i)
            rgba[i] = entryAt((src[i / 2] >> ((i & 1) * 4)) & 15);
    }
    // Cutting the name to 48 characters leaves room for the suffix: 48 + 6 + 2 + 3 = 59 characters
    // for a two-digit row.
    char copyName[64];
    std::snprintf(copyName, sizeof copyName, "%.48s_pltt_%02dx16", name, n);
    // The copy is plain 32-bit whatever this texture's kind: a block-compressed
    // kind would size it by powers of two beyond the pixels it has.
    g_textureMgr->createTextureNoPalette(&entry.texture, rgba, width, height, 0, texture_format::kRgba8, 0, copyName,
        3, 0, 0);
}

// Each call takes one from every countdown, so a copy selected at 600 survives 600 calls and is
// erased by the next unless it is selected again. erase returns the following entry, which keeps
// the walk valid.
void CGraTexture::agePaletteCopies()
{
    for (auto it = paletteCopies.begin(); it != paletteCopies.end();) {
        if (it->second.countdown <= 0) {
            it = paletteCopies.erase(it);
        } else {
            --it->second.countdown;
            ++it;
        }
    }
}

d3d10::ID3D10ShaderResourceView** CGraTexture::getView()
{
    if (!palette) {
        // A texture over a render target follows the target's rebuilt device texture.
        if (target && target->generation != targetGeneration && target->sampledTexture() && g_graMgr
            && g_graMgr->device1) {
            d3d10::safeRelease(view);
            d3d10::D3D10_SHADER_RESOURCE_VIEW_DESC viewDesc{};
            viewDesc.Format = static_cast<dxgi::DXGI_FORMAT>(format);
            viewDesc.ViewDimension = d3d10::D3D10_SRV_DIMENSION_TEXTURE2D;
            viewDesc.Texture2D.MipLevels = 1;
            if (d3d10::FAILED(g_graMgr->device1->CreateShaderResourceView(target->sampledTexture(), &viewDesc, &view)))
                view = nullptr;
            // The generation is recorded even when the view could not be made, so creation is not
            // tried again on each call, only after the target changes once more.
            targetGeneration = target->generation;
        }
        return &view;
    }
    auto found = paletteCopies.find(paletteNumber);
    if (found == paletteCopies.end() || !found->second.texture)
        return &g_noView;
    // The copy was made without a palette, so this call ends in the branch above.
    return static_cast<CGraTexture*>(found->second.texture.get())->getView();
}
