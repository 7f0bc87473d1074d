// The character manager's draws into its draw context.

#include "world/CharacterMgr/CCharacterMgr.h"

#include "world/CharacterMgr/ScriptPlayState.h"

namespace {

// The context is set at each draw, so an instance follows the manager's current draw layer.
// Missing instances are skipped.
void drawAt(PixieInstance* instance, CDrawContext* context)
{
    if (!instance)
        return;
    instance->drawContext = context;
    instance->draw(-1);
}

} // namespace

void CCharacterMgr::drawType(CharacterType type)
{
    if (!validType(type))
        return;
    walk(type, [](const CharacterRef& c) { c->draw(); });
}

// Draws a subset of what drawType draws: calling both for one kind draws these characters twice.
void CCharacterMgr::drawRefuseVisible(CharacterType type)
{
    if (!validType(type))
        return;
    walk(type, [](const CharacterRef& c) {
        if (c->refuseVisible)
            c->draw();
    });
}

void CCharacterMgr::drawInteractionIcon()
{
    if (!interactionIcon || isPlayerLifting() || checkIconUse != 1)
        return;
    drawAt(interactionIcon->pixie.get(), drawLayer);
}

void CCharacterMgr::drawPulses()
{
    // Only level 0 hides the rings. After resetHeartbeat the level is -1, and those still listed
    // are drawn.
    if (heartBeatLevel == 0)
        return;
    for (const auto& ring : pulseRings)
        drawAt(ring->instance.get(), drawLayer);
    for (const auto& marker : sensedMarkers)
        drawAt(marker->instance.get(), drawLayer);
}

void CCharacterMgr::drawOverlays()
{
    // At level 0 the veil has faded out completely; without overlayBase the pulses are not drawn
    // either.
    if (demoRunning() || occupationHeld() || !overlayBase || overlayLevel <= 0)
        return;
    drawAt(overlayBase.get(), drawLayer);
    for (RefPtr<PixieInstance>& pulse : overlayPulses)
        drawAt(pulse.get(), drawLayer);
}
