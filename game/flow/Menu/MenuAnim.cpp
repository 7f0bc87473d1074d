/*
 * Applies the menu screens' changes to their animation instances and accepts an empty instance
 * everywhere. The menuanim helpers write single properties or forward to the instance, and show
 * combines three of them. poseAnim instead evaluates an animation immediately, for screens that
 * need its positions and not its picture.
 */
#include "flow/Menu/MenuAnim.h"

#include "Pixie/PixieInstance.h"

namespace menuanim {

void setShown(const RefPtr<PixieInstance>& anim, bool shown)
{
    if (anim)
        anim->enabled = shown ? 1 : 0;
}

void setAnimation(const RefPtr<PixieInstance>& anim, i32 number, bool keepFrame)
{
    if (!anim)
        return;
    anim->setAnimation(static_cast<u16>(number), keepFrame);
    anim->control |= 0x01;
}

void place(const RefPtr<PixieInstance>& anim, f32 x, f32 y, f32 depth)
{
    if (!anim)
        return;
    anim->x = x;
    anim->y = y;
    anim->depth = depth;
    anim->control |= 0x01;
}

void show(const RefPtr<PixieInstance>& anim, i32 number, f32 x, f32 y, f32 depth)
{
    setShown(anim, true);
    setAnimation(anim, number);
    place(anim, x, y, depth);
}

void setFrame(const RefPtr<PixieInstance>& anim, u32 frame)
{
    if (anim)
        anim->setFrame(frame);
}

void setSpeed(const RefPtr<PixieInstance>& anim, f32 speed)
{
    if (anim)
        anim->speed = speed;
}

void setColour(const RefPtr<PixieInstance>& anim, u32 colour)
{
    if (anim)
        anim->colour = colour;
}

i32 animationNumber(const RefPtr<PixieInstance>& anim) { return anim ? static_cast<i32>(anim->animationId) : 0; }

bool animationEnded(const RefPtr<PixieInstance>& anim)
{
    // An empty instance or animation 0 counts as ended, so a screen waiting for the end is not
    // held up.
    return !anim || anim->animationId == 0 || anim->ended != 0;
}

void draw(const RefPtr<PixieInstance>& anim, CDrawContext* context)
{
    if (!anim)
        return;
    // Stored first, because the draw call below is not passed a context.
    anim->drawContext = context;
    anim->draw(-1);
}

} // namespace menuanim

void poseAnim(RefPtr<PixieInstance> anim, u16 number, f32 x, f32 y)
{
    if (!anim)
        return;
    anim->setAnimation(number, false);
    anim->x = x;
    anim->y = y;
    anim->depth = 0.1f;
    // Of the change bits only 0x01 is left set, whatever was pending before.
    anim->control = static_cast<u8>((anim->control & ~kPixieChangeBits) | 0x01);
    // Enabled just for the update; the last line hides the instance even if it was shown before.
    anim->enabled = 1;
    // The flag is borrowed for one update and then put back, so an instance fresh from
    // createInstance returns to 0.
    const u8 keptOwnerDriven = anim->ownerDriven;
    anim->ownerDriven = 1;
    // With the flag set the update builds the draw list on this thread too.
    anim->update();
    anim->ownerDriven = keptOwnerDriven;
    anim->enabled = 0;
}
