#pragma once
// A square target drawn in pixel coordinates (y down), and one textured quad
// over all of it in white, point-sampled, recorded with a utility program.

#include "Graphics/CGraFrameArena.h"
#include "Graphics/DrawContext/CDrawContext.h"
#include "Graphics/Util/CGraUtil.h"

namespace gfxtest {

// Row vectors: x' = 2x / size - 1, y' = 1 - 2y / size.
inline Mtx44 pixelProjection(int size)
{
    Mtx44 p{};
    p.m[0][0] = 2.f / float(size);
    p.m[1][1] = -2.f / float(size);
    p.m[2][2] = 1.f;
    p.m[3][0] = -1.f;
    p.m[3][1] = 1.f;
    p.m[3][3] = 1.f;
    return p;
}

// Records the quad with utility pair `pair` (one of the textured ones, in
// the replacing preset) into an open pass; the texture stays set on `ctx`.
// Nothing when the frame arena has no room.
inline void recordCoveringQuad(CDrawContext& ctx, int size, u32 pair, const RefPtr<CGraResource>& texture)
{
    struct VertexVCT {
        float x, y, z;
        u8 rgba[4];
        float u, v;
    };
    // Frame-arena memory, as the engine's own draws use: it lasts until the list is executed.
    auto* quad = g_graFrameArena ? static_cast<VertexVCT*>(g_graFrameArena->allocVertex(sizeof(VertexVCT) * 4, 32))
                                 : nullptr;
    if (!quad)
        return;
    const float n = float(size);
    quad[0] = {0, 0, 0.5f, {255, 255, 255, 255}, 0, 0};
    quad[1] = {n, 0, 0.5f, {255, 255, 255, 255}, 1, 0};
    quad[2] = {0, n, 0.5f, {255, 255, 255, 255}, 0, 1};
    quad[3] = {n, n, 0.5f, {255, 255, 255, 255}, 1, 1};
    ctx.program = g_graUtil->programs[CGraUtil::programIndex(pair, 0)];
    ctx.vertexLayout = g_graUtil->layoutIndex(pair);
    ctx.textures[0] = texture;
    ctx.samplerFilter = 0;
    ctx.samplerAddress = 0;
    ctx.draw(0, 0.5f, quad, sizeof(VertexVCT), 4, kDrawTriangleStrip);
}

} // namespace gfxtest
