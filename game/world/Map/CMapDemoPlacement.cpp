// Demo placement: every demo record becomes an event trigger and a demo of
// the script manager, linked to the characters placed for its linked
// records; and the trigger a placed character carries.
#include "world/Map/CMap.h"

#include "framework/ScriptMgr/CScriptDemo.h"
#include "framework/ScriptMgr/CScriptMgr.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Event/CEventMgr.h"
#include "world/Map/MapObjectRecord.h"
#include "world/Map/MapPlacementRules.h"


using namespace mapplacement;

namespace {

// A record's trigger watches the record's own character.
constexpr i32 kTargetSelf = -2;
constexpr i32 kTargetPlayer = -1;
constexpr f32 kCheckPointRadius = 100.0f;
constexpr i32 kFirstCheckPointDemo = 9091;
constexpr i32 kLastCheckPointDemo = 9096;
constexpr u32 kCheckPointFlag = 20193;
constexpr u32 kCheckPointFlagRead = 20198;

std::shared_ptr<CEventDecision> newTrigger()
{
    return g_eventMgr ? g_eventMgr->findEvent(g_eventMgr->putEvent()) : nullptr;
}

void appendRegion(CEventDecision& e, const MapObjectRecord& record)
{
    for (u32 i = 0; i < eventPointCount(record); ++i) {
        const MapPoint3 p = record.eventPoint(i);
        e.region.push_back({p.x, p.y, p.z});
    }
}

std::weak_ptr<CCharacter> mainPlayer()
{
    return g_charMgr ? g_charMgr->getMainPlayer() : std::weak_ptr<CCharacter>();
}

} // namespace

void CMap::setTriggerTarget(const std::weak_ptr<CEventDecision>& trigger,
    const std::shared_ptr<CCharacter>& character)
{
    if (const auto e = trigger.lock())
        e->target = character;
}

void CMap::putRecordTrigger(const MapObjectRecord& record, CCharacter& character)
{
    const auto e = newTrigger();
    if (!e)
        return;
    e->type = kEventRegionTarget;
    e->state = kEventArmed;
    if (record.eventTarget() == kTargetSelf) {
        // The manager holds the character that is being made.
        if (g_charMgr)
            e->target = g_charMgr->get(character.type, character.id);
    } else {
        e->target = mainPlayer();
    }
    appendRegion(*e, record);
    e->repeat = 1;
    character.eventIds[0] = e->id;
}

void CMap::putDemoAllByFile()
{
    if (!g_scriptMgr)
        return;
    for (const MapPlacement& entry : demoPlacements) {
        MapObjectRecord& record = *entry.record;
        if (!blockingFlagsPass(record))
            continue;
        std::weak_ptr<CEventDecision> trigger;
        if (const auto e = newTrigger()) {
            trigger = e;
            const i32 target = record.eventTarget();
            if (record.moveAboutCount() != 0) {
                // A check point the player acts at.
                e->type = kEventCheckPoint;
                e->state = kEventArmed;
                e->voluntary = 1;
                e->target = mainPlayer();
                appendRegion(*e, record);
                const MapPoint3 p = record.moveAboutPoint(0);
                e->checkPosition = {p.x, p.y, p.z};
                e->radius = kCheckPointRadius;
            } else if (target == kTargetPlayer) {
                e->type = kEventRegionTarget;
                e->state = kEventArmed;
                e->target = mainPlayer();
                appendRegion(*e, record);
            } else if (target >= 0 && u32(target) < MapObjectRecord::kLinkCount) {
                // The region is kept always; the character placed for the
                // linked record becomes the target below, or when it is placed.
                e->type = kEventRegionTarget;
                e->state = kEventArmed;
                appendRegion(*e, record);
            }
        }
        const i32 demo = record.resourceId();
        if (demo >= kFirstCheckPointDemo && demo <= kLastCheckPointDemo && record.requiredFlag(0) == kCheckPointFlag)
            record.setRequiredFlag(0, kCheckPointFlagRead);
        if (const auto e = trigger.lock())
            for (u32 i = 0; i < MapObjectRecord::kFlagCount; ++i)
                e->conditionFlags[i] = i32(record.requiredFlag(i));
        const auto d = g_scriptMgr->makeDemo(demo, trigger);
        if (!d)
            continue;
        d->position = {f32(record.x()), f32(record.y()), 0.0f};
        for (u32 v = 0; v < MapObjectRecord::kVariableCount; ++v)
            if (record.variable(v) != -1)
                d->variables[i32(v)] = record.variable(v);
        d->targetKey = record.eventTarget();
        for (u32 s = 0; s < MapObjectRecord::kLinkCount; ++s) {
            // A link outside the object records ends the links as -1 does.
            const MapObjectRecord* linked = objectLink(record.link(s));
            if (!linked)
                break;
            d->records[s] = linked;
            for (const MapUsedPlacement& used : usedObjects) {
                if (used.record != linked || !g_charMgr)
                    continue;
                const auto c = g_charMgr->get(CharacterType(linked->kind()), used.characterId);
                if (!c)
                    continue;
                d->addCharacterId(i32(s), c);
                if (d->targetKey == i32(s))
                    setTriggerTarget(trigger, c);
            }
        }
    }
}
