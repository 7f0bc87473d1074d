// The screen view's full-screen composites, the fade and the light cone.
#include "framework/Screen/CScreenView.h"

#include "Graphics/CGraConstBlock.h"
#include "Graphics/CGraFrameArena.h"
#include "Graphics/CShaderProgram.h"
#include "Graphics/DrawContext/CDrawContext.h"
#include "Graphics/Util/CGraUtil.h"
#include "framework/GraResTable/CGraResTable.h"
#include "framework/GraResTable/GameShaders.h"
#include "framework/Screen/LightConeParams.h"

#include <algorithm>
#include <cstring>

// While this is null, drawLightCone still draws, but with strips that hold only zeros apart from
// the scroll step, which skips zeros too.
LightConeBuilder g_buildLightCone = nullptr;

namespace {

struct UV {
    f32 u, v;
};

// Corners top-left, top-right, bottom-left, bottom-right, covering clip space.
constexpr f32 kClipX[4] = {-1.f, 1.f, -1.f, 1.f};
// The order suits a four-vertex triangle strip. Each UV[4] in this file uses the same order, since
// compositeVertices pairs them by index.
constexpr f32 kClipY[4] = {1.f, 1.f, -1.f, -1.f};

// The sight texture's centre window that a spread of 0 shows.
constexpr f32 kSightLeft = 0.03125f, kSightRight = 0.96875f, kSightTop = 0.234375f, kSightBottom = 0.765625f;

// Zooms the scene by narrowing the part of the texture shown. A t of 1 gives the whole picture, u
// 0 to 0.9375 and v 0 to 1; a t of 0.9 gives u 0.1 to 0.84375 and v 0.1 to 0.9.
void sceneCoords(f32 t, UV out[4])
{
    const f32 lo = 1.f - t, hi = CScreenView::kPictureU * t;
    out[0] = {lo, lo};
    out[1] = {hi, lo};
    out[2] = {lo, t};
    out[3] = {hi, t};
}

// With equal corners the whole screen samples a single point, which makes the texture act as one
// constant value.
void allCorners(UV out[4], f32 u, f32 v)
{
    for (int i = 0; i < 4; ++i)
        out[i] = {u, v};
}

void window(UV out[4], f32 left, f32 top, f32 right, f32 bottom)
{
    out[0] = {left, top};
    out[1] = {right, top};
    out[2] = {left, bottom};
    out[3] = {right, bottom};
}

// The flag is tested first, so with effects off the spread has no influence. Otherwise the window
// widens by s on every side: 0.1 gives u -0.06875 to 1.06875 and v 0.134375 to 0.865625. From 1
// upwards the corner point is used instead.
void sightCoords(bool effects, f32 s, UV out[4])
{
    if (!effects)
        allCorners(out, 0.5f, 0.5f);
    else if (s >= 1.f)
        allCorners(out, 0.f, 0.f);
    else
        window(out, kSightLeft - s, kSightTop - s, kSightRight + s, kSightBottom + s);
}

// The heartbeat's window grows towards the top left only, whatever the flag.
void beatSightCoords(f32 s, UV out[4])
{
    // The spread counts squared here: 0.5 moves the left edge by 0.25, from 0.03125 to -0.21875.
    // The limit is therefore 4 rather than the 1 of sightCoords.
    if (s >= 4.f)
        allCorners(out, 0.f, 0.f);
    else
        window(out, kSightLeft - s * s, kSightTop - s * s, kSightRight, kSightBottom);
}

void pulseCoords(f32 t, f32 m, UV out[4])
{
    const f32 h = ((1.f - m) + (1.f - t)) / 2.f;
    window(out, h, h, 0.46875f * t * m, 0.5f * t * m);
}

// Four vertices of position and `sets` coordinate pairs from the frame arena; null when it is exhausted.
f32* compositeVertices(const UV* const* sets, u32 setCount)
{
    // 28 bytes for two sets and 36 for three. The callers pass these numbers to draw as literals,
    // so a change here must reach them too.
    const u32 stride = 12 + 8 * setCount;
    auto* v = static_cast<f32*>(g_graFrameArena ? g_graFrameArena->allocVertex(4 * stride, 16) : nullptr);
    if (!v)
        return nullptr;
    f32* at = v;
    for (int c = 0; c < 4; ++c) {
        *at++ = kClipX[c];
        *at++ = kClipY[c];
        *at++ = 0.f;
        // The sets are interleaved per corner, so their order in the array decides which texture
        // coordinate the shader receives each one as.
        for (u32 s = 0; s < setCount; ++s) {
            *at++ = sets[s][c].u;
            *at++ = sets[s][c].v;
        }
    }
    return v;
}

std::shared_ptr<CShaderProgram> program(i32 id)
{
    return g_graResTable ? g_graResTable->getShader(id) : nullptr;
}

u32 layout(i32 id)
{
    return g_graResTable ? g_graResTable->getLayoutIndex(id) : 0;
}

void bindTextures(CDrawContext* ctx, std::initializer_list<const TextureRef*> list)
{
    // List order is slot order, and slots past the end of the list keep their earlier textures.
    u32 slot = 0;
    for (const TextureRef* t : list)
        ctx->textures[slot++] = *t;
}

// Draws through a block of the program's own whose textures are read linearly and clamped.
void drawWithBlock(CDrawContext* ctx, i32 programId, i32 layoutId, const f32* vertices, u32 stride, f32 beat,
    std::initializer_list<const TextureRef*> list)
{
    const std::shared_ptr<CShaderProgram> p = program(programId);
    // Without the program there is nothing to build a block from, so the draw is skipped.
    if (!p)
        return;
    CGraConstBlock* block = nullptr;
    CGraConstBlock::create(block, p);
    if (!block)
        return;
    const f32 beatValues[4] = {beat, 0.f, 0.f, 0.f};
    // The value goes into this draw's own block, with the beat in the first component and zeros in
    // the rest.
    p->setConstant(block, "fs_beat_alpha", beatValues);
    u32 slot = 0;
    for (const TextureRef* t : list) {
        block->setTexture(slot, t->get());
        block->textures[slot].filter = 1;
        block->textures[slot].address = 0;
        ++slot;
    }
    setDrawRefObject(ctx, block, layout(layoutId));
    ctx->program = p;
    ctx->draw(0.f, 0.f, vertices, stride, 4, kDrawTriangleStrip);
    // Takes the block off the context so that later draws don't inherit its textures and beat.
    // This also resets the layout to 0, so the next draw must set its own.
    setDrawRefObject(ctx, nullptr, 0);
    block->release();
}

} // namespace

void CScreenView::drawSightComposite(const TextureRef& colour, const TextureRef& filter, const TextureRef& sight, f32 s,
    f32 t)
{
    if (!target)
        return;
    UV scene[4], sightUV[4];
    sceneCoords(t, scene);
    sightCoords(screenEffects != 0, s, sightUV);
    // The scene comes first and the sight second, the order in which the vertices carry them.
    const UV* sets[2] = {scene, sightUV};
    const f32* v = compositeVertices(sets, 2);
    if (!v)
        return;
    setDrawShader(target, program(kProgramSightComposite), layout(kLayoutVt2));
    bindTextures(target, {&colour, &filter, &sight});
    target->draw(0.f, 0.f, v, 28, 4, kDrawTriangleStrip);
}

void CScreenView::drawCompositeQuad(const TextureRef& colour, const TextureRef& mini, const TextureRef& coef,
    const TextureRef& filter, const TextureRef& sight, f32 s, f32 t)
{
    if (!target)
        return;
    UV scene[4], sightUV[4];
    sceneCoords(t, scene);
    sightCoords(screenEffects != 0, s, sightUV);
    const UV* sets[2] = {scene, sightUV};
    const f32* v = compositeVertices(sets, 2);
    if (!v)
        return;
    setDrawShader(target, program(kProgramComposite), layout(kLayoutVt2));
    bindTextures(target, {&colour, &mini, &coef, &filter, &sight});
    target->draw(0.f, 0.f, v, 28, 4, kDrawTriangleStrip);
}

void CScreenView::drawBeatComposite(const TextureRef& colour, const TextureRef& mini, const TextureRef& coef,
    const TextureRef& filter, const TextureRef& sight, f32 s, f32 t, f32 pulseZoom, f32 beat)
{
    if (!target)
        return;
    UV scene[4], sightUV[4], pulse[4];
    sceneCoords(t, scene);
    // Unlike the other two composites, this one doesn't consult screenEffects.
    beatSightCoords(s, sightUV);
    pulseCoords(t, pulseZoom, pulse);
    const UV* sets[3] = {scene, sightUV, pulse};
    const f32* v = compositeVertices(sets, 3);
    if (!v)
        return;
    drawWithBlock(target, kProgramBeatComposite, kLayoutVt3, v, 36, beat, {&colour, &mini, &coef, &filter, &sight});
}

void CScreenView::drawBeatOverlay(const TextureRef& texture, f32 t, f32 beat)
{
    if (!target)
        return;
    UV whole[4], scene[4];
    // The first set ignores the zoom and the second follows it; at a t of 1 the two are equal.
    window(whole, 0.f, 0.f, kPictureU, 1.f);
    sceneCoords(t, scene);
    const UV* sets[2] = {whole, scene};
    const f32* v = compositeVertices(sets, 2);
    if (!v)
        return;
    drawWithBlock(target, kProgramBeatOverlay, kLayoutVt2, v, 28, beat, {&texture});
}

void CScreenView::startFade(u32 colour, i32 frames)
{
    fadeTargetColour = colour;
    fadeFrames = frames > 0 ? frames : 0;
    fadeCounter = 0;
    // With fadeFrames at 0 stepFade does nothing, so the colour is set here, and the start with it
    // for the next fade to begin from.
    if (frames <= 0)
        fadeStartColour = fadeColour = colour;
}

void CScreenView::stepFade()
{
    if (fadeFrames <= 0)
        return;
    // One step nearer the fade's end.
    ++fadeCounter;
    const f32 f = std::min(f32(fadeCounter) / f32(fadeFrames), 1.f);
    // Each colour channel moved between its start and end.
    u32 rebuilt = 0;
    // Channels are blended separately so none carries into its neighbour. Alpha going from 0 to
    // 255 over 4 frames is 63 after the first step, as 63.75 is cut off.
    for (int shift = 0; shift < 32; shift += 8) {
        const i32 start = i32((fadeStartColour >> shift) & 0xFF);
        const i32 goal = i32((fadeTargetColour >> shift) & 0xFF);
        const i32 value = std::clamp(i32(f32(start) + f32(goal - start) * f), 0, 255);
        rebuilt |= u32(value) << shift;
    }
    fadeColour = rebuilt;
    // A fade that has run its frames ends.
    if (fadeCounter >= fadeFrames) {
        // The last step had a fraction of 1, so fadeColour already equals the target, and the
        // target becomes the next fade's start.
        fadeFrames = 0;
        fadeCounter = 0;
        fadeStartColour = fadeTargetColour;
    }
}

void CScreenView::drawFade()
{
    // The top byte is alpha; at zero the fade would be invisible.
    if ((fadeColour >> 24) == 0)
        return;
    const TextureRef texture = g_graResTable ? g_graResTable->getTexture(0) : TextureRef();
    if (!texture)
        return;
    // Source rectangle 0: every vertex samples texel (0, 0) and the colour does the rest.
    drawSpriteQuad(0.f, 0.f, fadeDepth, kScreenWidth, kScreenHeight, texture, 0.f, 0.f, 0.f, 0.f, fadeColour, 1);
}

void CScreenView::drawLightCone(const LightConeParams& params, u32)
{
    if (!target || !g_graFrameArena || !g_graUtil)
        return;
    // A negative count from the caller is taken as no rays at all, so no block size wraps.
    const u32 rays = params.rayCount > 0 ? u32(params.rayCount) : 0u;
    // The 2n + 2 vertices of 16 bytes take (n + 1) x 32, which leaves 128 bytes over. For 100 rays
    // this is 3360 bytes, rounded up to 3456. The sums are in 64 bits so that the check below sees
    // the true size before it is narrowed.
    const u64 used = (u64(rays) + 5) * 32;
    const u64 rounded = (used + 127) & ~u64(127);
    if (rounded > 0xFFFFFFFFull)
        return;
    // The cone's vertex strips from this frame's arena.
    void* strips[2] = {g_graFrameArena->allocVertex(u32(rounded), 128), nullptr};
    if (!strips[0])
        return;
    strips[1] = g_graFrameArena->allocVertex(u32(rounded), 128);
    if (!strips[1])
        return;
    // The builder expects zeroed blocks, and vertices it leaves unwritten must read as 0 for the
    // scroll step to skip them.
    std::memset(strips[0], 0, std::size_t(used));
    std::memset(strips[1], 0, std::size_t(used));
    if (g_buildLightCone)
        g_buildLightCone(params, strips[0], strips[1]);
    // Coordinates left at exactly 0 are the fan's unused ones and stay.
    const u32 count = 2 * rays + 2;
    for (void* strip : strips) {
        auto* bytes = static_cast<u8*>(strip);
        for (u32 i = 0; i < count; ++i) {
            // Only x and y, the first 8 of a vertex's 16 bytes, move from map to screen pixels; z
            // and the colour stay.
            f32 xy[2];
            std::memcpy(xy, bytes + 16 * i, sizeof xy);
            if (xy[0] != 0.f)
                xy[0] -= params.viewOffsetX;
            if (xy[1] != 0.f)
                xy[1] -= params.viewOffsetY;
            std::memcpy(bytes + 16 * i, xy, sizeof xy);
        }
    }
    // Plain colour, added to what is there.
    setDrawShader(target, g_graUtil->programs[CGraUtil::programIndex(0, 2)], g_graUtil->layoutIndex(0));
    for (void* strip : strips)
        target->draw(0.f, params.depth, strip, 16, count, kDrawTriangleStrip);
}
