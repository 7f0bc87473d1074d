// Footstep tasks: a step sounds on the frames of the step animations where a
// foot lands, picked from three sounds of the ground under the character.

#include "world/Character/CCharaMotion.h"

#include "Core/Random/CRandom.h"
#include "framework/ScriptMgr/CScriptMgr.h"
#include "framework/Sound/CGameSoundMgr.h"
#include "world/Character/CCharacter.h"
#include "world/Map/CMap.h"
#include "world/Map/CMapMgr.h"
#include "world/Map/MapTables.h"

#include <cmath>

namespace {

struct StepFrames {
    i32 animations[8];
    f32 first, second;
};

constexpr StepFrames kStepFrames[] = {
    {{3, 6, 7, 201, 209, 503, 506, 603}, 4.0f, 28.0f},
    {{4, 210, 504, 507, 604, -1, -1, -1}, 2.0f, 18.0f},
    {{217, -1, -1, -1, -1, -1, -1, -1}, 2.0f, 70.0f},
};

bool footLands(i32 animation, f32 frame)
{
    for (const StepFrames& s : kStepFrames)
        for (i32 a : s.animations)
            if (a == animation && a != -1)
                return frame == s.first || frame == s.second;
    return false;
}

struct AreaSteps {
    const char* file;
    i32 firstSound;
};

// The ground sounds of areas whose surface says nothing.
constexpr AreaSteps kAreaSteps[] = {
    {"town.vlwk", 800},
    {"oldtown.vlwk", 800},
    {"ruins.vlwk", 842},
    {"home.vlwk", 842},
    {"library.vlwk", 842},
    {"cave.vlwk", 812},
    {"train.vlwk", 869},
    {"sewer.vlwk", 854},
};

constexpr i32 kFirstSurfaceSound = 797;
constexpr i32 kNoSound = -1;

i32 areaSound(i32 pick)
{
    const i32 mapId = g_mapMgr ? g_mapMgr->mapId : -1;
    for (const AreaSteps& area : kAreaSteps) {
        // 0 is the table's answer for no such map.
        const i32 id = findMapIdByFile(area.file);
        if (id != 0 && id == mapId)
            return area.firstSound + pick;
    }
    return kNoSound;
}

} // namespace

void CCharaMotion::stepFootsteps(CCharacter& c)
{
    const f32 frame = c.pixie ? std::trunc(c.pixie->frame) : 0.0f;
    if (!footLands(c.animation, frame))
        return;
    footstepPick = i32((u64(g_random.random()) * 3u) >> 32);
    const std::shared_ptr<CMap> map = g_scriptMgr ? g_scriptMgr->getCurrentMap().lock() : nullptr;
    if (!map)
        return;
    const i32 surface = map->getSurfaceType(c.x, c.y);
    // Surface numbers come from the area file: kept in 32 bits, never overflowed.
    const i32 sound = surface != 0 ? i32(u32(i64(kFirstSurfaceSound) + 3 * i64(surface) + footstepPick))
                                   : areaSound(footstepPick);
    if (sound != kNoSound && g_gameSoundMgr)
        g_gameSoundMgr->playSe(sound, footstepVolume);
}
