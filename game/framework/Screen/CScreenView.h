#pragma once
// Drawing on the 960 x 544 logical screen (origin top-left, y down): sprite
// quads, the full-screen composites of the scene targets, the screen fade and
// the hand light's cone. Everything is recorded into the target draw context
// that each scene draw sets before it draws.

#include "Core/File/RefPtr.h"
#include "Core/Math/Mtx44.h"
#include "Core/Types.h"
#include "Graphics/CGraResource.h"

#include <memory>

class CDrawContext;
class CShaderProgram;
class CGraConstBlock;
class CVertexLayoutMgr;
struct LightConeParams;

using TextureRef = RefPtr<CGraResource>;

class CScreenView {
public:
    static constexpr f32 kScreenWidth = 960.f;
    static constexpr f32 kScreenHeight = 544.f;
    // The share of a scene texture's width that holds the picture (960 of 1024).
    static constexpr f32 kPictureU = 0.9375f;

    CScreenView() = default;

    // Sprite quads: position and depth, size, texture (may be empty) and the
    // source rectangle in its texels (taken as coordinates without a texture).
    void drawSpriteQuad(f32 x, f32 y, f32 z, f32 width, f32 height, const TextureRef& texture, f32 srcX, f32 srcY,
        f32 srcWidth, f32 srcHeight, u32 colour, i32 blendPreset);
    void drawGreyQuad(f32 x, f32 y, f32 z, f32 width, f32 height, const TextureRef& texture, f32 srcX, f32 srcY,
        f32 srcWidth, f32 srcHeight);
    void drawSpriteQuadRot(f32 x, f32 y, f32 z, f32 width, f32 height, const TextureRef& texture, f32 srcX, f32 srcY,
        f32 srcWidth, f32 srcHeight, u32 colour, i32 blendPreset, f32 pivotX, f32 pivotY, f32 degrees);
    void drawSpriteQuadEx(f32 x, f32 y, f32 z, f32 width, f32 height, const TextureRef& texture, f32 srcX, f32 srcY,
        f32 srcWidth, f32 srcHeight, u32 topLeft, u32 topRight, u32 bottomLeft, u32 bottomRight);
    void drawSpriteQuadColors(f32 x, f32 y, f32 z, f32 width, f32 height, const TextureRef& texture, f32 srcX,
        f32 srcY, f32 srcWidth, f32 srcHeight, const u32* colours);
    void drawSpriteQuadRotColors(f32 x, f32 y, f32 z, f32 width, f32 height, const TextureRef& texture, f32 srcX,
        f32 srcY, f32 srcWidth, f32 srcHeight, const u32* colours, u32 unused, f32 pivotX, f32 pivotY, f32 degrees);

    // 30 x 30 icons from the atlas "keymapping.tga": a key (isKey) or a pad
    // bit, an action's current binding, a mouse event bit. Each answers 30
    // when it drew and 0 when there was nothing to draw.
    i32 drawKeyIcon(u32 codeOrMask, bool isKey, f32 x, f32 y, f32 z, u32 colour);
    i32 drawActionIcon(i32 action, bool keyboardMode, f32 x, f32 y, f32 z, u32 colour);
    i32 drawMouseIcon(u32 mouseBit, f32 x, f32 y, f32 z);

    // Full-screen composites; s is the sight spread, t the zoom.
    void drawSightComposite(const TextureRef& colour, const TextureRef& filter, const TextureRef& sight, f32 s, f32 t);
    void drawCompositeQuad(const TextureRef& colour, const TextureRef& mini, const TextureRef& coef,
        const TextureRef& filter, const TextureRef& sight, f32 s, f32 t);
    void drawBeatComposite(const TextureRef& colour, const TextureRef& mini, const TextureRef& coef,
        const TextureRef& filter, const TextureRef& sight, f32 s, f32 t, f32 pulseZoom, f32 beat);
    void drawBeatOverlay(const TextureRef& texture, f32 t, f32 beat);

    // Starts a fade towards `colour` over `frames` frames from where the last
    // one ended; 0 or fewer frames jump there at once.
    void startFade(u32 colour, i32 frames);
    void stepFade();
    void drawFade();
    void drawLightCone(const LightConeParams& params, u32 unused);

    CDrawContext* target = nullptr;
    f32 offsetX = 0.f;
    f32 offsetY = 0.f;
    f32 scaleX = 960.f;
    f32 scaleY = 544.f;
    f32 rectX = 0.f;
    f32 rectY = 0.f;
    f32 rectWidth = 0.f;
    f32 rectHeight = 0.f;
    u32 fadeMode = 0; // 1: the scene composite draws the fade at the start of its scene pass
    f32 fadeDepth = 0.f;
    Mtx44 viewMatrix{};
    u32 fadeColour = 0;
    u32 fadeStartColour = 0;
    u32 fadeTargetColour = 0;
    i32 fadeFrames = 0;
    i32 fadeCounter = 0;
    u8 screenEffects = 1; // 0: the composites read the sight texture at its centre only
    u8 monochrome = 0;
    u32 monochromeWord = 0;

private:
    struct Quad;
    void drawQuad(const Quad& quad);
};

extern CScreenView* g_screenView;

// The program and vertex layout of the context's next draws.
void setDrawShader(CDrawContext* context, const std::shared_ptr<CShaderProgram>& program, u32 layoutIndex);
// The context's explicit constant block (null removes it) and vertex layout.
void setDrawRefObject(CDrawContext* context, CGraConstBlock* block, u32 layoutIndex);
CVertexLayoutMgr* getVertexLayoutMgr();
