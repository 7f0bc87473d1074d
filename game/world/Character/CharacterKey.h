#pragma once
// How scripts, cut-scenes, events and placements name a character: its kind
// and the running id the manager gave it within that kind.

#include "Core/Types.h"
#include "framework/WorldInterface/CharacterType.h"

#include <compare>

struct CharacterKey {
    i32 type = VW_CHARACTER_TYPE_PLAYER;
    i32 id = 0;

    friend auto operator<=>(const CharacterKey&, const CharacterKey&) = default;
};
