// The character's strap: made and reset by scripts, stepped and drawn by the
// character's draw.

#include "world/Character/CCharacter.h"

void CCharacter::setStrap(const std::shared_ptr<CCharacter>& to)
{
    if (!strap)
        strap = std::make_unique<CStrap>(this);
    strap->owner = this;
    strap->target = to;
    strap->setAnchors();
    if (!to)
        strap->anchorB = strap->anchorA;
    strap->simulate();
}

void CCharacter::drawStrap()
{
    if (!strap)
        return;
    if (strap->update() == -1) {
        strap.reset();
        return;
    }
    strap->draw();
}
