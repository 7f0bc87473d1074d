#pragma once
// The kinds and script states of the world's characters. The framework only
// passes kinds through (to name a character by kind and id) and reads states.

#include "Core/Types.h"

enum CharacterType : i32 {
    VW_CHARACTER_TYPE_PLAYER = 0,
    VW_CHARACTER_TYPE_ENEMY = 1,
    VW_CHARACTER_TYPE_ITEM = 2,
    VW_CHARACTER_TYPE_GIMMICK = 3,
    VW_CHARACTER_TYPE_DEMO = 4,
    VW_CHARACTER_TYPE_EFFECT = 5,
    VW_CHARACTER_TYPE_EVENT = 6,
    VW_CHARACTER_TYPE_ITEMICON = 7,
};

enum CharacterState : i32 {
    CHARACTER_STATE_NONE = 0,
    CHARACTER_STATE_INIT = 1,
    VW_CHARACTER_STATE_ACTIVE = 2, // the update script runs
    VW_CHARACTER_STATE_DEATH = 3,
};
