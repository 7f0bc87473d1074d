// The placement lists' four passes: object records, placement sets, item
// records and the sets' item records are placed when they come into the
// window around the camera and taken away when they leave it; the empty
// window takes everything away.
#include "world/Map/CMap.h"

#include "Core/Random/CRandom.h"
#include "framework/ScriptMgr/CScriptDemo.h"
#include "framework/ScriptMgr/CScriptMgr.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Map/MapObjectRecord.h"
#include "world/Map/MapPlacementRules.h"
#include "world/Map/MapPlacementWindow.h"
#include "world/Map/MapPlacementSet.h"

void (*g_mapPlacementPassObserver)(i32 pass, i32 x, i32 y, i32 w, i32 h) = nullptr;

using namespace mapplacement;

namespace {

void observe(i32 pass, i32 x, i32 y, i32 w, i32 h)
{
    if (g_mapPlacementPassObserver)
        g_mapPlacementPassObserver(pass, x, y, w, h);
}

CCharacterMgr::CharacterRef registered(i32 type, i32 id)
{
    return g_charMgr ? g_charMgr->get(CharacterType(type), id) : nullptr;
}

void removeCharacter(i32 type, i32 id)
{
    if (g_charMgr && registered(type, id))
        g_charMgr->remove(CharacterType(type), id);
}

// A linked character that still stands in the window keeps its owner placed.
bool linkKeeps(const MapObjectRecord& record, const CCharacter& owner, const Window& window,
    const CMap& map)
{
    for (u32 s = 0; s < MapObjectRecord::kLinkCount; ++s) {
        if (!map.objectLink(record.link(s)))
            continue;
        const CharacterKey key = owner.linkedCharacters[s];
        if (key.type == -1 || key.id == -1)
            continue;
        if (const auto linked = registered(key.type, key.id); linked && window.contains(linked->x, linked->y))
            return true;
    }
    return false;
}

void removeLinked(const MapObjectRecord& record, const CCharacter& owner, const CMap& map)
{
    for (u32 s = 0; s < MapObjectRecord::kLinkCount; ++s)
        if (map.objectLink(record.link(s)))
            removeCharacter(owner.linkedCharacters[s].type, owner.linkedCharacters[s].id);
}

} // namespace

const MapObjectRecord* CMap::objectLink(i32 link) const
{
    // A link outside the object records counts as none.
    if (!objectRecords || link < 0 || u32(link) >= header.objectRecordCount)
        return nullptr;
    return &objectRecords[link];
}

MapObjectRecord* CMap::objectLink(i32 link)
{
    return const_cast<MapObjectRecord*>(static_cast<const CMap*>(this)->objectLink(link));
}

MapSetSlots& CMap::slotsOf(const MapPlacementSet* set)
{
    const size_t i = size_t(set - placementSets);
    if (m_setSlots.size() <= i)
        m_setSlots.resize(i + 1);
    return m_setSlots[i];
}

void CMap::demoDetach(const MapObjectRecord* record)
{
    if (!g_scriptMgr)
        return;
    for (const auto& demo : g_scriptMgr->demoList) {
        if (!demo)
            continue;
        for (u32 s = 0; s < CScriptDemo::kRecordSlots; ++s)
            if (demo->records[s] == record) {
                demo->characters.erase(i32(s));
                break;
            }
    }
}

void CMap::demoAttach(const MapObjectRecord* record, const CCharacterMgr::CharacterRef& character)
{
    if (!g_scriptMgr || !character)
        return;
    for (const auto& demo : g_scriptMgr->demoList) {
        if (!demo)
            continue;
        for (u32 s = 0; s < CScriptDemo::kRecordSlots; ++s)
            if (demo->records[s] == record) {
                demo->addCharacterId(i32(s), character);
                if (demo->targetKey == i32(s))
                    setTriggerTarget(demo->getEvent(), character);
                break;
            }
    }
}

void CMap::takeAwayObjects(std::list<MapUsedPlacement>& used, std::list<MapPlacement>& unused,
    const Window& window, bool items)
{
    for (auto it = used.begin(); it != used.end();) {
        const MapObjectRecord& record = *it->record;
        // Item records are placed as item icons; their group and links mean nothing.
        const i32 type = items ? VW_CHARACTER_TYPE_ITEMICON : record.kind();
        const auto character = registered(type, it->characterId);
        bool stays = false;
        if (!character) {
            stays = !window.empty;
        } else if (!window.empty) {
            stays = character->scrollDeleteCancel || window.contains(character->x, character->y)
                    || (!items && linkKeeps(record, *character, window, *this));
        }
        if (stays) {
            ++it;
            continue;
        }
        if (character) {
            // A demo lets go of its actor only when the actor really goes.
            if (!items && record.group() == kDemoActorGroup)
                demoDetach(it->record);
            if (!items)
                removeLinked(record, *character, *this);
            removeCharacter(type, it->characterId);
        }
        unused.push_back({it->index, it->record});
        it = used.erase(it);
    }
}

void CMap::updateObjectPlacements(i32 x, i32 y, i32 w, i32 h)
{
    observe(0, x, y, w, h);
    if (loadState != kMapRunning)
        return;
    const Window window(x, y, w, h);
    takeAwayObjects(usedObjects, unusedObjects, window, false);
    if (window.empty)
        return;
    for (auto it = unusedObjects.begin(); it != unusedObjects.end();) {
        MapObjectRecord* record = it->record;
        const i32 group = record->group();
        if (!requiredFlagsPass(*record, true) || !blockingFlagsPass(*record)
            || !window.contains(record->x(), record->y()) || (group != 0 && group != kDemoActorGroup)
            || record->resourceId() == kNeverPlacedResource) {
            ++it;
            continue;
        }
        const i32 id = spawnFromRecord(record);
        const auto character = registered(record->kind(), id);
        if (group == kDemoActorGroup)
            demoAttach(record, character);
        usedObjects.push_back({id, it->index, record});
        it = unusedObjects.erase(it);
        if (!character)
            continue;
        // Linked records are placed with their owner, wherever they lie and
        // whatever list they are in.
        for (u32 s = 0; s < MapObjectRecord::kLinkCount; ++s) {
            const MapObjectRecord* linked = objectLink(record->link(s));
            if (!linked || !requiredFlagsPass(*linked, true) || !blockingFlagsPass(*linked))
                continue;
            const i32 lid = spawnFromRecord(linked);
            character->linkedCharacters[s] = {linked->kind(), lid};
            if (linked->group() == kDemoActorGroup)
                demoAttach(linked, registered(linked->kind(), lid));
        }
    }
}

void CMap::takeAwaySets(std::list<MapPlacementSet*>& used, std::list<MapPlacementSet*>& unused,
    const Window& window, bool items)
{
    for (auto it = used.begin(); it != used.end();) {
        MapPlacementSet& set = **it;
        MapSetSlots& slots = slotsOf(&set);
        const u32 count = items ? slots.items : slots.objects;
        // The object pass fills the slots from 0 up, the item pass from 7 down.
        auto slotAt = [&](u32 i) { return items ? MapPlacementSet::kSlotCount - 1 - i : i; };
        bool stays = set.chosenVariant() == -1;
        if (!stays && !window.empty) {
            stays = window.meets(set.left(), set.top(), set.right(), set.bottom());
            for (u32 i = 0; !stays && i < count; ++i) {
                const u32 k = slotAt(i);
                if (set.placedId(k) == -1)
                    continue;
                const auto c = registered(set.placedType(k), set.placedId(k));
                stays = c && (c->scrollDeleteCancel == 1 || window.contains(c->x, c->y));
            }
        }
        if (stays) {
            ++it;
            continue;
        }
        for (u32 i = 0; i < count; ++i) {
            const u32 k = slotAt(i);
            removeCharacter(set.placedType(k), set.placedId(k));
            set.setPlacedId(k, -1);
            set.setPlacedType(k, -1);
        }
        (items ? slots.items : slots.objects) = 0;
        unused.push_back(&set);
        it = used.erase(it);
    }
}

template <class Fill>
void CMap::placeSets(std::list<MapPlacementSet*>& unused, std::list<MapPlacementSet*>& used,
    const mapplacement::Window& window, Fill&& fill)
{
    // Every set whose rectangle meets the window is placed as a whole and
    // moves on, also when nothing of it could be placed.
    for (auto it = unused.begin(); it != unused.end();) {
        MapPlacementSet& set = **it;
        const i32 chosen = set.chosenVariant();
        if (chosen == -1 || !window.meets(set.left(), set.top(), set.right(), set.bottom())) {
            ++it;
            continue;
        }
        fill(set, u32(chosen), slotsOf(&set));
        used.push_back(&set);
        it = unused.erase(it);
    }
}

void CMap::updatePlacementSets(i32 x, i32 y, i32 w, i32 h)
{
    observe(1, x, y, w, h);
    if (loadState != kMapRunning)
        return;
    const Window window(x, y, w, h);
    takeAwaySets(usedSets, unusedSets, window, false);
    if (window.empty)
        return;
    placeSets(unusedSets, usedSets, window, [&](MapPlacementSet& set, u32 chosen, MapSetSlots& slots) {
        // The set-item pass may hold the top slots; placing stops below them.
        const u32 room = MapPlacementSet::kSlotCount - slots.items;
        u32 k = 0;
        auto fill = [&](const MapObjectRecord* record) {
            const i32 id = spawnFromRecord(record);
            set.setPlacedType(k, record->kind());
            set.setPlacedId(k, id);
            ++k;
            return id;
        };
        const u32 records = variantRecords(set, chosen);
        for (u32 r = 0; r < records && k < room; ++r) {
            const MapObjectRecord* record = set.variantRecord(chosen, r);
            if (record->group() != 0 || record->kind() == VW_CHARACTER_TYPE_ITEM
                || !requiredFlagsPass(*record, false) || !blockingFlagsPass(*record))
                continue;
            const i32 id = fill(record);
            const auto owner = registered(record->kind(), id);
            for (u32 s = 0; s < MapObjectRecord::kLinkCount && k < room; ++s) {
                const i32 link = record->link(s);
                // Links name the variant's own eight records.
                if (link < 0 || u32(link) >= MapPlacementSet::kRecordsPerVariant)
                    continue;
                const MapObjectRecord* linked = set.variantRecord(chosen, u32(link));
                if (!requiredFlagsPass(*linked, true) || !blockingFlagsPass(*linked))
                    continue;
                const i32 lid = fill(linked);
                if (owner)
                    owner->linkedCharacters[s] = {linked->kind(), lid};
            }
        }
        slots.objects = u8(k);
    });
}

void CMap::updateItemPlacements(i32 x, i32 y, i32 w, i32 h)
{
    observe(2, x, y, w, h);
    if (loadState != kMapRunning)
        return;
    const Window window(x, y, w, h);
    takeAwayObjects(usedItems, unusedItems, window, true);
    if (window.empty || itemsHeldBack())
        return;
    for (auto it = unusedItems.begin(); it != unusedItems.end();) {
        MapObjectRecord* record = it->record;
        if (!itemRulesPass(*record) || !window.contains(record->x(), record->y())) {
            ++it;
            continue;
        }
        const i32 id = putItemOf(*record);
        usedItems.push_back({id, it->index, record});
        it = unusedItems.erase(it);
    }
}

void CMap::updateSetItems(i32 x, i32 y, i32 w, i32 h)
{
    observe(3, x, y, w, h);
    if (loadState != kMapRunning)
        return;
    const Window window(x, y, w, h);
    takeAwaySets(usedSetItems, unusedSetItems, window, true);
    if (window.empty)
        return;
    placeSets(unusedSetItems, usedSetItems, window, [&](MapPlacementSet& set, u32 chosen, MapSetSlots& slots) {
        const u32 room = MapPlacementSet::kSlotCount - slots.objects;
        u32 filled = 0;
        const u32 records = variantRecords(set, chosen);
        for (u32 r = 0; r < records && filled < room; ++r) {
            const MapObjectRecord* record = set.variantRecord(chosen, r);
            if (record->kind() != VW_CHARACTER_TYPE_ITEM || !itemRulesPass(*record))
                continue;
            const u32 k = MapPlacementSet::kSlotCount - 1 - filled;
            set.setPlacedType(k, VW_CHARACTER_TYPE_ITEMICON);
            set.setPlacedId(k, putItemOf(*record));
            ++filled;
        }
        slots.items = u8(filled);
    });
}

i32 CMap::putItemOf(const MapObjectRecord& record)
{
    if (!g_charMgr)
        return -1;
    const i32 id = g_charMgr->putItem(record.resourceId(), 1, f32(record.x()), f32(record.y()));
    if (const auto icon = registered(VW_CHARACTER_TYPE_ITEMICON, id))
        for (u32 v = 0; v < MapObjectRecord::kVariableCount; ++v)
            if (record.variable(v) >= 0)
                icon->setVariable(i32(v), record.variable(v));
    return id;
}

void CMap::chooseRandomVariants()
{
    for (u32 i = 0; placementSets && i < header.placementSetCount; ++i) {
        MapPlacementSet& set = placementSets[i];
        const u32 p = (g_random.random() / 42949672u) % 100u;
        const u32 count = variantCount(set);
        i32 chosen = -1;
        if (count <= 1) {
            if (i64(p) < set.variantWeight(0))
                chosen = 0;
        } else {
            i64 left = p;
            for (u32 v = 0; v < count; ++v) {
                if (left < set.variantWeight(v)) {
                    chosen = i32(v);
                    break;
                }
                left -= set.variantWeight(v);
            }
        }
        set.setChosenVariant(chosen);
    }
}
