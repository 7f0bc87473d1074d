#pragma once
// Where the rest of the program finds the current area map (owned by the
// in-game scene, held here weakly), the map being taken apart after the game
// left for the title, the restart point and two script flags.

#include "Core/Types.h"
#include "world/Map/MapReleaseState.h"

#include <memory>

class CMap;

class CMapHolder {
public:
    static constexpr u32 kMapNameSize = 32;

    // Registers the holder with the framework's view of the world.
    CMapHolder();
    ~CMapHolder();
    CMapHolder(const CMapHolder&) = delete;
    CMapHolder& operator=(const CMapHolder&) = delete;

    // May be empty or expired: lock it for one operation.
    std::weak_ptr<CMap> getMap() const { return currentMap; }

    // The restart point on the current map; (0, 0) stores no position.
    void setRestartPoint(i32 direction, f32 x, f32 y);
    // Takes the current map over to take it apart (the game leaves for the title).
    void beginReload();
    // One step of taking the released map apart; once per frame.
    void updateReload();
    // The running current map back in its freshly placed state: 1, else 0.
    i32 replaceMap();

    std::weak_ptr<CMap> currentMap;
    std::shared_ptr<CMap> releasingMap;
    i32 releaseState = kMapReleaseIdle;
    f32 restartX = 0.0f;
    f32 restartY = 0.0f;
    char restartMapName[kMapNameSize] = {};
    i32 restartEnvironmentalSe = -1;
    i32 restartDirection = -1;
    u8 useReturnHome = 0;
    u8 homeFlag = 0;
    u8 restartPointSet = 0;
    // What restartPointSet held before its last change; only written.
    u8 restartPointSetBefore = 0;
};

extern CMapHolder* g_mapHolder;
