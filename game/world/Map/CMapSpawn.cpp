// Characters made from placement records, and the one script operation that
// takes a placed character away and returns its record to the unused list.
#include "world/Map/CMap.h"

#include "framework/Sound/CGameSoundMgr.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Map/MapBytes.h"
#include "world/Map/MapObjectRecord.h"
#include "world/Map/MapPlacementRules.h"

#include <cmath>

using namespace mapplacement;

namespace {

// The character table's word that says the character makes the heart beat.
constexpr u32 kHeartBeatWord = 0x34;

} // namespace

i32 CMap::spawnFromRecord(const MapObjectRecord* record)
{
    if (!record || !g_charMgr)
        return -1;
    const CharacterType type = CharacterType(record->kind());
    const i32 id = g_charMgr->create(type);
    const auto c = g_charMgr->get(type, id);
    if (!c)
        return id;
    c->setResourceId(record->resourceId());
    c->runScript();
    if (const u8* row = g_charMgr->findCharacterRecord(record->resourceId()))
        c->heartBeatFlag = mapbytes::i32At(row, kHeartBeatWord) > 0;
    const f32 x = f32(record->x()), y = f32(record->y());
    c->setPosition(x, y, 0.0f);
    c->setAnimation(record->animation(), false);
    c->setDirection(record->direction());
    for (u32 i = 0; i < moveAboutCount(*record); ++i) {
        const MapPoint3 p = record->moveAboutPoint(i);
        c->moveAboutPoints.push_back({p.x, p.y, 0.0f});
    }
    if (eventPointCount(*record) > 0)
        putRecordTrigger(*record, *c);
    for (u32 v = 0; v < MapObjectRecord::kVariableCount; ++v)
        if (record->variable(v) != -1)
            c->setVariable(i32(v), record->variable(v));
    if (record->loopSeId() != -1 && g_gameSoundMgr) {
        const i32 r = record->seRange();
        const f32 at[3] = {x, y, 0.0f};
        c->loopSe = r >= 1 ? g_gameSoundMgr->setLoop3dSeFromPosition(record->loopSeId(), r,
                                 i32(std::sqrt(f64(r)) * 8.0), 0, at, 2)
                           : g_gameSoundMgr->setLoop3dSeFromPosition(record->loopSeId(), r, r, 0, at, 1);
    }
    return id;
}

void CMap::pushUnusedAndDeleteCharacter(CharacterType type, i32 id)
{
    auto it = usedObjects.begin();
    while (it != usedObjects.end() && !(it->record->kind() == i32(type) && it->characterId == id))
        ++it;
    if (it == usedObjects.end() || !g_charMgr)
        return;
    const auto c = g_charMgr->get(type, id);
    if (!c || c->scrollDeleteCancel)
        return;
    const MapObjectRecord& record = *it->record;
    if (record.group() == kDemoActorGroup)
        demoDetach(it->record);
    // The linked characters go with their owner rather than holding it.
    for (u32 s = 0; s < MapObjectRecord::kLinkCount; ++s) {
        if (!objectLink(record.link(s)))
            continue;
        const CharacterKey key = c->linkedCharacters[s];
        if (const auto linked = g_charMgr->get(CharacterType(key.type), key.id))
            linked->deleteCountdown = 1;
    }
    c->deleteCountdown = 1;
    unusedObjects.push_back({it->index, it->record});
    usedObjects.erase(it);
}
