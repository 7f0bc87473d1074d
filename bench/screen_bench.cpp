// A frame of 2,000 sprites through the screen view and the scene passes
// (scene pass, three reductions, darkness, composite onto the back buffer),
// CPU milliseconds per frame, against the same frame with no sprites and
// against writing the sprites' vertices straight into the frame arena.
#include "BenchGraphics.h"

#include "Graphics/CGraFrameArena.h"
#include "Graphics/CGraMgrWin.h"
#include "Graphics/DrawContext/CDrawContext.h"
#include "Graphics/GraInit.h"
#include "Graphics/RenderTargetPair/CRenderTargetPair.h"
#include "Graphics/Texture/CGraTextureMgr.h"
#include "Graphics/Texture/TextureFormats.h"
#include "Host/d3d10/DeviceWindow.h"
#include "Host/dxgi/DisplayList.h"
#include "framework/GraResTable/CGraResTable.h"
#include "framework/GraResTable/GameShaders.h"
#include "framework/Scene/CSceneTask.h"
#include "framework/Screen/CScreenView.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Measures the cost of 2,000 sprites at three depths: whole frames through the scene passes,
// recording alone, and bare vertex writes into the frame arena. The benchmarks share one scene and
// the graphics globals, which are set up on first use and then kept. Whole frames end in graFrame,
// while the other two loops advance the arena themselves. When graphics cannot start, each
// benchmark reports an error and skips its loop.
constexpr int kSprites = 2000;

// Draws a fixed pattern of sprites. Before frame() runs, the draw context, the pairs and both
// textures must be set, which benchScene() does; the sprite count can change between runs.
class BenchScene : public CSceneTask {
public:
    void drawScene() override
    {
        // 928 and 512 are the 960 x 544 window less the quad's 32, so positions wrap inside it:
        // sprite 26 gets 962 % 928 = 34 and 1378 % 512 = 354.
        for (int i = 0; i < sprites; ++i)
            g_screenView->drawSpriteQuad(f32((i * 37) % 928), f32((i * 53) % 512), f32(i % 16), 32, 32, texture, 0, 0,
                16, 16, 0xFFFFFFFFu, 1);
    }
    void frame()
    {
        beginSceneDraw();
        composite();
        drawDarkness();
        // The last pass goes to the back buffer at its full size. It reads the textures of pairs
        // 1, 2 and 4, so it follows the scene's own passes.
        CDrawContext* ctx = drawContext;
        ctx->setColorTarget(g_graMgr->colorTarget, 0);
        ctx->setDepthTarget(g_graMgr->depthTarget);
        ctx->setClipRect(0, 0, g_graMgr->backBufferWidth, g_graMgr->backBufferHeight);
        ctx->setViewport(0, 0, g_graMgr->backBufferWidth, g_graMgr->backBufferHeight);
        ctx->setClearFlags(1, 1);
        ctx->beginPass();
        // The 1 x 1 all-zero texture fills the two inputs that have no picture of their own here.
        g_screenView->drawCompositeQuad(pair(1)->colorTexture, pair(2)->colorTexture, clear, pair(4)->colorTexture,
            clear, 0.f, 1.f);
        ctx->endPass();
        endSceneDraw();
        graFrame();
    }
    int sprites = 0;
    RefPtr<CGraResource> texture, clear;
};

RefPtr<CGraResource> makeTexture(int size, u32 rgba)
{
    // One colour for every pixel; the byte count passed below is size * size * 4, so 1024 for a
    // size of 16.
    std::vector<u32> pixels(std::size_t(size) * std::size_t(size), rgba);
    RefPtr<CGraResource> t;
    g_textureMgr->createTextureNoPalette(&t, pixels.data(), size, size, u32(pixels.size() * 4), texture_format::kRgba8,
        0, "bench", 0, 0, 0);
    return t;
}

// The graphics layer on a hidden window, the game's programs and one scene, made once.
BenchScene* benchScene()
{
    // The initialiser runs once per process. A failed start is remembered as null too, so later
    // benchmarks skip without trying again.
    static BenchScene* scene = []() -> BenchScene* {
        GraInitParams p;
        p.windowWidth = p.modeWidth = 960;
        p.windowHeight = p.modeHeight = 544;
        // Without this, a frame could wait for the display's refresh and the time would show that
        // wait.
        p.vsync = 0;
        if (!startBenchGraphics(p, 960, 544))
            return nullptr;
        g_graResTable = new CGraResTable();
        registerGameShaders();
        registerVertexLayouts();
        g_screenView = new CScreenView();
        auto* s = new BenchScene();
        s->drawContext = new CDrawContext();
        s->createPairs();
        s->texture = makeTexture(16, 0xFF80C0FFu);
        s->clear = makeTexture(1, 0);
        return s;
    }();
    return scene;
}

void runFrames(benchmark::State& state, int sprites)
{
    BenchScene* scene = benchScene();
    if (!scene) {
        state.SkipWithError("no graphics");
        return;
    }
    scene->sprites = sprites;
    for (auto _ : state)
        scene->frame();
    // Waits for the GL commands still queued. The timed loop is over by now, so the wait is not
    // counted and the next benchmark does not inherit the work.
    glFinish();
}

void BM_SceneFrameWith2000Sprites(benchmark::State& state) { runFrames(state, kSprites); }
BENCHMARK(BM_SceneFrameWith2000Sprites)->Unit(benchmark::kMillisecond);

void BM_SceneFrameWithoutSprites(benchmark::State& state) { runFrames(state, 0); }
BENCHMARK(BM_SceneFrameWithoutSprites)->Unit(benchmark::kMillisecond);

// Recording only: the screen view's 2,000 quads into the draw context.
void BM_Record2000Sprites(benchmark::State& state)
{
    BenchScene* scene = benchScene();
    if (!scene) {
        state.SkipWithError("no graphics");
        return;
    }
    // No scene pass runs in this benchmark, so the view's target and scale are set by hand before
    // drawScene() uses them.
    g_screenView->target = scene->drawContext;
    g_screenView->scaleX = g_screenView->scaleY = 1.f;
    scene->sprites = kSprites;
    for (auto _ : state) {
        // Each iteration starts from a reset context, so the recording does not grow from one
        // iteration to the next.
        scene->drawContext->reset();
        scene->drawScene();
        g_graFrameArena->advance(true);
    }
    // The context belongs to the shared scene, so the last recording is not left for its next
    // user.
    scene->drawContext->reset();
}
BENCHMARK(BM_Record2000Sprites)->Unit(benchmark::kMillisecond);

// The baseline of the recording: the same vertices written straight into the arena.
void BM_Write2000SpriteVerticesToTheArena(benchmark::State& state)
{
    // Called only for its set-up, which the arena needs; the scene itself is not used.
    if (!benchScene()) {
        state.SkipWithError("no graphics");
        return;
    }
    // Four vertices of six floats, 96 bytes per sprite and 192,000 per iteration.
    const f32 quad[24] = {-1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0, -1, -1, 0, 0, 0, 1, 1, -1, 0, 0, 1, 1};
    for (auto _ : state) {
        for (int i = 0; i < kSprites; ++i) {
            void* at = g_graFrameArena->allocVertex(sizeof quad, 32);
            // An allocation may yield null; the copy is then skipped.
            if (at)
                std::memcpy(at, quad, sizeof quad);
            benchmark::DoNotOptimize(at);
        }
        g_graFrameArena->advance(true);
    }
}
BENCHMARK(BM_Write2000SpriteVerticesToTheArena)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
