/*
 * Reads the mute state from one game flag; without game data nothing is muted.
 */
#include "script_api/SoundMute.h"

#include "framework/GameData/CGameData.h"

namespace {
constexpr i32 kMuteFlag = 8;
} // namespace

bool soundEffectsMuted() { return g_gameData && g_gameData->flags && g_gameData->flags->get(kMuteFlag) != 0; }
