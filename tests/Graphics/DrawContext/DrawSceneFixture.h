#pragma once
// A started graphics layer with the utility drawing, a 64 x 64 colour target
// (read back as RGBA floats) with a depth-stencil target, and a draw context
// whose projection maps pixel coordinates (y down) onto it.

#include "Graphics/support/CoveringQuad.h"
#include "Graphics/support/GraTestEnv.h"

#include "Graphics/CGraRenderTargetWin.h"
#include "Graphics/DrawContext/CDrawContext.h"
#include "Graphics/Util/CGraUtil.h"
#include "Host/d3d10/D3D10Device.h"
#include "Host/d3d10/GfxReadback.h"

#include <array>
#include <memory>

namespace drawtest {

constexpr int kSize = 64;

using Rgba = std::array<float, 4>;

class DrawScene : public gfxtest::GraTest {
protected:
    void SetUp() override
    {
        GraTest::SetUp();
        ASSERT_TRUE(start());
        ASSERT_EQ(graUtilInit(), 0);
        colour.createColor(0, kSize, kSize);
        texture = colour.makeSampleable(kSize, kSize);
        ASSERT_NE(texture, nullptr);
        depth.createDepth(0, kSize, kSize);
        ctx = std::make_unique<CDrawContext>();
        ctx->projectionMatrix = gfxtest::pixelProjection(kSize);
        ctx->matricesDirty = 1;
    }
    void TearDown() override
    {
        ctx.reset();
        d3d10::safeRelease(texture);
        // The utility's programs belong to this test's device.
        delete g_graUtil;
        g_graUtil = nullptr;
        GraTest::TearDown();
    }
    // Reset, targets, the whole target as viewport, and a pass cleared to `background`.
    void beginFrame(u32 background)
    {
        ctx->reset();
        ctx->sortType = 2;
        ctx->setColorTarget(&colour, 0);
        ctx->setDepthTarget(&depth);
        ctx->setViewport(0, 0, kSize, kSize);
        ctx->clearColor = background;
        ctx->clearDepth = 1.f;
        ctx->clearStencil = 0;
        ctx->setClearFlags(1, 1);
        ctx->beginPass();
    }
    void endFrame()
    {
        ctx->endPass();
        ctx->execute();
    }
    // The target's pixel at (x, y), as RGBA from 0 to 1.
    Rgba pixel(int x, int y)
    {
        const auto bytes = host::test::readTexturePixels(texture);
        const std::size_t at = (std::size_t(y) * kSize + std::size_t(x)) * 4; // B, G, R, A
        if (bytes.size() < at + 4)
            return {-1, -1, -1, -1};
        return {bytes[at + 2] / 255.f, bytes[at + 1] / 255.f, bytes[at] / 255.f, bytes[at + 3] / 255.f};
    }
    d3d10::ID3D10Device* device() const { return g_graMgr->device; }

    CGraRenderTarget colour;
    CGraRenderTarget depth;
    d3d10::ID3D10Texture2D* texture = nullptr;
    std::unique_ptr<CDrawContext> ctx;
};

inline void expectNear(const Rgba& got, const Rgba& want, const char* what)
{
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(got[c], want[c], 1.01f / 255.f) << what << ", channel " << c;
}

} // namespace drawtest
