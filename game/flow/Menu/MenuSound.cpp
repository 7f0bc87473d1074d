/*
 * Forwards a menu sound number to the game sound manager.
 */
#include "flow/Menu/MenuSound.h"

#include "framework/Sound/CGameSoundMgr.h"

void playMenuSe(i32 soundId)
{
    if (g_gameSoundMgr)
        g_gameSoundMgr->playSe(soundId, 255);
}
