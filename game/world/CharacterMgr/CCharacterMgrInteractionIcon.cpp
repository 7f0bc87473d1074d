// The interaction icon's step: made on the first frame that wants it, fed
// the interaction state, deleted once it has closed.

#include "world/CharacterMgr/CCharacterMgr.h"

void CCharacterMgr::updateInteractionIcon()
{
    if (!interactionIcon && interactionState != 0) {
        if (checkIconFixType < 0)
            interactionIcon = std::make_unique<CInteractionIcon>(interactionState, iconMode, false);
        else
            interactionIcon = std::make_unique<CInteractionIcon>(interactionState, checkIconFixType, true);
        CInteractionIcon& icon = *interactionIcon;
        if (iconMode == 3 && interactionState == 2) {
            icon.kind = icon.fixedKind >= 0 ? icon.fixedKind : 3;
            if (icon.kind >= CInteractionIcon::kKinds)
                icon.kind = CInteractionIcon::kCheckKind;
            icon.setPhase(icon.phase);
        } else {
            icon.nextKind = iconMode;
        }
    }
    if (!interactionIcon)
        return;
    interactionIcon->interactionState = interactionState;
    interactionIcon->update();
    if (interactionIcon->ended) {
        interactionIcon.reset();
        iconMode = 1;
    }
}
