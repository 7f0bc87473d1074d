#pragma once
// What the pause menu's sources share: its file and object, its area and
// flag numbers, and small readers of the game state.

#include "Core/Types.h"
#include "framework/Data/Language.h"
#include "framework/GameData/CGameData.h"
#include "framework/GameData/SaveBlocks.h"
#include "world/Map/CMapMgr.h"

namespace pausemenu {

constexpr i32 kAnimFile = 6010;
constexpr const char* kObject = "6010";
// The one area with a minimap of its own.
constexpr i32 kOldTownArea = 1006;
// The diary can be read from this flag on.
constexpr i32 kDiaryFlag = 10500;
// Shows the whole explored minimap.
constexpr i32 kWholeMapFlag = 23272;
// The menu items' animations: items, diary, options.
constexpr i32 kItemBases[3] = {1210, 1220, 1230};

inline bool english() { return g_language == 0; }

// Flags past the saved range read as not set.
inline bool flagSet(i32 n)
{
    return n <= 44999 && g_gameData && g_gameData->flags && g_gameData->flags->get(n) != 0;
}

inline i32 areaId() { return g_mapMgr ? g_mapMgr->mapId : -1; }

// Ends an inner screen (term, delete) and forgets it.
template <typename Screen>
void endInner(Screen*& screen)
{
    if (!screen)
        return;
    Screen* s = screen;
    screen = nullptr;
    s->term();
    delete s;
}

} // namespace pausemenu
