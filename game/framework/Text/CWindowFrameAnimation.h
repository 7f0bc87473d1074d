#pragma once
// The window frame that plays behind the message windows: an animation
// instance chosen by number (100 + 10 x kind + phase). The manager drives it
// through this interface; the game's frame is a Pixie instance of part "6110".

#include "Core/Types.h"

class CDrawContext;

class CWindowFrameAnimation {
public:
    virtual ~CWindowFrameAnimation() = default;

    // The current animation number, 0 when none was set.
    virtual i32 currentAnimation() const = 0;
    // Starts animation `number` from its first frame (also when it is the
    // current one).
    virtual void setAnimation(i32 number) = 0;
    // True once a non-looping animation has played to its end.
    virtual bool finished() const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void draw(CDrawContext* context) = 0;
};
