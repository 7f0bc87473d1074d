#pragma once
// The game progress flags as the map code reads them: without game data
// every flag is off.

#include "framework/GameData/CGameData.h"
#include "framework/GameData/SaveBlocks.h"

inline bool gameFlagSet(i32 flag)
{
    return g_gameData && g_gameData->flags && g_gameData->flags->get(flag) != 0;
}
