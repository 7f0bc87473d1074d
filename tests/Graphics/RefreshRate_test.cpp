/*
 * Runs chooseRefreshRate over a table of mode lists, with 1920 by 1080 as the requested size.
 * Among usable modes of that size the rate nearest 60 Hz is expected, the first one on a tie; 60/1
 * is the answer when there is none, and 0/0 when the nearest is as far away as 120.
 */
#include "Graphics/RefreshRate.h"

#include "Host/dxgi/DisplayList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using dxgi::test::mode;

struct Case {
    const char* name;
    std::vector<dxgi::DXGI_MODE_DESC> modes;
    dxgi::UINT numerator, denominator;
};

TEST(RefreshRate, FollowsTheRuleForTheRequestedSize)
{
    // In the "nearest wins" row the distances from 60 are 30, 15 and 12, so 72 is chosen although
    // it comes last.
    const Case cases[] = {
        {"59.94 and 60 give 60", {mode(1920, 1080, 60000, 1001), mode(1920, 1080, 60, 1)}, 60, 1},
        {"59.94 alone keeps its rate", {mode(1920, 1080, 60000, 1001)}, 60000, 1001},
        {"only 120 is too far", {mode(1920, 1080, 120, 1)}, 0, 0},
        {"size not offered", {mode(1280, 720, 60, 1)}, 60, 1},
        {"first of equal distances", {mode(1920, 1080, 50, 1), mode(1920, 1080, 70, 1)}, 50, 1},
        {"nearest wins", {mode(1920, 1080, 30, 1), mode(1920, 1080, 75, 1), mode(1920, 1080, 72, 1)}, 72, 1},
        {"other sizes ignored", {mode(1280, 720, 60, 1), mode(1920, 1080, 75, 1)}, 75, 1},
        {"a zero denominator names no rate", {mode(1920, 1080, 60, 0), mode(1920, 1080, 50, 1)}, 50, 1},
        {"only zero denominators", {mode(1920, 1080, 60, 0)}, 60, 1},
    };
    for (const Case& c : cases) {
        const auto r = chooseRefreshRate(c.modes.data(), dxgi::UINT(c.modes.size()), 1920, 1080);
        EXPECT_EQ(r.Numerator, c.numerator) << c.name;
        EXPECT_EQ(r.Denominator, c.denominator) << c.name;
    }
}

} // namespace
