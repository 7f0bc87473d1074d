// The .pxd parser on arbitrary bytes: parse, acquire every slot's holder (with
// its references), make every texture through a texture source that reads
// what it is handed, run the per-frame housekeeping, then play each object's
// first animations for a few frames (update, list building, events).
#include "Core/File/RefPtr.h"
#include "Core/Memory/juniper/base/jnLog.h"
#include "Graphics/CGraFrameArena.h"
#include "Graphics/CGraResource.h"
#include "FuzzSeed.h"
#include "Pixie/PixieElementHolder.h"
#include "Pixie/PixieInstance.h"
#include "Pixie/PixieObjectElement.h"
#include "Pixie/PixieResource.h"
#include "Pixie/PixieScratch.h"
#include "Pixie/PixieTextureElement.h"
#include "Pixie/PixieTextureSource.h"
#include "writers/PxdWriter.h"

#include <memory>
#include <vector>

namespace {

class FuzzTexture : public CGraResource {
public:
    void init() override {}
};

volatile u32 g_sink = 0;

void giveBack(CGraResource* r) { delete r; }

// Touches the whole pixel block a texture would read, so a short copy shows.
void createTexture(RefPtr<CGraResource>* out, void* pixels, u32* palette, u32, i32 width, i32 height, u32, u32 code,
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

tools::PxdFile seedFile()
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

// A few frames of every speed playback has to cope with.
void play(PixieObjectElement& o)
{
    static const f32 speeds[] = {1.0f, 2.5f, -3.0f, 1e9f};
    for (u32 a = 0; a < o.animationCount && a < 4; ++a) {
        PixieInstance inst;
        inst.object = &o;
        inst.setAnimation(o.animations[a].number, a % 2 == 1);
        inst.variantChoices[0] = 0;
        inst.eventCallback = [](const PixieEvent& e) { g_sink = g_sink + e.data[0]; };
        for (f32 speed : speeds) {
            inst.speed = speed;
            inst.update();
            inst.buildDrawList();
            inst.draw(-1);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The engine's own warnings about refused elements stay quiet; standard
    // error itself stays open for the sanitizers' reports.
    for (i32 level = 0; level < 3; ++level)
        jn::base::setSinkMask(level, 0);
    g_pixieCreateTexture = &createTexture;
    g_graFrameArena = new CGraFrameArena(2, 2);
    g_graReturnToPool = &giveBack;
    if (vwfuzz::seeding()) {
        vwfuzz::writeSeed("object", tools::writePxd(seedFile()));
        vwfuzz::writeSeed("empty", tools::writePxd(tools::PxdFile{}));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const u32 n = size > 0xFFFFFFFFu ? 0xFFFFFFFFu : u32(size);
    auto r = std::make_shared<PixieResource>(data, n, "fuzz.pxd");
    std::vector<std::shared_ptr<PixieElementHolder>> held;
    for (u32 i = 0; i < r->elementCount; ++i)
        held.push_back(r->acquire(r->elements[i]));
    for (u32 i = 0; i < r->elementCount; ++i) {
        if (r->elements[i] && r->elements[i]->isTexture()) {
            RefPtr<CGraResource> t;
            static_cast<PixieTextureElement*>(r->elements[i])->getTexture(&t);
        }
    }
    r->tick();
    g_graFrameArena->advance(true);
    pixieScratchRefill();
    for (u32 i = 0; i < r->elementCount; ++i)
        if (r->elements[i] && r->elements[i]->isObject())
            play(*static_cast<PixieObjectElement*>(r->elements[i]));
    return 0;
}
