/*
 * Hands out textures from a fixed array by moving them between a free and a used list, whose heads
 * are themselves texture objects that only anchor the chain. Every creation path goes through
 * take: memory buffers go on to CGraTexture::init, file images are first decoded by a reader and
 * checked for a usable format, and render targets get a view of their own device texture. The hook
 * in g_graReturnToPool brings a texture back to the free list, so it must stay installed while
 * textures are being released. sweep walks the used list to age the palette copies.
 */
#include "Graphics/Texture/CGraTextureMgr.h"

#include "Core/Memory/juniper/base/jnLog.h"
#include "Core/Memory/juniper/jnMemory.h"
#include "Graphics/CDeferredReleaseTask.h"
#include "Graphics/CGraMgrWin.h"
#include "Graphics/CGraRenderTargetWin.h"
#include "Graphics/Image/CImageReader.h"
#include "Graphics/Texture/TextureFormats.h"
#include "Host/d3d10/Com.h"
#include "Host/d3d10/D3D10Device.h"
#include "Host/d3d10/D3D10Views.h"

#include <cstdio>
#include <memory>
#include <string>

CGraTextureMgr* g_textureMgr = nullptr;

namespace {

// Both pointers are cleared, so unlinking an object that is on no list changes nothing.
void unlink(CGraResource* r)
{
    if (r->prev)
        r->prev->next = r->next;
    if (r->next)
        r->next->prev = r->prev;
    r->prev = r->next = nullptr;
}

// The head is a real node, so the first element has a prev and unlink needs no special case for
// it. The last element's next is null.
void pushFront(CGraResource* head, CGraResource* r)
{
    r->next = head->next;
    r->prev = head;
    if (head->next)
        head->next->prev = r;
    head->next = r;
}

// The cast requires every resource that arrives here to be a CGraTexture; returnToPool then checks
// the address against the pool.
void returnResourceToPool(CGraResource* r)
{
    if (g_textureMgr)
        g_textureMgr->returnToPool(static_cast<CGraTexture*>(r));
}

} // namespace

u32 imageDataSize(const CImageReader& reader)
{
    if (reader.dataSize)
        return reader.dataSize;
    // The texture holds texels of its format code's size: IMQ images of 9 to
    // 15 bits keep 16-bit units, of 17 to 31 bits 32-bit ones, and sizing them
    // by their own bits would leave their last rows blank.
    u64 bits = reader.bitsPerPixel;
    if (texture_format::deviceFormat(reader.formatCode) != dxgi::DXGI_FORMAT_UNKNOWN)
        bits = static_cast<u8>(texture_format::bitsOf(reader.formatCode));
    // A 15-bit image of 64 x 64 with a 16-bit format code gives 8192 bytes, where its own bits
    // would give 7680. The 64-bit bits comes first, so the whole product is formed in 64 bits.
    return static_cast<u32>(bits * reader.height * reader.width / 8);
}

CGraTextureMgr::CGraTextureMgr() : m_objects(new CGraTexture[kObjects])
{
    // Built front to back so the first free texture is object 0.
    for (u32 i = kUsable; i-- > 0;) {
        m_objects[i].poolId = static_cast<u16>(i);
        pushFront(&m_freeList, &m_objects[i]);
    }
    // The last object joins neither list, so take never hands it out, and returnToPool turns it
    // away by its address.
    m_objects[kUsable].poolId = static_cast<u16>(kUsable);
    g_graReturnToPool = &returnResourceToPool;
}

CGraTextureMgr::~CGraTextureMgr()
{
    // Releases on the way down must not wait for frames that never come.
    CDeferredReleaseTask::flushAll();
    // All objects are marked before the first is released, because releasing one can drop its
    // palette copies, which are other objects of this same array.
    for (u32 i = 0; i < kObjects; ++i)
        m_objects[i].destroyImmediately = 1;
    for (u32 i = 0; i < kObjects; ++i)
        m_objects[i].releaseData();
    // The hook goes last, after the releases that may use it, and only if it is still this one.
    if (g_graReturnToPool == &returnResourceToPool)
        g_graReturnToPool = nullptr;
}

// The texture returned last is reused first. The reference added here belongs to the caller, which
// is why the callers adopt the object instead of assigning it.
CGraTexture* CGraTextureMgr::take()
{
    CGraResource* first = m_freeList.CGraResource::next;
    if (!first)
        return nullptr;
    unlink(first);
    pushFront(&m_usedList, first);
    first->addRef();
    return static_cast<CGraTexture*>(first);
}

u32 CGraTextureMgr::freeCount() const
{
    u32 n = 0;
    for (const CGraResource* r = m_freeList.CGraResource::next; r; r = r->next)
        ++n;
    return n;
}

void CGraTextureMgr::returnToPool(CGraTexture* texture)
{
    // The address range also keeps out the two list heads, which must never become free textures.
    if (!texture || texture < &m_objects[0] || texture >= &m_objects[kUsable])
        return;
    unlink(texture);
    texture->refCount = 0;
    pushFront(&m_freeList, texture);
}

void CGraTextureMgr::createTexture(RefPtr<CGraResource>* out, void* pixels, void* palette, u32 paletteCount, i32 width,
    i32 height, u32 byteSize, u32 formatCode, u8 kind, const char* name, u32 ownFlags, u8 callerBuffers, u32 extra1,
    u8 dynamicUsage, u32 extra2)
{
    CGraTexture* t = take();
    // With the pool empty the buffers are left untouched; createTextureFromImage relies on that
    // when it frees them itself.
    if (!t) {
        if (out)
            *out = nullptr;
        return;
    }
    // Width and height are narrowed to 16 bits here, so they must be below 65536.
    t->init(pixels, palette, paletteCount, static_cast<u16>(width), static_cast<u16>(height), byteSize, formatCode,
        kind, name, ownFlags, callerBuffers, extra1, dynamicUsage, extra2);
    // Without an out reference nobody would hold the texture, so the reference from take is given
    // up at once.
    if (out)
        out->adopt(t);
    else
        t->release();
}

void CGraTextureMgr::createTextureNoPalette(RefPtr<CGraResource>* out, void* pixels, i32 width, i32 height,
    u32 byteSize, u32 formatCode, u8 kind, const char* name, u32 ownFlags, u8 callerBuffers, u8 dynamicUsage)
{
    createTexture(out, pixels, nullptr, 0, width, height, byteSize, formatCode, kind, name, ownFlags, callerBuffers,
        0, dynamicUsage, 0);
}

void CGraTextureMgr::createTextureFromImage(RefPtr<CGraResource>* out, const void* fileImage, u64 size,
    const char* name)
{
    *out = nullptr;
    if (!fileImage)
        return;
    std::unique_ptr<CImageReader> reader(createImageReader(fileImage, size, name));
    if (!reader) {
        // The readers name what they refuse; a file none of them takes is
        // named here.
        JN_LOG(2, std::string(name ? name : "(texture)") + ": not an image of any kind this reads");
        return;
    }
    void* pixels = nullptr;
    void* palette = nullptr;
    if (!reader->decode(&pixels, &palette)) {
        jn::memory::free(pixels);
        jn::memory::free(palette);
        return;
    }
    // Without a palette the pixels reach the screen only through a device
    // format: with none, no texture could ever show them, and a code such as
    // -1 would make the texture size the pixels by bits the image does not have.
    if (!palette && texture_format::deviceFormat(reader->formatCode) == dxgi::DXGI_FORMAT_UNKNOWN) {
        char why[96];
        std::snprintf(why, sizeof why, ": format code 0x%X has no device format and the image no palette",
            reader->formatCode);
        JN_LOG(2, std::string(name ? name : "(texture)") + why);
        jn::memory::free(pixels);
        return;
    }
    // The flags value 3 passes both buffers on: init adopts them when there is a palette, and
    // otherwise copies the pixels and frees the original.
    createTexture(out, pixels, palette, palette ? reader->paletteCount : 0, reader->width, reader->height,
        imageDataSize(*reader), reader->formatCode, reader->kind, name, 3, 0, reader->rowPitch, 0, 0);
    // A null result means that no texture was taken, so the buffers still belong to this function.
    if (!*out) {
        jn::memory::free(pixels);
        jn::memory::free(palette);
    }
}

void CGraTextureMgr::createTextureForTarget(RefPtr<CGraResource>* out, CGraRenderTargetWin* target, u32 width,
    u32 height, const char* name)
{
    *out = nullptr;
    if (!target)
        return;
    CGraTexture* t = take();
    if (!t)
        return;
    // The caller gets the texture before the steps that can fail, so a target that cannot be
    // sampled yields a texture without a view, not a null reference.
    out->adopt(t);
    const u32 w = width ? width : static_cast<u32>(target->width);
    const u32 h = height ? height : static_cast<u32>(target->height);
    t->width = static_cast<u16>(w);
    t->height = static_cast<u16>(h);
    t->target = target;
    t->dynamicUsage = 0;
    std::snprintf(t->name, sizeof t->name, "%s", name ? name : "");
    // No format code and no pixels mark a texture without CPU data, which onDeviceReset passes
    // over.
    t->formatCode = texture_format::kNone;
    t->bitsPerPixel = 0;
    t->rowBytes = 0;
    t->kind = 0;
    t->pixels = nullptr;
    t->palette = nullptr;
    t->pixelsOwned = t->paletteOwned = 0;

    const bool depth = target->role == CGraRenderTargetWin::kDepth;
    d3d10::ID3D10Texture2D* texture = target->makeSampleable(w, h);
    if (!texture)
        return;
    // A shader cannot view a depth-stencil format directly, so format index 0 is read through the
    // typeless form that exposes its 24 depth bits.
    dxgi::DXGI_FORMAT viewFormat;
    if (!depth)
        viewFormat = CGraRenderTargetWin::colorFormat(target->formatIndex);
    else
        // Depth-16 samples as an unsigned normalised value, as it is stored.
        viewFormat = target->formatIndex == 0 ? dxgi::DXGI_FORMAT_R24_UNORM_X8_TYPELESS : dxgi::DXGI_FORMAT_R16_UNORM;
    t->format = viewFormat;
    d3d10::D3D10_SHADER_RESOURCE_VIEW_DESC viewDesc{};
    viewDesc.Format = viewFormat;
    viewDesc.ViewDimension = d3d10::D3D10_SRV_DIMENSION_TEXTURE2D;
    viewDesc.Texture2D.MipLevels = 1;
    if (g_graMgr && g_graMgr->device1 && d3d10::FAILED(g_graMgr->device1->CreateShaderResourceView(texture, &viewDesc, &t->view)))
        t->view = nullptr;
    // Recording the generation now keeps getView from rebuilding the view on its first call.
    t->targetGeneration = target->generation;
    // makeSampleable's reference is given back here; the view holds its own on the texture.
    texture->Release();
}

void CGraTextureMgr::sweep()
{
    // r->next is read after the ageing, so a palette copy that leaves the list during that step is
    // no longer met.
    for (CGraResource* r = m_usedList.CGraResource::next; r; r = r->next)
        static_cast<CGraTexture*>(r)->agePaletteCopies();
}
