#include "world/Map/EnemiesByMapData.h"

#include "framework/Sound/CGameSoundMgr.h"
#include "world/Character/CCharacter.h"
#include "world/CharacterMgr/ScriptedPut.h"
#include "world/Map/CMap.h"
#include "world/Map/MapObjectRecord.h"
#include "world/Map/MapPlacementRules.h"

#include <cmath>

namespace {

constexpr i32 kEnemyKind = 1;
// Sound ids that name no loop: the area data writes -1, scripts' rule says 0.
constexpr i32 kNoLoopSound = 0;
constexpr i32 kNoLoopSoundInData = -1;
constexpr i32 kInverseSquare = 2;

// trunc(sqrt(volume) x 8) pixels, the root in single precision. A negative
// volume has no root: the loop is heard nowhere.
i32 audibleRange(i32 volume)
{
    if (volume <= 0)
        return 0;
    return i32(std::sqrt(f32(volume)) * 8.0);
}

} // namespace

i32 putEnemyFromRecord(const MapObjectRecord& record)
{
    const auto c = putScriptedCharacter(VW_CHARACTER_TYPE_ENEMY, record.resourceId(), HeartbeatRule::Positive);
    if (!c)
        return -1;
    const f32 x = f32(record.x()), y = f32(record.y());
    c->setPosition(x, y, 0.0f);
    c->setAnimation(record.animation(), false);
    c->setDirection(record.direction());
    // The count is the record's own word: only the eight points stored are read.
    for (u32 i = 0; i < mapplacement::moveAboutCount(record); ++i) {
        const MapPoint3 p = record.moveAboutPoint(i);
        c->moveAboutPoints.push_back({p.x, p.y, 0.0f});
    }
    const i32 sound = record.loopSeId();
    if (sound != kNoLoopSound && sound != kNoLoopSoundInData && g_gameSoundMgr) {
        // The handle is not kept: nothing stops this loop but the sound manager.
        const i32 volume = record.seRange();
        const f32 at[3] = {x, y, 0.0f};
        g_gameSoundMgr->setLoop3dSeFromPosition(sound, volume, audibleRange(volume), 0, at, kInverseSquare);
    }
    return c->id;
}

void putEnemiesByMapData(const CMap& map)
{
    // Before the sets step the object read may still be landing in the buffer.
    if (map.loadState < kMapReadSprites || map.loadState > kMapRunning || !map.objectRecords)
        return;
    for (u32 i = 0; i < map.header.objectRecordCount; ++i)
        if (map.objectRecords[i].kind() == kEnemyKind)
            putEnemyFromRecord(map.objectRecords[i]);
}
