// The .pxd parser on arbitrary bytes: parse, acquire every slot's holder (with
// its references), make every texture through a texture source that reads
// what it is handed, run the per-frame housekeeping, then play each object's
// first animations for a few frames (update, list building, events).
#include "FuzzSeed.h"
#include "QuietLog.h"
#include "PxdFuzzSupport.h"
#include "Pixie/PixieInstance.h"
#include "Pixie/PixieObjectElement.h"
#include "Pixie/PixieResource.h"
#include "Pixie/PixieScratch.h"

#include <memory>
#include <vector>

namespace {

// A few frames of every speed playback has to cope with.
void play(PixieObjectElement& o)
{
    static const f32 speeds[] = {1.0f, 2.5f, -3.0f, 1e9f};
    for (u32 a = 0; a < o.animationCount && a < 4; ++a) {
        PixieInstance inst;
        inst.object = &o;
        inst.setAnimation(o.animations[a].number, a % 2 == 1);
        inst.variantChoices[0] = 0;
        inst.eventCallback = [](const PixieEvent& e) { vwfuzz::g_sink = vwfuzz::g_sink + e.data[0]; };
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
    vwfuzz::quietEngineLog();
    vwfuzz::installPixieTextures();
    vwfuzz::writePxdSeeds();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const u32 n = size > 0xFFFFFFFFu ? 0xFFFFFFFFu : u32(size);
    auto r = std::make_shared<PixieResource>(data, n, "fuzz.pxd");
    const auto held = vwfuzz::walkElements(*r);
    r->tick();
    g_graFrameArena->advance(true);
    pixieScratchRefill();
    for (u32 i = 0; i < r->elementCount; ++i)
        if (r->elements[i] && r->elements[i]->isObject())
            play(*static_cast<PixieObjectElement*>(r->elements[i]));
    return 0;
}
