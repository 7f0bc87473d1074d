// The character manager's per-frame passes: removal, far item icons, the
// sense passes, the character updates and the script passes.

#include "world/CharacterMgr/CCharacterMgr.h"

#include "framework/Resource/CResourceMgr.h"
#include "framework/Script/CScriptHost.h"
#include "world/CharacterMgr/ScriptPlayState.h"
#include "world/Map/CMapHolder.h"
#include "world/Map/Minimap.h"

#include <vector>

namespace {

constexpr f32 kItemIconRange = 1024.0f;

// Script passes take the kinds in these orders.
constexpr i32 kScriptOrder[] = {VW_CHARACTER_TYPE_PLAYER, VW_CHARACTER_TYPE_GIMMICK, VW_CHARACTER_TYPE_ITEMICON,
    VW_CHARACTER_TYPE_ENEMY, VW_CHARACTER_TYPE_ITEM, VW_CHARACTER_TYPE_DEMO, VW_CHARACTER_TYPE_EFFECT,
    VW_CHARACTER_TYPE_EVENT};
constexpr i32 kInitScriptOrder[] = {VW_CHARACTER_TYPE_PLAYER, VW_CHARACTER_TYPE_ENEMY, VW_CHARACTER_TYPE_ITEM,
    VW_CHARACTER_TYPE_GIMMICK, VW_CHARACTER_TYPE_ITEMICON, VW_CHARACTER_TYPE_DEMO, VW_CHARACTER_TYPE_EFFECT,
    VW_CHARACTER_TYPE_EVENT};

bool isPutItemIcon(const CCharacter& c)
{
    return c.type == VW_CHARACTER_TYPE_ITEMICON && c.resourceId == CCharacterMgr::kPutItemIcon;
}

} // namespace

void CCharacterMgr::setDrawLayer(CDrawContext* context)
{
    drawLayer = context;
    for (CharacterMap& map : characters)
        for (auto& entry : map)
            entry.second->drawLayer = context;
}

void CCharacterMgr::update()
{
    for (i32 type = 0; type < kTypeCount; ++type) {
        std::vector<i32> due;
        for (const auto& entry : characters[size_t(type)])
            if (entry.second->deleteCountdown == 0)
                due.push_back(entry.first);
        for (i32 id : due)
            remove(CharacterType(type), id);
    }

    if (const CharacterRef player = mainPlayer.lock()) {
        const f32 px = player->x;
        const f32 py = player->y;
        for (auto& entry : characters[VW_CHARACTER_TYPE_ITEMICON]) {
            CCharacter& icon = *entry.second;
            if (!isPutItemIcon(icon) || icon.state != VW_CHARACTER_STATE_ACTIVE || !icon.pixie)
                continue;
            const bool inside = px - kItemIconRange <= icon.x && icon.x <= px + kItemIconRange &&
                                py - kItemIconRange <= icon.y && icon.y <= py + kItemIconRange;
            icon.hiddenByDistance = inside ? 0 : 1;
        }
    }

    updateInteractionTarget();
    updateEnemySight();
    updateItemReactions();
    updateInteractionIcon();
    updateOverlays();

    const bool home = g_mapHolder && g_mapHolder->homeFlag;
    if (!home && !demoRunning() && !occupationHeld())
        if (const CharacterRef player = mainPlayer.lock())
            markMinimapCellVisited(player->x, player->y);
}

void CCharacterMgr::updateAll()
{
    for (i32 type = 0; type < kTypeCount; ++type)
        walk(type, [&](const CharacterRef& c) {
            c->scrollX = cameraValues[0];
            c->scrollY = cameraValues[1];
            c->scrollZ = 0.0f;
            c->cameraOffsetX = cameraValues[2];
            c->cameraOffsetY = cameraValues[3];
            c->shakeX = cameraValues[4];
            c->shakeY = cameraValues[5];
            c->update();
        });
}

void CCharacterMgr::runCharacterScript(const CharacterRef& character)
{
    if (g_scriptMgr)
        g_scriptMgr->resetCurrentObject(character);
    const std::shared_ptr<ScriptContext> context = character->script;
    if (!context || !g_scriptHost)
        return;
    g_scriptHost->resume(context);
    // Only the coroutine that ended starts the next: one replaced or let go
    // meanwhile (the script changed its own number or removed itself) does not.
    if (character->script == context && context->state() == ScriptContext::kFinished)
        character->runScript();
}

void CCharacterMgr::runScripts()
{
    // Scripts start and end demos and occupations as the pass goes: each
    // character is judged by the state it meets.
    for (i32 type : kScriptOrder)
        walk(type, [&](const CharacterRef& c) {
            if (c->state >= VW_CHARACTER_STATE_ACTIVE) {
                if (demoRunning()) {
                    if (!c->demoActivation)
                        return;
                } else if (occupationHeld() && !c->booted && c != g_scriptMgr->getOccupation().lock()) {
                    return;
                }
            }
            if (isPutItemIcon(*c) && c->pixie && c->hiddenByDistance)
                return;
            runCharacterScript(c);
        });
}

void CCharacterMgr::runInitScripts()
{
    for (i32 walks = 0; walks < initScriptWalkLimit; ++walks) {
        bool metInitial = false;
        for (i32 type : kInitScriptOrder)
            walk(type, [&](const CharacterRef& c) {
                if (c->state >= VW_CHARACTER_STATE_ACTIVE)
                    return;
                // Its coroutine is running right now (it called for this
                // pass itself): it cannot move on before this pass returns.
                if (c->script && c->script->isResuming())
                    return;
                metInitial = true;
                runCharacterScript(c);
            });
        if (!metInitial)
            return;
        if (g_resourceMgr)
            g_resourceMgr->updateCompressed();
    }
}
