#pragma once
// A task that changes one property of a character over a number of frames:
// its position in a line or along a curve, its height, rotation, colour or
// alpha, or the footstep sounds of its step animations. A character owns at
// most one per kind and steps them once per frame in its update.
//
// Durations are given in script frames (1/30 s) and kept in game frames.

#include "Core/Types.h"
#include "world/Character/CharaMotionType.h"

#include <memory>

class CCharacter;

class CCharaMotion {
public:
    // Frames after a player's scripted move arrives before its task ends.
    static constexpr f32 kPlayerMoveSettleFrames = 15.0f;

    explicit CCharaMotion(std::weak_ptr<CCharacter> target) : character(std::move(target)) {}

    // Each reads its start values from the character now. A duration of 0
    // (or one that is not a number) applies the end value at once and leaves
    // the task finished.
    void setMove(f32 toX, f32 toY, f32 toZ, f32 frames);
    void setMovePlayer(f32 toX, f32 toY, f32 toZ, f32 frames);
    // A quadratic curve to the end point: its control point lies `ratio`
    // percent along the way, pushed `bulge` pixels aside at `angle` degrees;
    // a positive asymmetry starts slow and speeds up, a negative one the other way.
    void setBSpline(f32 toX, f32 toY, f32 toZ, f32 frames, f32 ratio, f32 angle, f32 bulge, i32 asymmetry);
    void setHeight(f32 to, f32 frames);
    void setRotation(f32 to, f32 frames);
    void setColorFade(f32 toAlpha, f32 toRed, f32 toGreen, f32 toBlue, f32 frames);
    // easeBase 0 fades linearly, any other value along base + 1 to the power of the frame.
    void setAlphaFade(f32 toAlpha, f32 frames, f32 ease);
    // Footsteps for that many frames; false (the task stays finished, not to
    // be added) for 0 frames.
    bool setFootsteps(f32 frames, i32 volume);

    // One frame.
    void update();
    // Moves the character to the point; a thrown one is stopped or deflected
    // by what it hits on the way.
    void applyPosition(f32 toX, f32 toY, f32 toZ);

    CharaMotionType type = kMotionFinished;
    f32 elapsed = 0.0f;
    f32 duration = 0.0f;
    f32 easeBase = 0.0f;
    f32 startX = 0.0f, startY = 0.0f, startZ = 0.0f;
    f32 endX = 0.0f, endY = 0.0f, endZ = 0.0f;
    f32 startRotation = 0.0f, endRotation = 0.0f;
    f32 startHeight = 0.0f, endHeight = 0.0f;
    i32 footstepVolume = 0;
    f32 startAlpha = 0.0f, startRed = 0.0f, startGreen = 0.0f, startBlue = 0.0f;
    f32 endAlpha = 0.0f, endRed = 0.0f, endGreen = 0.0f, endBlue = 0.0f;
    std::weak_ptr<CCharacter> character;
    i32 footstepPick = 0;
    u8 curveActive = 0;
    f32 curveT = 0.0f;
    f32 curveSpeed = 0.0f;
    f32 curveAccel = 0.0f;
    f32 curvePoint[3] = {};
    f32 curveVelocity[3] = {};
    f32 curveP0[3] = {};
    f32 curveP1[3] = {};
    f32 curveP2[3] = {};

private:
    // Stores the kind and the duration in game frames; false when the
    // duration is 0 (the caller applies the end at once).
    bool begin(CharaMotionType kind, f32 frames);
    void beginMove(CharaMotionType kind, f32 toX, f32 toY, f32 toZ, f32 frames);
    void setUpCurve(f32 ratio, f32 angle, f32 bulge, i32 asymmetry);
    void stepCurve();
    void stepAlphaFade(CCharacter& c, f32 t);
    void stepFootsteps(CCharacter& c);
};
