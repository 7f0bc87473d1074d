#pragma once
// What the menu screens do with their animation instances. Every helper
// takes an empty instance (its file was not loaded, or the pool was full) as
// one that shows nothing: setting does nothing, and it has ended.

#include "Core/File/RefPtr.h"
#include "Core/Types.h"

class CDrawContext;
class PixieInstance;

namespace menuanim {

constexpr f32 kCentreX = 480.0f;
constexpr f32 kCentreY = 272.0f;
constexpr u32 kOpaqueWhite = 0xFFFFFFFFu;
// Red, green and blue 128, opaque: a button that does nothing now.
constexpr u32 kGrey = 0xFF808080u;

// Shown or hidden (the active flag).
void setShown(const RefPtr<PixieInstance>& anim, bool shown);
// The animation from frame 0, or keeping the frame; marks the change.
void setAnimation(const RefPtr<PixieInstance>& anim, i32 number, bool keepFrame = false);
// Position and depth; marks the change.
void place(const RefPtr<PixieInstance>& anim, f32 x, f32 y, f32 depth);
// Shown, with that animation from frame 0, at the position.
void show(const RefPtr<PixieInstance>& anim, i32 number, f32 x, f32 y, f32 depth);
void setFrame(const RefPtr<PixieInstance>& anim, u32 frame);
void setSpeed(const RefPtr<PixieInstance>& anim, f32 speed);
void setColour(const RefPtr<PixieInstance>& anim, u32 colour);
// The number of the animation shown; 0 for none or an empty instance.
i32 animationNumber(const RefPtr<PixieInstance>& anim);
// True when the animation has played to its end, or nothing is shown.
bool animationEnded(const RefPtr<PixieInstance>& anim);
// Records the instance into the context.
void draw(const RefPtr<PixieInstance>& anim, CDrawContext* context);

} // namespace menuanim

// Evaluates the animation once on this thread at the position (depth 0.1)
// so that the instance's locators hold that animation's positions; the
// instance is left inactive and the reference given is dropped.
void poseAnim(RefPtr<PixieInstance> anim, u16 number, f32 x, f32 y);
