#pragma once
// What the .pxd fuzz targets share: a texture source that reads every byte it
// is handed (so a short copy shows) and makes a plain resource, the seed files
// from our writer, and the walk over a parsed file's elements and lookups.
#include "Core/File/RefPtr.h"
#include "FuzzSeed.h"
#include "Graphics/CGraFrameArena.h"
#include "Graphics/CGraResource.h"
#include "Pixie/PixieElementHolder.h"
#include "Pixie/PixieNameKey.h"
#include "Pixie/PixieObjectElement.h"
#include "Pixie/PixieResource.h"
#include "Pixie/PixieTextureElement.h"
#include "Pixie/PixieTextureSource.h"
#include "Pixie/PixieVariantSetElement.h"
#include "writers/PxdWriter.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace vwfuzz {

inline volatile u32 g_sink = 0;

class FuzzTexture : public CGraResource {
public:
    void init() override {}
};


inline void giveBack(CGraResource* r) { delete r; }

// Touches the whole pixel block a texture would read, so a short copy shows.
inline void createTexture(RefPtr<CGraResource>* out, void* pixels, u32* palette, u32, i32 width, i32 height, u32, u32 code,
    u8, const char*, u32, u8, u32, u8, u32)
{
    const u64 bits = code >> 20;
    const u64 bytes = bits * u64(width) * u64(height) / 8;
    u32 sum = 0;
    for (u64 i = 0; i < bytes; ++i)
        sum += static_cast<const u8*>(pixels)[i];
    if (palette)
        for (u32 i = 0; i < (bits == 8 ? 256u : 16u); ++i)
            sum += palette[i];
    g_sink = sum;
    auto* t = new FuzzTexture();
    t->destroyImmediately = 1;
    t->pixels = pixels;
    t->palette = palette;
    t->pixelsOwned = 1;
    t->paletteOwned = palette ? 1 : 0;
    out->assign(t);
}

inline tools::PxdFile seedFile()
{
    using namespace tools;
    PxdFile f;
    PxdObject o;
    o.name = "6110";
    o.meshes.push_back(PxdMesh{2, 2, {}});
    o.markers = {1};
    o.secondTextures = {3};
    o.eventArea = {1, 2, 3, 0};
    o.references = {0, 1, 2, 3};
    PxdAnimation a;
    a.number = 1;
    a.keyframes = {{0, 1, 0, 0}, {8, 2, 2, 1}, {16, 8, 0, 0}};
    a.root = pxdQuadPart("root", 1, 8, 8);
    PxdPart child = pxdQuadPart("kid", 2, 4, 4, 2, 2);
    child.keyframes[0].mesh = 0;
    child.keyframes[0].marker = 0;
    child.keyframes[0].secondTexture = 0;
    child.keyframes[0].event = 0;
    a.root.children.push_back(child);
    o.animations.push_back(a);
    f.elements.push_back(o);
    f.elements.push_back(PxdVariantSet{"set", {{"a", 3}, {"b", 4}}});
    f.elements.push_back(PxdList{"list", {3, 5}});
    f.textures.push_back(pxdTexture32("t32", 4, 4, std::vector<u8>(64, 7), 7));
    f.textures.push_back(pxdTexturePalette4("t4", 4, 4, std::vector<u32>(16, 0xFF00FF00u), std::vector<u8>(8, 0x21)));
    f.textures.push_back(pxdTextureBc("bc1", 2, 8, 8, std::vector<u8>(32, 9)));
    return f;
}

inline void installPixieTextures()
{
    g_pixieCreateTexture = &createTexture;
    g_graFrameArena = new CGraFrameArena(2, 2);
    g_graReturnToPool = &giveBack;
}

inline void writePxdSeeds()
{
    if (!seeding())
        return;
    writeSeed("object", tools::writePxd(seedFile()));
    writeSeed("empty", tools::writePxd(tools::PxdFile{}));
}

// Acquires every slot's holder (which reads a texture record the file did not
// hold in memory), makes every texture, and looks every element up by its
// name and every variant by its key (a miss is allowed: keys are found by
// bisection of the order the file gives). The holders stay with the caller.
inline std::vector<std::shared_ptr<PixieElementHolder>> walkElements(PixieResource& r)
{
    std::vector<std::shared_ptr<PixieElementHolder>> held;
    for (u32 i = 0; i < r.elementCount; ++i)
        held.push_back(r.acquire(r.elements[i]));
    for (u32 i = 0; i < r.elementCount; ++i) {
        PixieElement* e = r.elements[i];
        if (!e)
            continue;
        if (e->isTexture()) {
            RefPtr<CGraResource> t;
            static_cast<PixieTextureElement*>(e)->getTexture(&t);
        }
        if (!r.findElement(e->nameKey()))
            std::abort();
        if (e->isObject() && !r.findObject(e->nameKey()))
            std::abort();
        if (e->isVariantSet()) {
            auto* set = static_cast<PixieVariantSetElement*>(e);
            // The file promises sorted keys; unsorted ones may be missed, never misread.
            for (u32 k = 0; k < set->count; ++k)
                g_sink = g_sink + (set->find(set->entries[k].key) != nullptr);
            set->find(makeNameKey("none"));
        }
    }
    r.findElement(makeNameKey("6110"));
    r.findObject(0);
    return held;
}

} // namespace vwfuzz
