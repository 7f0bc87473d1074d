// The first scene's frame runs every pass: its picture reaches the back
// buffer through the reductions, the darkness target and the composite.

#include "framework/Screen/support/ScreenTestEnv.h"

#include "framework/App/CTemporaryScene.h"

#include <cstdlib>

namespace {

using screentest::ScreenTest;

class TemporarySceneTest : public ScreenTest {};

TEST_F(TemporarySceneTest, AFrameShowsTheGroundAndTheSquareThroughTheDarknessFilter)
{
    {
        CTemporaryScene scene;
        scene.drawContext = ctx;
        scene.enter();
        scene.update();
        scene.draw();
        EXPECT_TRUE(ctx->store().commands.empty()) << "the frame was executed";

        const auto px = host::test::readBackBuffer(g_graMgr->swapChain);
        const int w = g_graMgr->backBufferWidth;
        struct Probe {
            int x, y;
            int r, g, b; // the scene's colour times the darkness colour (78, 120, 132)
        };
        for (const Probe p : {Probe{50, 10, 24, 56, 68}, Probe{2, 24, 73, 109, 112}}) {
            const std::size_t at = (std::size_t(p.y) * std::size_t(w) + std::size_t(p.x)) * 4;
            EXPECT_LE(std::abs(px[at] - p.r), 2) << p.x << "," << p.y;
            EXPECT_LE(std::abs(px[at + 1] - p.g), 2) << p.x << "," << p.y;
            EXPECT_LE(std::abs(px[at + 2] - p.b), 2) << p.x << "," << p.y;
        }
    }
    // It made neither the table nor the screen view, so it left them alone.
    EXPECT_NE(g_graResTable, nullptr);
    EXPECT_NE(g_screenView, nullptr);
}

} // namespace
