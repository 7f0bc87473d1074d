#include "world/Character/CCharacter.h"

#include "framework/Data/StringLists.h"
#include "framework/ResourceFiles/CCharaAnimFile.h"
#include "framework/Script/CScriptHost.h"
#include "framework/Sound/CGameSoundMgr.h"
#include "framework/WorldInterface/CEventMgrServices.h"
#include "framework/WorldInterface/WorldServices.h"
#include "world/CharacterMgr/CCharacterMgr.h"

namespace {

constexpr f32 kPlayerHitRadius = 16.0f;

} // namespace

CCharacter::CCharacter(CharacterType kind, i32 number) : type(kind), id(number)
{
    linkedCharacters.fill(CharacterKey{-1, -1});
    if (type == VW_CHARACTER_TYPE_PLAYER) {
        refuseVisible = 1;
        hitRadius = kPlayerHitRadius;
    }
}

// The order matters to what the steps touch: the light leaves the manager's
// registry before it goes, the events before the key that names them, the
// loop sound before the character can no longer be heard. Every singleton may
// already be gone at shut-down.
CCharacter::~CCharacter()
{
    pixie.reset();
    if (ghostLight) {
        if (g_charMgr)
            g_charMgr->deleteLight(ghostLightId);
        ghostLight.reset();
    }
    if (CEventMgrServices* events = g_worldServices.eventMgr)
        for (const auto& entry : eventIds)
            events->eraseEvent(entry.second);
    eventIds.clear();
    variables.clear();
    if (animFile) {
        animFile->refs -= 1;
        animFile = nullptr;
    }
    if (loopSe != -1 && g_gameSoundMgr)
        g_gameSoundMgr->killLoopSe(loopSe);
    strap.reset();
    motions.clear();
    moveAboutPoints.clear();
    reactionItems.clear();
    reactionTarget.reset();
    lifted.reset();
    routePoints.clear();
    positionTrail.clear();
    setVicinityMask(nullptr);
    letGoScript();
}

void CCharacter::setResourceId(i32 no)
{
    if (no == resourceId)
        return;
    stopScript();
    if (animFile && animeId != kPlayerSpriteSet) {
        animFile->refs -= 1;
        animFile = nullptr;
        pixie.reset();
        // The next instance starts with no animation given.
        pixieAnimation = -1;
    }
    state = CHARACTER_STATE_INIT;
    resourceId = no;
}

i32 CCharacter::getEventId(i32 key) const
{
    auto it = eventIds.find(key);
    return it == eventIds.end() ? -1 : it->second;
}

i32 CCharacter::getVariable(i32 key) const
{
    auto it = variables.find(key);
    return it == variables.end() ? -1 : it->second;
}

const char* CCharacter::getText() const
{
    return getString(u32(strapLayerId));
}

void CCharacter::letGoScript()
{
    if (script && g_scriptHost)
        g_scriptHost->finishContext(script);
    script.reset();
}
