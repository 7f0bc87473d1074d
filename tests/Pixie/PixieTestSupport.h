#pragma once
// What the animation tests share: a texture source that records what the
// animation data asks of the texture pool, a file manager for memory handles,
// and the fixture file.

#include "Core/File/FileMgr.h"
#include "Core/File/RefPtr.h"
#include "Core/Memory/juniper/jnMemory.h"
#include "Graphics/CGraResource.h"
#include "Pixie/PixieTextureSource.h"
#include "writers/PxdWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace pixietest {

class FakeTexture : public CGraResource {
public:
    void init() override {}
};

struct TextureCall {
    u32 formatCode = 0;
    u32 paletteCount = 0;
    i32 width = 0, height = 0;
    u32 byteSize = 0;
    u8 kind = 0;
    std::string name;
    bool hadPalette = false;
    std::vector<u8> pixels;   // the first bytes of the pixel block (up to 4096)
    std::vector<u32> palette; // the palette block's first 256 entries (8-bit) or 16 (4-bit)
};

// Installs itself as the texture source and the pool's return path. Textures
// are destroyed at once on their last release and counted.
class FakeTextures {
public:
    FakeTextures()
    {
        s_self = this;
        g_pixieCreateTexture = &create;
        g_graReturnToPool = &giveBack;
    }
    ~FakeTextures()
    {
        g_pixieCreateTexture = &pixieCreateNoTexture;
        g_graReturnToPool = nullptr;
        s_self = nullptr;
    }
    FakeTextures(const FakeTextures&) = delete;
    FakeTextures& operator=(const FakeTextures&) = delete;

    std::vector<TextureCall> calls;
    int live = 0;
    bool refuse = false; // behave like an exhausted pool

private:
    static void create(RefPtr<CGraResource>* out, void* pixels, u32* palette, u32 paletteCount, i32 width,
        i32 height, u32 byteSize, u32 formatCode, u8 kind, const char* name, u32 ownFlags, u8 callerBuffers, u32,
        u8, u32)
    {
        FakeTextures& s = *s_self;
        TextureCall c{formatCode, paletteCount, width, height, byteSize, kind, name, palette != nullptr, {}, {}};
        const u32 bits = formatCode >> 20;
        const size_t pixelBytes = std::min<size_t>(size_t(bits) * width * height / 8, 4096);
        c.pixels.assign(static_cast<u8*>(pixels), static_cast<u8*>(pixels) + pixelBytes);
        if (palette) {
            // A palette row set as the pool expands it: 256 entries for 8-bit, 16 for 4-bit.
            const size_t entries = bits == 8 ? 256 : 16;
            c.palette.assign(palette, palette + entries);
        }
        EXPECT_EQ(ownFlags, 3u);
        EXPECT_EQ(callerBuffers, 1);
        s.calls.push_back(c);
        out->reset();
        if (s.refuse)
            return;
        auto* t = new FakeTexture();
        t->destroyImmediately = 1;
        t->pixels = pixels;
        t->palette = palette;
        t->pixelsOwned = 1;
        t->paletteOwned = palette ? 1 : 0;
        ++s.live;
        out->assign(t);
    }
    static void giveBack(CGraResource* r)
    {
        --s_self->live;
        delete r;
    }
    static inline FakeTextures* s_self = nullptr;
};

// A file manager for resident handles over memory blocks.
class MemoryFiles {
public:
    MemoryFiles()
    {
        mgr = new FileMgr(64);
        g_fileMgr = mgr;
    }
    ~MemoryFiles()
    {
        delete mgr;
        g_fileMgr = nullptr;
    }
    MemoryFiles(const MemoryFiles&) = delete;
    MemoryFiles& operator=(const MemoryFiles&) = delete;

    // A handle over a copy of the bytes that it owns.
    RefPtr<CFileHandle> open(const std::vector<u8>& bytes)
    {
        RefPtr<CFileHandle> h;
        mgr->openMemory(h, const_cast<u8*>(bytes.data()), u32(bytes.size()));
        if (h)
            h->size = u32(bytes.size());
        return h;
    }
    // A handle over bytes that stay the caller's.
    RefPtr<CFileHandle> borrow(std::vector<u8>& bytes)
    {
        RefPtr<CFileHandle> h;
        mgr->openMemory(h, bytes.data(), 0);
        if (h)
            h->size = u32(bytes.size());
        return h;
    }

    FileMgr* mgr = nullptr;
};

// Names and indices of the fixture file.
namespace fx {
constexpr i32 kObject = 0, kCostume = 1, kFaces = 2;
constexpr i32 kTex32 = 3, kTexPal4 = 4, kTexBc1 = 5, kTexZip = 6;
constexpr u16 kWalk = 1, kIdle = 2;
} // namespace fx

inline std::vector<u8> pattern(size_t n, u8 seed)
{
    std::vector<u8> b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = u8(seed + i * 7 + (i >> 5));
    return b;
}

// An object "6110" of two animations (walk 1, idle 2) over a three-part tree,
// a variant set, a list, and four textures: 32-bit, 4-bit with a palette, BC1,
// and 32-bit in a compressed block.
inline tools::PxdFile fixtureDescription()
{
    using namespace tools;
    PxdFile f;
    PxdObject o;
    o.name = "6110";
    o.meshes.push_back(PxdMesh{2, 1, {}});
    o.markers = {0, 1};
    o.secondTextures = {fx::kTex32};
    o.eventArea = {'s', 't', 'e', 'p', 0};
    o.references = {fx::kCostume, fx::kFaces, fx::kTexBc1};
    for (u16 number : {fx::kIdle, fx::kWalk}) {
        PxdAnimation a;
        a.number = number;
        a.keyframes = {{0, 1, 0, 0}, {10, 2, 3, 0}, {20, 8, 0, 0}};
        a.root = pxdQuadPart("body", fx::kCostume, 16, 16);
        a.root.keyframes[0].regionKind = 1;
        PxdPart head = pxdQuadPart("head", fx::kFaces, 8, 8, 0, -10);
        head.keyframes[0].event = 0;
        head.keyframes[0].mesh = 0;
        PxdPart arm = pxdQuadPart("arm", fx::kTexZip, 4, 12, 6, 0);
        arm.keyframes[0].marker = 1;
        arm.keyframes[0].secondTexture = 0;
        PxdPartKeyframe later = arm.keyframes[0];
        later.frame = 10;
        later.rotation = 90;
        arm.keyframes.push_back(later);
        a.root.children = {head, arm};
        o.animations.push_back(a);
    }
    f.elements.push_back(o);
    f.elements.push_back(PxdVariantSet{"costume", {{"red", fx::kTex32}, {"blue", fx::kTexPal4}}});
    f.elements.push_back(PxdList{"faces", {fx::kTexBc1, fx::kTexZip}});

    f.textures.push_back(pxdTexture32("tex32", 4, 4, pattern(64, 1)));
    std::vector<u32> palette;
    for (u32 i = 0; i < 16; ++i)
        palette.push_back(0xFF000000u | i * 0x111111u);
    f.textures.push_back(pxdTexturePalette4("texpal4", 8, 4, palette, pattern(16, 2)));
    f.textures.push_back(pxdTextureBc("texbc1", 2, 8, 8, pattern(32, 3)));
    f.textures.push_back(pxdTexture32("texzip", 16, 8, std::vector<u8>(512, 0x5A), 7));
    return f;
}

inline std::vector<u8> fixtureBytes() { return tools::writePxd(fixtureDescription()); }

} // namespace pixietest
