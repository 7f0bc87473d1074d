#pragma once
// A sound whose levels follow the listener: at a fixed point or following a
// character. Plain loops and the music use it as their channel record too.

#include "Core/File/RefPtr.h"
#include "Core/Types.h"
#include "Sound/win/CSndPlayWin.h"

#include <memory>

class CCharacter;

class CSound3dSource {
public:
    enum Kind : i32 { kNone = -1, kCharacter = 0, kPoint = 1 };

    // Kind 1: the stored point; kind 0: the followed character's position.
    // False when the character is gone or a coordinate is not finite.
    bool getPosition(f32* px, f32* py, f32* pz) const;

    i32 soundId = -1;
    RefPtr<Plum::Sound::CSndPlayer> player;
    i32 kind = kNone;
    std::weak_ptr<CCharacter> character;
    f32 x = 0.0f;
    f32 y = 0.0f;
    f32 z = 0.0f;
    i32 range = -1;
    i32 attenuation = 0;
};
