#pragma once
// What the framework reads of one character: its key, its script state and
// where it stands. Positions are map pixels, y growing downward; the origin
// offsets are subtracted from the position to place things above the
// character (the item wheel, the item-gain popups).

#include "Core/Types.h"
#include "framework/WorldInterface/CharacterType.h"

struct CharacterView {
    CharacterType type = VW_CHARACTER_TYPE_PLAYER;
    i32 state = CHARACTER_STATE_NONE;
    i32 id = -1;
    f32 x = 0.0f;
    f32 y = 0.0f;
    f32 z = 0.0f;
    f32 originX = 0.0f;
    f32 originY = 0.0f;
};
