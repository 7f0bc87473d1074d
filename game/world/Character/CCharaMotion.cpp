#include "world/Character/CCharaMotion.h"

#include "Core/Timer/VirtualVBlank.h"
#include "framework/ScriptMgr/CScriptMgr.h"
#include "world/Character/CCharacter.h"
#include "world/Character/FrameScale.h"

#include <climits>
#include <cmath>

namespace {

constexpr f32 kPi = 3.14159265f;

f32 blend(f32 from, f32 to, f32 t) { return from * (1.0f - t) + to * t; }

void setScriptMove(u8 on)
{
    if (g_scriptMgr)
        g_scriptMgr->scriptMove = on;
}

} // namespace

bool CCharaMotion::begin(CharaMotionType kind, f32 frames)
{
    const f32 frameCount = frames * charaFrameScale();
    // A duration that is no number, or infinite, would never end, and every
    // later task of its kind would be turned away for good.
    if (!std::isfinite(frameCount) || frameCount == 0.0f) {
        type = kMotionFinished;
        return false;
    }
    type = kind;
    elapsed = 0.0f;
    duration = frameCount;
    return true;
}

void CCharaMotion::beginMove(CharaMotionType kind, f32 toX, f32 toY, f32 toZ, f32 frames)
{
    endX = toX;
    endY = toY;
    endZ = toZ;
    const std::shared_ptr<CCharacter> c = character.lock();
    if (c) {
        startX = c->x;
        startY = c->y;
        startZ = c->z;
    }
    if (!begin(kind, frames)) {
        if (c)
            c->setPosition(toX, toY, toZ);
        return;
    }
    // Only a task that runs clears the flag again.
    if (kind == kMotionMovePlayer)
        setScriptMove(1);
}

void CCharaMotion::setMove(f32 toX, f32 toY, f32 toZ, f32 frames) { beginMove(kMotionMove, toX, toY, toZ, frames); }

void CCharaMotion::setMovePlayer(f32 toX, f32 toY, f32 toZ, f32 frames)
{
    beginMove(kMotionMovePlayer, toX, toY, toZ, frames);
}

void CCharaMotion::setBSpline(f32 toX, f32 toY, f32 toZ, f32 frames, f32 ratio, f32 angle, f32 bulge, i32 asymmetry)
{
    beginMove(kMotionCurve, toX, toY, toZ, frames);
    if (type == kMotionCurve)
        setUpCurve(ratio, angle, bulge, asymmetry);
}

void CCharaMotion::setHeight(f32 to, f32 frames)
{
    endHeight = to;
    const std::shared_ptr<CCharacter> c = character.lock();
    if (c)
        startHeight = c->height;
    if (!begin(kMotionHeight, frames) && c)
        c->height = to;
}

void CCharaMotion::setRotation(f32 to, f32 frames)
{
    endRotation = to;
    const std::shared_ptr<CCharacter> c = character.lock();
    if (c)
        startRotation = c->rotation;
    if (!begin(kMotionRotation, frames) && c)
        c->rotation = to;
}

void CCharaMotion::setColorFade(f32 toAlpha, f32 toRed, f32 toGreen, f32 toBlue, f32 frames)
{
    endAlpha = toAlpha;
    endRed = toRed;
    endGreen = toGreen;
    endBlue = toBlue;
    const std::shared_ptr<CCharacter> c = character.lock();
    if (c) {
        startAlpha = c->alpha;
        startRed = c->red;
        startGreen = c->green;
        startBlue = c->blue;
    }
    if (!begin(kMotionColorFade, frames) && c) {
        c->alpha = toAlpha;
        c->red = toRed;
        c->green = toGreen;
        c->blue = toBlue;
    }
}

void CCharaMotion::setAlphaFade(f32 toAlpha, f32 frames, f32 ease)
{
    endAlpha = toAlpha;
    easeBase = ease;
    const std::shared_ptr<CCharacter> c = character.lock();
    if (c)
        startAlpha = c->alpha;
    if (!begin(kMotionAlphaFade, frames) && c)
        c->alpha = toAlpha;
}

bool CCharaMotion::setFootsteps(f32 frames, i32 volume)
{
    footstepVolume = volume;
    footstepPick = 0;
    return begin(kMotionFootsteps, frames);
}

void CCharaMotion::setUpCurve(f32 ratio, f32 angle, f32 bulge, i32 asymmetry)
{
    // A negative duration past the 32 bits has no frame count either.
    const i32 n = duration >= f32(INT_MAX) ? INT_MAX : duration >= 1.0f ? i32(duration) : 0;
    if (n < 1)
        return;
    // The curve starts at the current position.
    curveActive = 1;
    const f32 p0[3] = {startX, startY, startZ};
    const f32 p2[3] = {endX, endY, endZ};
    f32 d[3], u[3];
    for (int i = 0; i < 3; ++i) {
        curvePoint[i] = curveP0[i] = p0[i];
        curveP2[i] = p2[i];
        d[i] = p2[i] - p0[i];
    }
    const f32 length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // A curve that starts where it ends has no direction: its control point
    // stays on the start instead of becoming no number.
    for (int i = 0; i < 3; ++i)
        u[i] = length > 0.0f ? d[i] / length : 0.0f;
    // Its middle point lies that share of the way to the end, raised.
    for (int i = 0; i < 3; ++i)
        curveP1[i] = p0[i] + ratio / 100.0f * d[i];
    const f32 v[3] = {u[0] * u[2], u[1] * u[2], -(u[0] * u[0] + u[1] * u[1])};
    const f32 w[3] = {v[1] * u[2] - v[2] * u[1], v[2] * u[0] - v[0] * u[2], v[0] * u[1] - v[1] * u[0]};
    const f32 a = angle * kPi / 180.0f;
    curveP1[0] += (w[0] * std::cos(a) + v[0] * std::sin(a)) * bulge;
    curveP1[1] += (w[1] * std::cos(a) + v[1] * std::sin(a)) * bulge;
    // The curve is run from its start, one step per frame.
    curveT = 0.0f;
    const f32 dt = 1.0f / f32(n);
    if (asymmetry == 0) {
        curveSpeed = dt;
        curveAccel = 0.0f;
        return;
    }
    i32 folded = 0;
    if (asymmetry >= 1 && asymmetry <= 100)
        folded = 100 - asymmetry;
    else if (asymmetry >= -100 && asymmetry <= -1)
        folded = -100 - asymmetry;
    // One or two frames leave no half to speed up over: the speed stays.
    const i32 half = (n - 1) / 2;
    if (folded >= 1) {
        curveSpeed = dt * f32(folded) / 100.0f;
        curveAccel = half ? (dt - curveSpeed) / f32(half) : 0.0f;
    } else {
        curveSpeed = dt * (2.0f + f32(folded) / 100.0f);
        curveAccel = half ? -(dt + dt * f32(folded) / 100.0f) / f32(half) : 0.0f;
    }
}

void CCharaMotion::stepCurve()
{
    if (!curveActive)
        return;
    curveT += curveSpeed;
    curveSpeed += curveAccel;
    if (curveT > 1.0f) {
        for (int i = 0; i < 3; ++i)
            curvePoint[i] += curveVelocity[i];
        return;
    }
    const f32 t = curveT;
    for (int i = 0; i < 3; ++i) {
        const f32 b = (1.0f - t) * (1.0f - t) * curveP0[i] + 2.0f * t * (1.0f - t) * curveP1[i] + t * t * curveP2[i];
        curveVelocity[i] = b - curvePoint[i];
        curvePoint[i] = b;
    }
}

void CCharaMotion::stepAlphaFade(CCharacter& c, f32 t)
{
    const f32 linear = blend(startAlpha, endAlpha, t);
    if (easeBase == 0.0f) {
        c.alpha = linear;
        return;
    }
    // In double: b^x of a long fade overflows a float, and a negative base
    // makes no number; either falls back on the frame's linear value.
    const double b = double(easeBase) + 1.0;
    const double r = double(charaFrameScale());
    const double eased = double(startAlpha) + (double(endAlpha) - double(startAlpha)) *
                                                  (1.0 - std::pow(b, double(elapsed) / r)) /
                                                  (1.0 - std::pow(b, double(duration) / r));
    const f32 value = f32(eased);
    c.alpha = std::isfinite(eased) && std::isfinite(value) ? value : linear;
}

void CCharaMotion::update()
{
    elapsed += 1.0f;
    const bool done = elapsed >= duration;
    // A task that never started (kind 0 or 7) has no duration to divide by.
    const f32 t = duration != 0.0f ? elapsed / duration : 1.0f;
    const std::shared_ptr<CCharacter> c = character.lock();
    switch (type) {
    case kMotionMove:
        if (done) {
            applyPosition(endX, endY, endZ);
            type = kMotionFinished;
        } else {
            applyPosition(blend(startX, endX, t), blend(startY, endY, t), blend(startZ, endZ, t));
        }
        break;
    case kMotionMovePlayer:
        if (!done) {
            applyPosition(blend(startX, endX, t), blend(startY, endY, t), blend(startZ, endZ, t));
            break;
        }
        // Held on the target a little while, so the player's own movement
        // does not take over in the frame of arrival.
        applyPosition(endX, endY, endZ);
        setScriptMove(0);
        if (elapsed >= duration + kPlayerMoveSettleFrames)
            type = kMotionFinished;
        break;
    case kMotionHeight:
        if (c)
            c->height = done ? endHeight : blend(startHeight, endHeight, t);
        if (done)
            type = kMotionFinished;
        break;
    case kMotionRotation:
        if (c)
            c->rotation = done ? endRotation : blend(startRotation, endRotation, t);
        if (done)
            type = kMotionFinished;
        break;
    case kMotionColorFade:
        if (c) {
            c->alpha = done ? endAlpha : blend(startAlpha, endAlpha, t);
            c->red = done ? endRed : blend(startRed, endRed, t);
            c->green = done ? endGreen : blend(startGreen, endGreen, t);
            c->blue = done ? endBlue : blend(startBlue, endBlue, t);
        }
        if (done)
            type = kMotionFinished;
        break;
    case kMotionAlphaFade:
        if (done) {
            if (c)
                c->alpha = endAlpha;
            type = kMotionFinished;
        } else if (c) {
            stepAlphaFade(*c, t);
        }
        break;
    case kMotionFootsteps:
        if (done) {
            type = kMotionFinished;
            footstepPick = 0;
        } else if (c) {
            stepFootsteps(*c);
        }
        break;
    case kMotionCurve:
        if (done) {
            applyPosition(endX, endY, endZ);
            type = kMotionFinished;
            curveActive = 0;
        } else {
            stepCurve();
        }
        break;
    default:
        break;
    }
}
