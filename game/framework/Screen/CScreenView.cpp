/*
 * Turns each sprite call into one Quad record, which drawQuad carries out for all of them.
 * drawQuad takes four vertices from the frame arena, works out texture coordinates and corners,
 * converts the corners to clip space and records a triangle strip into the target context. The
 * wrappers differ in corner colours, shader program, vertex alignment and rotation. The target and
 * the scale must be set before a draw: without a target the quad is dropped, and the scale
 * multiplies the final clip coordinates. Two small setters write the state that the context's next
 * draw uses.
 */
#include "framework/Screen/CScreenView.h"

#include "Graphics/CGraFrameArena.h"
#include "Graphics/CVertexLayoutMgr.h"
#include "Graphics/DrawContext/CDrawContext.h"
#include "framework/GraResTable/CGraResTable.h"
#include "framework/GraResTable/GameShaders.h"

#include <cmath>
#include <cstring>

CScreenView* g_screenView = nullptr;

namespace {

// "vct_t": three floats of position, the packed colour, two texture coordinates.
struct VctVertex {
    f32 x, y, z;
    u32 colour;
    f32 u, v;
};
// 12 bytes of position, 4 of colour and 8 of texture coordinates. This size is also the stride
// given to draw, so padding would put the vertices out of step with the layout.
static_assert(sizeof(VctVertex) == 24);

constexpr u32 kWhite = 0xFFFFFFFFu;
constexpr i32 kLightMaskSubtractive = kProgramLightMask + 3;
constexpr i32 kSpriteAlpha = kProgramSprite + 1;

} // namespace

struct CScreenView::Quad {
    f32 x, y, z, width, height;
    // Borrowed from the caller for the length of the drawQuad call.
    const TextureRef* texture;
    f32 srcX, srcY, srcWidth, srcHeight;
    // In the order top-left, top-right, bottom-left, bottom-right, matching the corner arrays in
    // drawQuad.
    u32 colours[4];
    i32 program;
    u32 alignment;
    bool rotated;
    // The pivot is a pixel offset from the quad's centre, so (0, 0) turns it about its middle. All
    // three are read only when rotated is set.
    f32 pivotX, pivotY, degrees;
};

void setDrawShader(CDrawContext* context, const std::shared_ptr<CShaderProgram>& program, u32 layoutIndex)
{
    context->program = program;
    context->vertexLayout = layoutIndex;
}

void setDrawRefObject(CDrawContext* context, CGraConstBlock* block, u32 layoutIndex)
{
    context->constBlock.assign(block);
    context->vertexLayout = layoutIndex;
}

CVertexLayoutMgr* getVertexLayoutMgr()
{
    return g_vertexLayoutMgr;
}

void CScreenView::drawQuad(const Quad& q)
{
    if (!target)
        return;
    // Four vertices from this frame's arena; none left skips the quad.
    void* memory = g_graFrameArena ? g_graFrameArena->allocVertex(4 * sizeof(VctVertex), q.alignment) : nullptr;
    if (!memory)
        return;
    // Texture coordinates from the source rectangle.
    const CGraResource* tex = q.texture ? q.texture->get() : nullptr;
    f32 uL = q.srcX, vT = q.srcY, uR = q.srcX + q.srcWidth, vB = q.srcY + q.srcHeight;
    // A zero width or height would divide by zero, so such a texture keeps the raw source values.
    // In a 1024-wide texture a source from 0 to 960 gives u from 0 to 0.9375.
    if (tex && tex->width && tex->height) {
        const f32 w = f32(tex->width), h = f32(tex->height);
        uL = q.srcX / w;
        vT = q.srcY / h;
        uR = uL + q.srcWidth / w;
        vB = vT + q.srcHeight / h;
    }
    // A depth below zero draws at zero.
    const f32 z = q.z > 0.f ? q.z : 0.f;
    // The corners on the screen.
    f32 px[4] = {q.x, q.x + q.width, q.x, q.x + q.width};
    f32 py[4] = {q.y, q.y, q.y + q.height, q.y + q.height};
    const f32 us[4] = {uL, uR, uL, uR};
    const f32 vs[4] = {vT, vT, vB, vB};
    // With y growing downward a positive angle turns clockwise.
    if (q.rotated) {
        const f32 theta = q.degrees / 180.f * 3.1415927f;
        const f32 c = std::cos(theta), s = std::sin(theta);
        // The turn is done in pixels, before the clip conversion, because the unequal sides of the
        // screen would skew a quad turned in clip space.
        const f32 cx = q.x + q.width / 2.f + q.pivotX, cy = q.y + q.height / 2.f + q.pivotY;
        for (int i = 0; i < 4; ++i) {
            const f32 dx = px[i] - cx, dy = py[i] - cy;
            px[i] = cx + (dx * c - dy * s);
            py[i] = cy + (dx * s + dy * c);
        }
    }
    auto* v = static_cast<VctVertex*>(memory);
    // Pixels become clip coordinates with y flipped: at scale 1, (480, 272) lands on (0, 0) and
    // (960, 544) on (1, -1).
    for (int i = 0; i < 4; ++i)
        v[i] = VctVertex{(2.f * px[i] / kScreenWidth - 1.f) * scaleX, (1.f - 2.f * py[i] / kScreenHeight) * scaleY, z,
            q.colours[i], us[i], vs[i]};
    // The quad's program on the plain vertex layout.
    const std::shared_ptr<CShaderProgram> program = g_graResTable ? g_graResTable->getShader(q.program) : nullptr;
    setDrawShader(target, program, g_graResTable ? g_graResTable->getLayoutIndex(kLayoutVct) : 0);
    // An empty reference replaces whatever an earlier draw left in slot 0.
    target->textures[0] = q.texture ? *q.texture : TextureRef();
    target->draw(0.f, z, memory, sizeof(VctVertex), 4, kDrawTriangleStrip);
}

void CScreenView::drawSpriteQuad(f32 x, f32 y, f32 z, f32 width, f32 height, const TextureRef& texture, f32 srcX,
    f32 srcY, f32 srcWidth, f32 srcHeight, u32 colour, i32 blendPreset)
{
    // -1 stands for the default preset and selects the first sprite program.
    const i32 preset = blendPreset == -1 ? 0 : blendPreset;
    drawQuad(Quad{x, y, z, width, height, &texture, srcX, srcY, srcWidth, srcHeight, {colour, colour, colour, colour},
        kProgramSprite + preset, 32, false, 0.f, 0.f, 0.f});
}

void CScreenView::drawGreyQuad(f32 x, f32 y, f32 z, f32 width, f32 height, const TextureRef& texture, f32 srcX,
    f32 srcY, f32 srcWidth, f32 srcHeight)
{
    drawQuad(Quad{x, y, z, width, height, &texture, srcX, srcY, srcWidth, srcHeight, {kWhite, kWhite, kWhite, kWhite},
        kProgramGrey, 16, false, 0.f, 0.f, 0.f});
}

void CScreenView::drawSpriteQuadRot(f32 x, f32 y, f32 z, f32 width, f32 height, const TextureRef& texture, f32 srcX,
    f32 srcY, f32 srcWidth, f32 srcHeight, u32 colour, i32 blendPreset, f32 pivotX, f32 pivotY, f32 degrees)
{
    // The preset is added as it stands; the -1 default of drawSpriteQuad isn't mapped here, so
    // callers pass a real preset.
    drawQuad(Quad{x, y, z, width, height, &texture, srcX, srcY, srcWidth, srcHeight, {colour, colour, colour, colour},
        kProgramSprite + blendPreset, 16, true, pivotX, pivotY, degrees});
}

void CScreenView::drawSpriteQuadEx(f32 x, f32 y, f32 z, f32 width, f32 height, const TextureRef& texture, f32 srcX,
    f32 srcY, f32 srcWidth, f32 srcHeight, u32 topLeft, u32 topRight, u32 bottomLeft, u32 bottomRight)
{
    drawQuad(Quad{x, y, z, width, height, &texture, srcX, srcY, srcWidth, srcHeight,
        {topLeft, topRight, bottomLeft, bottomRight}, kSpriteAlpha, 16, false, 0.f, 0.f, 0.f});
}

void CScreenView::drawSpriteQuadColors(f32 x, f32 y, f32 z, f32 width, f32 height, const TextureRef& texture,
    f32 srcX, f32 srcY, f32 srcWidth, f32 srcHeight, const u32* colours)
{
    // Reads exactly four colours, so the caller's array must hold that many in Quad's corner
    // order.
    drawQuad(Quad{x, y, z, width, height, &texture, srcX, srcY, srcWidth, srcHeight,
        {colours[0], colours[1], colours[2], colours[3]}, kLightMaskSubtractive, 16, false, 0.f, 0.f, 0.f});
}

void CScreenView::drawSpriteQuadRotColors(f32 x, f32 y, f32 z, f32 width, f32 height, const TextureRef& texture,
    f32 srcX, f32 srcY, f32 srcWidth, f32 srcHeight, const u32* colours, u32, f32 pivotX, f32 pivotY, f32 degrees)
{
    drawQuad(Quad{x, y, z, width, height, &texture, srcX, srcY, srcWidth, srcHeight,
        {colours[0], colours[1], colours[2], colours[3]}, kLightMaskSubtractive, 16, true, pivotX, pivotY, degrees});
}
