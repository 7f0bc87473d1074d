// The positional split of a sound into its two channel levels.

#include "framework/Sound/StereoLevels.h"

#include <gtest/gtest.h>

TEST(StereoLevels, DistanceLawsAndTheSplit)
{
    struct Case {
        f32 dx, dy;
        i32 range, attenuation;
        i32 left, right;
    } cases[] = {
        {100, 0, 200, SoundAttenuation_Flat, 0, 200},   // to the right
        {-100, 0, 200, SoundAttenuation_Flat, 200, 0},  // to the left
        {0, 100, 200, SoundAttenuation_Flat, 141, 141}, // straight below: V / sqrt 2
        {0, -100, 200, SoundAttenuation_Flat, 141, 141},
        {0, 0, 200, SoundAttenuation_Linear, 200, 200}, // on the listener: the range itself
        {0, 0, 900, SoundAttenuation_Flat, 255, 255},
        {150, 0, 300, SoundAttenuation_Linear, 0, 127}, // base 127.5
        {400, 0, 300, SoundAttenuation_Linear, 0, 0},   // beyond the range
        {10, 0, 2, SoundAttenuation_InverseSquare, 0, 5},
        {100, 0, 200, 7, 0, 0}, // an unknown law is silent
    };
    for (const Case& c : cases) {
        i32 l = -1, r = -1;
        stereoLevels(c.dx, c.dy, c.range, c.attenuation, &l, &r);
        EXPECT_EQ(l, c.left) << c.dx << "," << c.dy << " law " << c.attenuation;
        EXPECT_EQ(r, c.right) << c.dx << "," << c.dy << " law " << c.attenuation;
    }
    EXPECT_FLOAT_EQ(baseLevel(150, 300, SoundAttenuation_Linear), 127.5f);
}
