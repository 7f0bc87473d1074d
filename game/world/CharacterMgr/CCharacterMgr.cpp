/*
 * Keeps the characters in one map per kind and handles their creation, lookup and removal.
 * Creation numbers each kind upwards, lookups scan in id order, and removal stops a character's
 * script before its map entry goes. That last bit of script can change the registry itself, so the
 * removals look entries up again or walk by key. The constructor hooks the manager into the sound,
 * player-variant and light-cone services, and the destructor lets the characters go before it
 * unhooks them. The main player is only watched through a weak reference, so each use has to lock
 * it first.
 */
#include "world/CharacterMgr/CCharacterMgr.h"

#include "framework/Data/CCharacterDataBase.h"
#include "framework/Data/CDiscoverDataBase.h"
#include "framework/Data/CHoldDataBase.h"
#include "framework/Data/CPlayerDataBase.h"
#include "framework/GameData/SaveBlocks.h"
#include "framework/ResourceFiles/CCharaAnimFile.h"
#include "framework/ScriptMgr/CScriptMgr.h"
#include "framework/Sound/CGameSoundMgr.h"
#include "framework/Sound/SoundCharacter.h"
#include "Pixie/PixieMgr.h"
#include "Pixie/PixieNameKey.h"
#include "Pixie/PixieSystem.h"
#include "framework/Screen/LightConeParams.h"
#include "world/Light/LightCone.h"
#include "world/Services/CWorldAdapter.h"

CCharacterMgr* g_charMgr = nullptr;

namespace {

constexpr i32 kHeartbeatFadeFrames = 15;
constexpr i32 kItemLimit = 10;

bool soundPosition(const CCharacter& character, f32* x, f32* y, f32* z)
{
    *x = character.x;
    *y = character.y;
    *z = character.z;
    return true;
}

// Reads through the global rather than a captured manager, since the hook is a plain function
// pointer; the answer is 0 while g_charMgr is null.
i32 currentPlayerGroup() { return g_charMgr ? g_charMgr->playerGroup : 0; }

// Height is left out. Callers compare the result with the squared radius, which spares the square
// root.
f32 squaredDistance(const CCharacter& c, const RoutePoint& p)
{
    const f32 dx = c.x - p.x;
    const f32 dy = c.y - p.y;
    return dx * dx + dy * dy;
}

// Gives back one reference and forgets the pointer; nothing is deleted here, and a table that was
// not loaded is skipped.
template <class Table>
void releaseTable(Table*& table)
{
    if (table)
        table->refs -= 1;
    table = nullptr;
}

} // namespace

CCharacterMgr::CCharacterMgr()
{
    CWorldAdapter::instance().attach(this);
    setCharacterPositionHook(&soundPosition);
    g_playerVariantSource = &currentPlayerGroup;
    g_buildLightCone = &buildLightCone;
}

CCharacterMgr::~CCharacterMgr()
{
    // A carried character and a reaction target are held by the character
    // that names them; a character holding itself (or a pair holding each
    // other) would otherwise outlive the registry with its script.
    for (CharacterMap& map : characters)
        for (auto& entry : map)
            if (entry.second)
                dropHeldCharacters(*entry.second);
    // Members are destroyed only after this body, so the maps are emptied by hand while the tables
    // and hooks below are still in place.
    for (CharacterMap& map : characters)
        map.clear();
    interactionIcon.reset();
    overlayBase.reset();
    for (RefPtr<PixieInstance>& pulse : overlayPulses)
        pulse.reset();
    exhaustionIcon.reset();
    pulseRings.clear();
    sensedMarkers.clear();
    // The map holds plain pointers: clearing it forgets the lights without deleting them.
    lights.clear();
    filterTexture.reset();
    releaseTable(characterDB);
    releaseTable(discoverDB);
    releaseTable(playerDB);
    releaseTable(holdDB);
    // Compared first so that a source installed by someone else in the meantime stays.
    if (g_playerVariantSource == &currentPlayerGroup)
        g_playerVariantSource = nullptr;
    if (g_buildLightCone == &buildLightCone)
        g_buildLightCone = nullptr;
    setCharacterPositionHook(nullptr);
    CWorldAdapter::instance().detach(this);
}

i32 CCharacterMgr::create(CharacterType type)
{
    if (!validType(type))
        return -1;
    // The limit is soft: the new item is made in any case, and when only salt, dolls and fireflies
    // lie about, nothing is marked.
    if (type == VW_CHARACTER_TYPE_ITEM && characters[type].size() >= size_t(kItemLimit)) {
        // Too many items lie about: the oldest ordinary one goes next frame.
        for (const auto& entry : characters[type]) {
            const i32 number = entry.second->resourceId;
            if (number != kItemSalt && number != kItemDoll && number != kItemFirefly) {
                entry.second->deleteCountdown = 1;
                break;
            }
        }
    }
    // Ids start at 0 for each kind and are not handed back on removal, so id order is creation
    // order. The item limit above relies on that to find the oldest.
    const i32 id = nextId[type]++;
    auto character = std::make_shared<CCharacter>(type, id);
    character->drawLayer = drawLayer;
    character->state = CHARACTER_STATE_INIT;
    characters[type][id] = std::move(character);
    return id;
}

bool CCharacterMgr::existsResourceId(CharacterType type, i32 number) const
{
    if (!validType(type))
        return false;
    for (const auto& entry : characters[type])
        if (entry.second->resourceId == number)
            return true;
    return false;
}

CCharacterMgr::CharacterRef CCharacterMgr::get(CharacterType type, i32 id) const
{
    if (!validType(type))
        return nullptr;
    auto it = characters[type].find(id);
    return it == characters[type].end() ? nullptr : it->second;
}

void CCharacterMgr::stopForRemoval(const CharacterRef& character)
{
    if (g_scriptMgr)
        g_scriptMgr->pushCurrentObject(character);
    // The script's last code may erase the map entry, so the caller's reference must keep the
    // character alive until this function returns.
    character->stopScript();
    if (g_scriptMgr)
        g_scriptMgr->popCurrentObject();
    dropHeldCharacters(*character);
}

void CCharacterMgr::dropHeldCharacters(CCharacter& character)
{
    character.lifted.reset();
    character.reactionTarget.reset();
}

void CCharacterMgr::remove(CharacterType type, i32 id)
{
    // Held by value for the whole removal. A character with deleteCancel set stays, script and
    // all; removeAll does not ask for it.
    const CharacterRef character = get(type, id);
    if (!character || character->deleteCancel)
        return;
    stopForRemoval(character);
    // The script's last code may have removed it already, or more.
    CharacterMap& map = characters[type];
    // Looked up afresh because an iterator from before the script stopped could be stale. The
    // pointer is compared too, so a different character under the same id is not erased.
    auto it = map.find(id);
    if (it != map.end() && it->second == character)
        map.erase(it);
}

void CCharacterMgr::removeKind(CharacterType type)
{
    if (!validType(type))
        return;
    walk(type, [&](const CharacterRef& character) { remove(type, character->id); });
}

void CCharacterMgr::removeAll()
{
    for (i32 type = 0; type < kTypeCount; ++type) {
        // All scripts of the kind stop before its map is cleared, so their last code can still
        // find the others of that kind.
        walk(type, [&](const CharacterRef& character) { stopForRemoval(character); });
        characters[size_t(type)].clear();
    }
    resetHeartbeat();
    lights.clear();
}

void CCharacterMgr::deleteGarbageBags()
{
    // Only the countdown is set, so the map does not change under the loop.
    for (const auto& entry : characters[VW_CHARACTER_TYPE_ITEM])
        if (entry.second->resourceId == kItemGarbageBag)
            entry.second->deleteCountdown = 1;
}

// Answers the lowest matching id, not the nearest character. The radius itself is outside: with
// radius 50, a character 30 across and 40 down gives 2500 < 2500 and is passed over.
template <class Fn>
i32 CCharacterMgr::searchFirst(CharacterType type, const RoutePoint& point, f32 radius, Fn&& match) const
{
    if (!validType(type))
        return 0;
    for (const auto& entry : characters[type])
        if (match(*entry.second) && squaredDistance(*entry.second, point) < radius * radius)
            return entry.first;
    return 0;
}

// Returns the character instead of its id, so salt with id 0 can be told from no salt.
CCharacterMgr::CharacterRef CCharacterMgr::findSaltNear(const RoutePoint& point, f32 radius) const
{
    for (const auto& entry : characters[VW_CHARACTER_TYPE_ITEM])
        if (entry.second->resourceId == kItemSalt && squaredDistance(*entry.second, point) < radius * radius)
            return entry.second;
    return nullptr;
}

i32 CCharacterMgr::searchByPosition(CharacterType type, i32 number, const RoutePoint& point, f32 radius) const
{
    return searchFirst(type, point, radius, [&](const CCharacter& c) { return c.resourceId == number; });
}

i32 CCharacterMgr::searchByPositionAndDirect(CharacterType type, i32 number, const RoutePoint& point, f32 radius,
    i32 direction) const
{
    return searchFirst(type, point, radius,
        [&](const CCharacter& c) { return c.resourceId == number && c.direction == direction; });
}

void CCharacterMgr::setMainPlayer(i32 id, const CharacterRef& player)
{
    mainPlayerId = id;
    mainPlayer = player;
}

i32 CCharacterMgr::putItem(i32 itemNo, i32 itemNum, f32 x, f32 y)
{
    // The kind is a valid one, so create cannot answer -1 and get finds the entry just made; hence
    // no null check.
    const i32 id = create(VW_CHARACTER_TYPE_ITEMICON);
    const CharacterRef item = get(VW_CHARACTER_TYPE_ITEMICON, id);
    item->setResourceId(kPutItemIcon);
    item->runScript();
    item->itemNo = itemNo;
    item->itemNum = itemNum;
    item->setPosition(x, y, 0.0f);
    return id;
}

void CCharacterMgr::resetHeartbeat()
{
    heartBeatLevel = -1;
    heartBeatDirection = -1;
    heartBeatFrame = -1;
    beatScale = -1.0f;
    beatAlpha = 0.0f;
    // The handle is forgotten even without a sound manager, so a second reset does not fade the
    // same sound again. Rings and markers already made are left in their lists.
    if (heartBeatSe != -1) {
        if (g_gameSoundMgr)
            g_gameSoundMgr->fadeOutLoopSe(heartBeatSe, kHeartbeatFadeFrames);
        heartBeatSe = -1;
    }
}

bool CCharacterMgr::isPlayerLifting() const
{
    const CharacterRef player = mainPlayer.lock();
    return player && player->getLifted();
}

void CCharacterMgr::clearPlayerAutoDirection()
{
    if (const CharacterRef player = mainPlayer.lock())
        player->autoDirection = 0;
}

void CCharacterMgr::clearPlayerBooting()
{
    if (const CharacterRef player = mainPlayer.lock())
        player->booting = 0;
}
