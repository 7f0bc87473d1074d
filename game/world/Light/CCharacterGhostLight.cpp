// The character's carried light and its entry in the manager's registry.

#include "world/Character/CCharacter.h"

#include "world/CharacterMgr/CCharacterMgr.h"

CGhostLight* CCharacter::makeGhostLight(i32 lightType)
{
    // The old light goes first, while ghostLightId still names its registry entry.
    deleteGhostLight();
    ghostLight = std::make_unique<CGhostLight>(lightType);
    if (g_charMgr) {
        ghostLightId = g_charMgr->nextLightId++;
        g_charMgr->lights[ghostLightId] = ghostLight.get();
    }
    return ghostLight.get();
}

void CCharacter::deleteGhostLight()
{
    if (!ghostLight)
        return;
    // The registry holds a raw pointer, so the manager is told before the light is freed. Swapping
    // the two would leave it dangling.
    if (g_charMgr)
        g_charMgr->deleteLight(ghostLightId);
    ghostLight.reset();
}
