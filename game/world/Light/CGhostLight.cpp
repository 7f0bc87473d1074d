/*
 * Moves and draws a light that a character carries. Each update counts down the light's time and
 * then, by lightType, turns its angle towards a target, pulses its scale or places its animated
 * instance; drawLight and drawMask later paint from those fields. The carrier is held weakly and
 * locked again in each step, so a light can outlive its character and then draws nothing. Files
 * are shared through reference counts, which the setters take and the destructor gives back.
 */
#include "world/Light/CGhostLight.h"

#include "Pixie/PixieMgr.h"
#include "Pixie/PixieNameKey.h"
#include "Pixie/PixieSystem.h"
#include "framework/Data/DirectionCodes.h"
#include "framework/GameData/CGameData.h"
#include "framework/GameData/SaveBlocks.h"
#include "framework/GraResTable/CGraResTable.h"
#include "framework/Resource/CResourceMgr.h"
#include "framework/ResourceFiles/CCharaAnimFile.h"
#include "framework/Screen/CScreenView.h"
#include "framework/ScriptMgr/CScriptMgr.h"
#include "world/Character/CCharacter.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Light/TruncateToInt.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr u32 kWhite = 0xFFFFFFFFu;
constexpr i32 kLightBlend = 2;
constexpr i32 kLanternCarrier = 2200;
constexpr i32 kLanternLitFlag = 18704;
constexpr i32 kMaskProgramBase = 1110;
constexpr i32 kNotMaskProgram = 1123;
constexpr u32 kBlendPresets = 6;
constexpr f32 kHistoryStep = 15.0f;
constexpr i32 kFlickerPeriod = 50;

bool cutSceneRunning() { return g_scriptMgr && g_scriptMgr->demoState == CScriptMgr::kDemoRunning; }

// v brought within 180 degrees of `around`, whatever full turns it is off.
f64 nearAngle(f64 v, f64 around)
{
    f64 d = std::fmod(v - around, 360.0);
    if (d > 180.0)
        d -= 360.0;
    else if (d < -180.0)
        d += 360.0;
    // The result may lie outside 0 to 360: 350 near 10 becomes -10, so a turn between the two
    // covers 20 degrees and not 340.
    return around + d;
}

bool flickerOn(i32 c)
{
    // The light is on for 31 of the 50 counts, in four bursts of uneven length.
    return (c >= 0 && c <= 4) || (c >= 8 && c <= 13) || (c >= 22 && c <= 33) || (c >= 42 && c <= 49);
}

// Lower on the map means a smaller key: 0 gives 0.75 and 59999 gives 0.
f32 depthKey(f32 v) { return (59999.0f - v) * 0.75f / 59999.0f; }

} // namespace

CGhostLight::CGhostLight(i32 type) : lightType(type) {}

CGhostLight::~CGhostLight()
{
    texture.reset();
    texture2.reset();
    maskTexture.reset();
    maskTexture2.reset();
    // Clearing a slot returns its file's count. Dropping the texture pointers above does not, and
    // the files would stay counted after the light is gone.
    for (i32 slot = 0; slot < kTextureSlots; ++slot)
        setTextureFile(slot, nullptr);
    deleteAnimation();
    character.reset();
}

void CGhostLight::setAnimation(i32 fileNumber, i32 a, i32 b)
{
    char name[32];
    std::snprintf(name, sizeof name, "%d.lzs", fileNumber);
    // A resident file of another kind fails the cast and is treated like one that is not there.
    auto* found = g_resourceMgr ? dynamic_cast<CCharaAnimFile*>(g_resourceMgr->find(name)) : nullptr;
    // The new file's count first, so that the same file named again survives.
    if (found)
        found->refs += 1;
    if (animFile)
        animFile->refs -= 1;
    animFile = found;
    // A file that is not resident makes no instance: the old one goes with its
    // file, so the light draws nothing until a resident file is named.
    if (!animFile) {
        pixie.reset();
        return;
    }
    if (!g_pixieMgr)
        return;
    char object[16];
    std::snprintf(object, sizeof object, "%d", fileNumber);
    RefPtr<PixieInstance> made;
    g_pixieMgr->createInstance(&made, animFile->id, makeNameKey(object));
    pixie = made;
    if (!pixie)
        return;
    // The light-mask parts as a character's own instance has them.
    const u64 maskPart = makeNameKey("MSK_FILT"), notMaskPart = makeNameKey("NOT_FILT");
    if (g_charMgr && g_charMgr->filterTexture) {
        pixie->setPartFilterTexture(maskPart, g_charMgr->filterTexture);
        pixie->setPartFilterTexture(notMaskPart, g_charMgr->filterTexture);
    }
    if (g_graResTable)
        for (u32 preset = 0; preset < kBlendPresets; ++preset) {
            // The MSK_FILT part gets a program of its own for each preset, 1110 to 1115; the
            // NOT_FILT part gets 1123 for all six.
            pixie->setPartProgram(maskPart, 0, preset, g_graResTable->getShader(kMaskProgramBase + i32(preset)));
            pixie->setPartProgram(notMaskPart, 0, preset, g_graResTable->getShader(kNotMaskProgram));
        }
    pixie->ownerDriven = 0;
    // Script numbers can pass any int: the sum in 64 bits, its low 32 bits kept.
    const i64 number = 100 + 10 * i64(a) + i64(b);
    // With a = 2 and b = 3 this plays animation 123. The number is cut to 16 bits.
    pixie->setAnimation(u16(u32(u64(number))), false);
}

void CGhostLight::setReferenceLayerPositionName(const char* name)
{
    copyLayerName(positionLayerName, name);
}

void CGhostLight::setReferenceLayerRotationName(const char* name)
{
    copyLayerName(rotationLayerName, name);
}

// The lantern of character 2200 shows its lit layer once the story has lit it.
void CGhostLight::copyLayerName(char (&out)[kLayerNameSize], const char* name) const
{
    const std::shared_ptr<CCharacter> carrier = character.lock();
    const bool lit = carrier && carrier->resourceId == kLanternCarrier && g_gameData && g_gameData->flags
        && g_gameData->flags->get(kLanternLitFlag);
    std::memset(out, 0, sizeof out);
    if (lit && name && std::strcmp(name, "LIGHT") == 0)
        name = "LIGHTED";
    if (name)
        std::strncpy(out, name, sizeof out - 1);
}

void CGhostLight::update()
{
    // A time below -1 never ends; it stops at the lowest int.
    if (effectiveTime != -1 && effectiveTime != INT_MIN) {
        effectiveTime -= 1;
        if (effectiveTime == -1)
            terminated = 1;
    }
    // The light's frame count, and its carrier.
    frame = i32(u32(frame) + 1u);
    const std::shared_ptr<CCharacter> carrier = character.lock();
    const bool cutScene = cutSceneRunning();
    if (lightType == kAimed) {
        // The light turns to where its carrier faces.
        if (carrier) {
            f32 facing = getDirAngle(carrier->direction);
            // -1 means no target: the light takes the carrier's facing at once, without easing.
            if (targetAngle == -1) {
                angle = facing;
            } else {
                // On the first update of a cut scene the target becomes the carrier's facing,
                // which replaces an earlier one; later updates leave the target alone.
                if (cutScene && !cutSceneSeen)
                    targetAngle = i32(facing);
                // In a cut scene the limit is centred on the light's own angle, so over several
                // updates it can turn further from the carrier's facing than the spread allows in
                // play.
                if (cutScene)
                    facing = angle;
                // Facing 270 with target 0 and spread 60: the target is read as 360 and held to
                // 330, and a light at 270 moves a quarter of the way, to 285.
                f64 target = nearAngle(f64(targetAngle), f64(facing));
                // min(max()) rather than a clamp: a negative spread is allowed.
                target = std::min(std::max(target, f64(facing) - f64(spread)), f64(facing) + f64(spread));
                target = std::trunc(target);
                const f64 from = nearAngle(f64(angle), target);
                angle = f32(from + (target - from) * 0.25);
            }
            if (batteryState == 1) {
                // The double remainder brings a negative counter into 0 to 49 as well: -1 becomes
                // 49.
                const i32 c = ((flickerCounter % kFlickerPeriod) + kFlickerPeriod) % kFlickerPeriod;
                active = flickerOn(c) ? 1 : 0;
                flickerCounter = (c + 1) % kFlickerPeriod;
            }
        }
        // Copied from the oldest end so that no entry is overwritten before it has moved on.
        for (int i = 3; i > 0; --i) {
            angleHistory[size_t(i)] = angleHistory[size_t(i - 1)];
            angleChanged[size_t(i)] = angleChanged[size_t(i - 1)];
        }
        // Entry 0 keeps the last recorded angle until the light is 15 degrees or more away from
        // it, so slow turns add up: from 90, an angle of 100 is not recorded but 106 is.
        if (std::fabs(angleHistory[0] - angle) >= kHistoryStep) {
            angleHistory[0] = angle;
            angleChanged[0] = 1;
        } else {
            angleChanged[0] = 0;
        }
    } else if (lightType == kGlow) {
        // A light that is put out shrinks away.
        if (terminated) {
            // From the full size of 2.0 by 1.9 both scales reach zero in four updates.
            scaleX = std::max(0.0f, scaleX - 0.5f);
            scaleY = std::max(0.0f, scaleY - 0.475f);
        } else if (frame < 5) {
            scaleX += 0.5f;
            scaleY += 0.475f;
        } else if (frame <= 7) {
            scaleX -= 0.02f;
            scaleY -= 0.03f;
        } else if (frame <= 10) {
            scaleX += 0.02f;
            scaleY += 0.02f;
        } else if (frame <= 13) {
            scaleX -= 0.03f;
            scaleY -= 0.03f;
        } else if (frame == 16) {
            scaleX = 2.0f;
            scaleY = 1.9f;
            frame = 4;
        }
    } else if (lightType == kAnimated && carrier && pixie) {
        // It is drawn at the carrier on the screen.
        pixie->x = carrier->x - carrier->scrollX + carrier->cameraOffsetX + carrier->shakeX;
        pixie->y = carrier->y + carrier->height - carrier->scrollY + carrier->cameraOffsetY + carrier->shakeY;
        pixie->depth = depthKey(carrier->y + carrier->height);
        pixie->control |= 1;
    }
    // Stored last, because the test above needs the previous update's value to spot the start of a
    // cut scene.
    cutSceneSeen = cutScene ? 1 : 0;
}

bool CGhostLight::anchor(f32& x, f32& y) const
{
    const std::shared_ptr<CCharacter> carrier = character.lock();
    if (!active || !carrier)
        return false;
    x = carrier->x - carrier->scrollX;
    y = carrier->y + carrier->height - carrier->scrollY;
    // A named layer replaces the position at the carrier's feet with that of the locator in the
    // carrier's instance; a name the instance lacks gives 0, 0.
    if (positionLayerName[0] && carrier->pixie) {
        auto it = carrier->pixie->locators.find(makeNameKey(positionLayerName));
        x = it == carrier->pixie->locators.end() ? 0.0f : it->second.x;
        y = it == carrier->pixie->locators.end() ? 0.0f : it->second.y;
    }
    return true;
}

// Locks the carrier without testing it, so call this only after anchor has returned true.
f32 CGhostLight::depthAt() const
{
    const std::shared_ptr<CCharacter> carrier = character.lock();
    return depthKey(carrier->height + carrier->y + 1.0f + 5.0f * std::cos(angle));
}

void CGhostLight::drawLight()
{
    f32 x = 0, y = 0;
    if (!anchor(x, y))
        return;
    // Stored before the type test, so glow and animated lights get their depth here too although
    // they draw nothing in this pass.
    depth = depthAt();
    if (lightType != kAimed || !texture || !g_screenView)
        return;
    const f32 w = f32(texture->width), h = f32(texture->height);
    // Shifts the image so that the point rotateCenterX, rotateCenterY from its middle lies on the
    // anchor: width 100 and an offset of 10 put the left edge 60 left of x.
    const f32 left = x - (w / 2 + rotateCenterX), top = y - (h / 2 + rotateCenterY);
    // Depth -1: drawn at 0, in front of the scene.
    g_screenView->drawSpriteQuadRot(left, top, -1.0f, w, h, texture, 0, 0, w, h, kWhite, kLightBlend, rotateCenterX,
        rotateCenterY, angle);
    // The second texture is placed by its own size but shares the pivot offsets and angle. It is
    // drawn at the light's scene depth, not in front like the first.
    if (texture2) {
        const f32 w2 = f32(texture2->width), h2 = f32(texture2->height);
        g_screenView->drawSpriteQuadRot(x - (w2 / 2 + rotateCenterX), y - (h2 / 2 + rotateCenterY), depth, w2, h2,
            texture2, 0, 0, w2, h2, kWhite, kLightBlend, rotateCenterX, rotateCenterY, angle);
    }
}

void CGhostLight::drawMask()
{
    f32 x = 0, y = 0;
    if (!anchor(x, y))
        return;
    const f32 z = depthAt();
    if (lightType == kAimed) {
        if (!maskTexture || !g_screenView)
            return;
        const u32 white[4] = {kWhite, kWhite, kWhite, kWhite};
        // The masks turn with the light's angle, but each has its own pivot offsets.
        const auto drawMaskImage = [&](const RefPtr<CGraResource>& t, f32 cx, f32 cy) {
            const f32 w = f32(t->width), h = f32(t->height);
            g_screenView->drawSpriteQuadRotColors(x - (w / 2 + cx), y - (h / 2 + cy), z, w, h, t, 0, 0, w, h, white,
                0, cx, cy, angle);
        };
        drawMaskImage(maskTexture, maskRotateCenterX, maskRotateCenterY);
        if (maskTexture2)
            drawMaskImage(maskTexture2, mask2RotateCenterX, mask2RotateCenterY);
    } else if (lightType == kGlow) {
        // A glow needs a mask texture to be set, yet the picture drawn here is its light texture.
        // A scale of zero, as before the first update or after shrinking away, draws nothing.
        if (!maskTexture || !texture || scaleX == 0 || scaleY == 0 || !g_screenView)
            return;
        i32 w = 0, h = 0;
        // The scaled size is cut to whole pixels, 64 x 1.98 giving 126; a size that cannot be
        // converted skips the draw.
        if (!truncateToInt(f64(texture->width) * scaleX, w) || !truncateToInt(f64(texture->height) * scaleY, h))
            return;
        const u32 top = 200u << 24 | 0xFFFFFFu, bottom = 100u << 24 | 0xFFFFFFu;
        // White, with alpha 200 at the first two corners and 100 at the last two, so the glow
        // fades across its height.
        const u32 colours[4] = {top, top, bottom, bottom};
        g_screenView->drawSpriteQuadColors(x - f32(w) / 2, y - f32(h) / 2, z, f32(w), f32(h), texture, 0, 0,
            f32(texture->width), f32(texture->height), colours);
    } else if (lightType == kAnimated && pixie && g_charMgr) {
        pixie->drawContext = g_charMgr->drawLayer;
        pixie->draw(-1);
    }
}
