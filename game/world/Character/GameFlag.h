#pragma once
// Whether a game flag is on; off while there is no game data.

#include "Core/Types.h"
#include "framework/GameData/CGameData.h"
#include "framework/GameData/SaveBlocks.h"

inline bool gameFlagOn(i32 flag) { return g_gameData && g_gameData->flags && g_gameData->flags->get(flag) != 0; }
