#pragma once
// The shrine's darkness in the back buffer. With the camera centred on the
// shrine's trodden earth (the scroll (672, 112)), the opening cut-scene shows
// it unlit, then fades the darkness in over it: the same view before and
// after tells the darkness from the ground.

#include "game/Picture.h"

#include <gtest/gtest.h>

namespace vwtest {

// The screen's middle, the unlit ground, is much darker than before; a spot
// of the town away from the shrine is as it was.
inline void expectTheShrineDarkened(const Picture& before, const Picture& dark)
{
    const double shrineBefore = before.mean(460, 252, 500, 292), shrineDark = dark.mean(460, 252, 500, 292);
    EXPECT_GT(shrineBefore, 12.0) << "the unlit ground shows before the darkness";
    EXPECT_LT(shrineDark, shrineBefore / 2.0);
    EXPECT_NEAR(dark.mean(560, 100, 620, 140), before.mean(560, 100, 620, 140), 2.0);
}

} // namespace vwtest
