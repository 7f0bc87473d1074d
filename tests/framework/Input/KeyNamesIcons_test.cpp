/*
 * Runs key, pad and mouse codes through the name and icon lookups, then checks how an action's
 * icon is picked from its bindings. The tests walk lists of cases and print the input of a failing
 * one. The single lookups are checked on their own; the action test needs a filled CInputConfig
 * first, and its buttonGuide chooses which pad pictures apply.
 */
#include "framework/Input/CInputConfig.h"
#include "framework/Input/KeyIcons.h"
#include "framework/Input/KeyNames.h"
#include "framework/Settings/DefaultBindings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(KeyNames, CodesWithoutANameGiveADash)
{
    struct Case {
        i32 code;
        const char* name;
    };
    // Codes 0, 212 and -5 give the dash for a missing name, but 12 gives the same text as its real
    // name, so a dash alone does not prove that a key has no name.
    const Case cases[] = {{1, "Esc"}, {12, "-"}, {0, "-"}, {212, "-"}, {-5, "-"}, {200, "Up"}, {43, "\\"},
        {144, "^"}, {156, "NumEnter"}, {88, "F12"}, {211, "Del"}};
    for (const Case& c : cases)
        EXPECT_EQ(std::string(getKeyName(c.code)), c.name) << c.code;
}

bool sameRect(const IconRect& a, const IconRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

TEST(KeyIcons, KeysFindTheirCellsAndRightModifiersShowTheLeftOnes)
{
    struct Case {
        u32 code;
        i32 cell;
    };
    // The right shift, 54, gives the same cell 70 as the left one, 42. -1 means that there is no
    // cell.
    const Case cases[] = {{2, 0}, {54, 70}, {42, 70}, {157, 64}, {184, 65}, {200, 76}, {78, 99}, {1, 50},
        {13, -1}, {300, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(keyIconCell(c.code), c.cell) << c.code;
    // 70 = 4 * 17 + 2, which fits rows of 17 cells: column 2 of row 4.
    EXPECT_TRUE(sameRect(iconCellRect(70), IconRect{60 * 2, 60 * 4, 60, 60}));
}

TEST(KeyIcons, PadBitsUseTheGuideCellThenTheGenericCellThenTheFallback)
{
    struct Case {
        u32 bit;
        u32 guide;
        IconRect rect;
    };
    // The fallback is 64 pixels wide and off the 60-pixel grid, so it cannot be mistaken for a
    // cell.
    const IconRect fallback{64, 256, 64, 64};
    const Case cases[] = {
        {0x1, 0, {960, 420, 60, 60}},
        {0x1, 1, {120, 540, 60, 60}},
        {0x1, 2, iconCellRect(103)},
        {0x800, 2, iconCellRect(114)},
        {0x10000, 0, iconCellRect(115)}, // not in the guide: generic
        {0x400000, 1, iconCellRect(121)},
        {0x800000, 0, fallback}, // the right stick's left bit has no cell
        {0x1000, 2, fallback},
        {0, 1, fallback},
    };
    for (const Case& c : cases) {
        IconRect r{};
        ASSERT_TRUE(padIconRect(c.bit, c.guide, r)) << c.bit;
        EXPECT_TRUE(sameRect(r, c.rect)) << std::hex << c.bit << " guide " << c.guide;
    }
    IconRect r{};
    // An unknown guide is refused, while a bit without a cell still succeeds with the fallback.
    EXPECT_FALSE(padIconRect(0x1, 3, r));
}

TEST(KeyIcons, ActionIconsFollowTheBindingAndTheGuide)
{
    CInputConfig config;
    for (i32 a = 0; a < kActionCount; ++a) {
        config.padBinding[a] = getDefaultPadBinding(a);
        config.keyBinding[a] = getDefaultKeyBinding(0, a);
    }
    for (i32 b = 0; b < 16; ++b)
        config.padMasks[b] = getDefaultPadMaskOfLayout(b, false);

    struct Case {
        i32 action;
        u32 guide;
        u32 bit;
    };
    const Case cases[] = {
        {kActionDecide, 0, 0x1},
        {kActionDecide, 1, 0x2}, // the first mask shows the cell of 0x2 in guide 1
        {kActionRevert, 1, 0x100},
        {kActionUp, 0, 0}, // the hat sits at index 12: fallback
        {kActionLightUp, 2, 0},
    };
    for (const Case& c : cases) {
        config.buttonGuide = c.guide;
        EXPECT_EQ(actionPadIconBit(config, c.action), c.bit) << c.action;
    }
    IconRect r{};
    config.buttonGuide = 2;
    // A pad bit of 0 still yields an icon, namely the fallback rectangle.
    ASSERT_TRUE(actionIconRect(config, kActionUp, false, r));
    EXPECT_TRUE(sameRect(r, IconRect{64, 256, 64, 64}));
    ASSERT_TRUE(actionIconRect(config, kActionPause, true, r)); // Esc
    EXPECT_TRUE(sameRect(r, iconCellRect(50)));
    EXPECT_FALSE(actionIconRect(config, kActionCount, true, r));
}

TEST(KeyIcons, MouseIconsShowThePhysicalButton)
{
    struct Case {
        u32 bit;
        bool swapped;
        i32 cell;
    };
    // The swap exchanges the cells of 0x1 and 0x20, while 0x100 gives 102 even with the swap on.
    const Case cases[] = {{0x1, false, 100}, {0x1, true, 101}, {0x20, false, 101}, {0x20, true, 100},
        {0x100, true, 102}, {0x400, false, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(mouseIconCell(c.bit, c.swapped), c.cell) << c.bit;
}

} // namespace
