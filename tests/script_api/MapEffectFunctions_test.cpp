// Darkness filters, the darkness layer's mask and colour, the composite's
// switches and the parallax scroll layers, through the script functions.
#include "ScriptApiRows.h"
#include "ScriptMapWorld.h"

#include "framework/ResourceFiles/CTextureFile.h"

#include <gtest/gtest.h>

using scriptapitest::expectOneReport;
using scriptapitest::expectReport;
using scriptapitest::num;
using scriptapitest::Report;
using scriptapitest::ScriptApiWorld;
using scriptapitest::ScriptMapWorld;

namespace {

// With no map loaded the setters have nothing to change, so the filter query answers 0 and the
// mask type reads -1 even though 3 was just set.
TEST(MapEffectFunctions, WithoutAMapFiltersAreNotSetAndTheMaskTypeReadsMinusOne)
{
    ScriptApiWorld world;
    expectOneReport(world,
        "VwMapSetDarknessFilter(1, 0, 0, 0, 0, 0) VwMapSetFilterTextureType(3)\n"
        "TestReport(VwMapGetIsDarknessSetting(1, 0), VwMapGetFilterTextureType())",
        {num(0), num(-1)});
}

TEST(MapEffectFunctions, FiltersOfOneNumberShareATextureAndGoFirstOneFirst)
{
    ScriptMapWorld world;
    ASSERT_TRUE(world.loaded);
    CMap& map = *world.map;
    // Four filters go in and one comes out. Two of them share number 7 and variant 0, and the
    // delete takes the one added first, so the query for (7, 0) still answers 1. Nothing was added
    // for variant 3.
    expectOneReport(world,
        "VwMapSetDarknessFilter(7, 0, 10, 20, 45, 99) VwMapSetDarknessFilter(7, 0, 30, 40, 0, 98)\n"
        "VwMapSetDarknessFilter(7, 1, 0, 0, 0, 0) VwMapSetDarknessFilter(7, 2, 0, 0, 0, 0)\n"
        "VwMapDeleteDarknessFilter(7, 0)\n"
        "TestReport(VwMapGetIsDarknessSetting(7, 0), VwMapGetIsDarknessSetting(7, 3))",
        {num(1), num(0)});
    ASSERT_EQ(map.darknessFilterCount, 3);
    // This refers to slot 0, not to a particular filter. It is taken after the delete, when the
    // filter at x 30 has moved into the slot that the one at x 10 held. Another delete can put a
    // different filter behind it.
    const DarknessFilter& kept = map.darknessFilters[0];
    EXPECT_EQ(kept.x, 30.0f);
    EXPECT_EQ(kept.param, 98);
    EXPECT_EQ(kept.alpha, 255);
    EXPECT_EQ(kept.texture, map.darknessFilters[1].texture) << "variants 0 and 1 name one file";
    // The number is padded with spaces to five characters. Variant 2 adds its own suffix to the
    // name, while variants 0 and 1 add none and so end up on the same file.
    EXPECT_STREQ(kept.texture->name, "darkness_    7.tga");
    EXPECT_STREQ(map.darknessFilters[2].texture->name, "darkness_    7_2.tga");
    // Three filters named this file. With one deleted, two references are left: one for the
    // remaining variant 0 filter and one for variant 1.
    EXPECT_EQ(kept.texture->refs, 2);
    // The first call removes the last variant 0 filter and the second finds none to remove, so the
    // count goes from 3 to 2 and not to 1.
    world.run("VwMapDeleteDarknessFilter(7, 0) VwMapDeleteDarknessFilter(7, 0)");
    EXPECT_EQ(map.darknessFilterCount, 2) << "variant 1 is a filter of its own";
}

TEST(MapEffectFunctions, NumbersTooLongForAFileNameAddNoFilter)
{
    ScriptMapWorld world;
    ASSERT_TRUE(world.loaded);
    // With both numbers at ten digits the name would take 34 characters: 9 for the prefix, 10, an
    // underscore, 10 and 4 for the extension. 3e9 does not even fit a signed 32-bit integer. Such
    // a filter is dropped whole, not stored without a texture.
    expectOneReport(world,
        "VwMapSetDarknessFilter(2147483647, 2147483647, 0, 0, 0, 0)\n"
        "VwMapSetDarknessFilter(3e9, 2147483647, 0, 0, 0, 0)\n"
        "TestReport(VwMapGetIsDarknessSetting(2147483647, 2147483647))",
        {num(0)});
    EXPECT_EQ(world.map->darknessFilterCount, 0);
}

TEST(MapEffectFunctions, AFadeOfThirtyScriptFramesStepsByItsQuotientAndRemovesAtZero)
{
    ScriptMapWorld world;
    ASSERT_TRUE(world.loaded);
    const std::vector<Report>& r = world.runOnMap(
        "VwMapSetDarknessFilter(5, 0, 0, 0, 0, 0) VwMapSetFadeDarknessFilter(5, 0, 0, 30)\n"
        "for i = 1, 60 do Yield() TestReport(VwMapGetIsDarknessSetting(5, 0)) end");
    ASSERT_EQ(r.size(), 60u);
    // Thirty script frames are sixty game frames, and 255 / 60 truncates to 4. After 59 frames 255
    // - 236 = 19 is left, so the filter is still set. Frame 60 goes straight to the target instead
    // of stopping at 15, and the filter is removed.
    for (int frame = 1; frame < 60; ++frame)
        expectReport(r[frame - 1], {num(1)});
    expectReport(r[59], {num(0)});
}

TEST(MapEffectFunctions, ASecondFadeIsRefusedAndAnImmediateFadeToZeroKeepsTheFilter)
{
    ScriptMapWorld world;
    ASSERT_TRUE(world.loaded);
    CMap& map = *world.map;
    // The second fade is refused while the first runs: 255 / 60 is 4 a frame.
    world.runOnMap("VwMapSetDarknessFilter(5, 0, 0, 0, 0, 0) VwMapSetFadeDarknessFilter(5, 0, 0, 30)\n"
                   "VwMapSetFadeDarknessFilter(5, 0, 200, 10) for i = 1, 59 do Yield() end");
    ASSERT_EQ(map.darknessFilterCount, 1);
    EXPECT_EQ(map.darknessFilters[0].alpha, 255 - 4 * 59);
    // Filter 5 has one frame of its fade left when this run starts, so it disappears here and
    // filter 6 ends up in slot 0. A fade of 0 frames sets the opacity at once and, unlike a timed
    // fade that arrives at 0, leaves the filter in the list.
    world.runOnMap("VwMapSetDarknessFilter(6, 0, 0, 0, 0, 0) VwMapSetFadeDarknessFilter(6, 0, 0, 0)\n"
                   "for i = 1, 5 do Yield() end");
    ASSERT_EQ(map.darknessFilterCount, 1) << "5 ended its fade and went";
    EXPECT_EQ(map.darknessFilters[0].id, 6);
    EXPECT_EQ(map.darknessFilters[0].alpha, 0);
}

TEST(MapEffectFunctions, TheMaskColourAndSwitchesReadTheirArgumentsByteAndFlagWise)
{
    ScriptMapWorld world;
    ASSERT_TRUE(world.loaded);
    MapCamera& c = world.camera();
    expectOneReport(world,
        "VwMapSetFilterTextureType(3) VwMapSetFilterColor(300, 1, -1, 256 + 7)\n"
        "VwMapSetTiltShift(-1) VwMapSetSceneFrameType(5)\n"
        "TestReport(VwMapGetFilterTextureType())",
        {num(3)});
    // Each argument keeps its low eight bits: 300 becomes 44, -1 becomes 0xFF and 263 becomes 7.
    EXPECT_EQ(c.filterColor, 44u | 1u << 8 | 0xFFu << 16 | 7u << 24) << "red in the low byte";
    EXPECT_EQ(c.tiltShift, 0);
    EXPECT_EQ(c.sceneFrameType, 1);
    // Both switches are stored as 0 or 1, so 2 and the earlier 5 become 1. The scene frame type
    // loses its fraction before it is tested, which is why 0.5 turns it off.
    world.run("VwMapSetTiltShift(2) VwMapSetSceneFrameType(0.5)");
    EXPECT_EQ(c.tiltShift, 1);
    EXPECT_EQ(c.sceneFrameType, 0);
}

TEST(MapEffectFunctions, ScrollLayerFlagsNeedNoMap)
{
    ScriptApiWorld world;
    CMapMgr& mgr = *g_mapMgr;
    // These flags are tested without truncation, so 0.5 turns them on. A value of -1 turns the
    // side view on here but turns the scroll use off below: one asks for nonzero, the other for
    // greater than zero.
    expectOneReport(world,
        "VwMapSetScrollUseFlag(0.5) VwMapSetCameraScrollFlag(0.5) VwMapSetScrollSideView(-1)\n"
        "TestReport(VwMapGetScrollUseFlag(), VwMapGetScrollSideView())",
        {num(1), num(1)});
    EXPECT_EQ(mgr.cameraScroll, 1);
    expectOneReport(world,
        "VwMapSetScrollUseFlag(-1) VwMapSetCameraScrollFlag(0) VwMapSetScrollSideView(0)\n"
        "TestReport(VwMapGetScrollUseFlag(), VwMapGetScrollSideView())",
        {num(0), num(0)});
    EXPECT_EQ(mgr.cameraScroll, 0);
}

TEST(MapEffectFunctions, ATextureSetIsKeptOrChosenAgainByTheMapManagerWhenLoaded)
{
    ScriptApiWorld world;
    CMapMgr& mgr = *g_mapMgr;
    mgr.mapId = 1002;
    // The setter returns nothing, so Lua's "or" goes on to the getter and one expression both sets
    // and reads back. With 0 as second argument the number is just stored.
    EXPECT_EQ(scriptapitest::reportedNumber(world, "VwMapSetScrollSetTexNo(3, 0) or VwMapGetScrollSetTexNo()"), 3);
    // Loaded for a map other than the town: the manager takes set 0.
    EXPECT_EQ(scriptapitest::reportedNumber(world, "VwMapSetScrollSetTexNo(3, 1) or VwMapGetScrollSetTexNo()"), 0);
    mgr.scrollUse = 1;
    // With the layers in use, the number asked for survives the load: 4 stays 4, where 3 fell back
    // to 0 above.
    EXPECT_EQ(scriptapitest::reportedNumber(world, "VwMapSetScrollSetTexNo(4, 1) or VwMapGetScrollSetTexNo()"), 4);
    world.run("VwMapReleaseScrollTexResource()");
    EXPECT_EQ(mgr.scrollUse, 0);
}

TEST(MapEffectFunctions, TheLayersFadeOutOverThirtyFramesStillDrawnAndTheSameOpacityDoesNothing)
{
    ScriptMapWorld world;
    ASSERT_TRUE(world.loaded);
    CMapMgr& mgr = *g_mapMgr;
    world.run("VwMapSetScrollViewFade(255, 15)");
    EXPECT_EQ(mgr.scrollFadingOut, 0);
    EXPECT_EQ(mgr.fadeStep, 0.0f);
    // Fifteen script frames are thirty game frames, and 255 / 30 is 8.5 a frame, so 29 frames
    // leave 8.5. This step keeps its fraction, unlike that of the darkness filters.
    world.runOnMap("VwMapSetScrollViewFade(0, 15) for i = 1, 29 do Yield() end");
    EXPECT_FLOAT_EQ(mgr.fadeAlpha, 8.5f);
    EXPECT_EQ(mgr.scrollFadingOut, 1) << "the layers stay active while they fade";
    world.mapFrame();
    EXPECT_EQ(mgr.fadeAlpha, 0.0f);
    EXPECT_EQ(mgr.scrollFadingOut, 0);
}

} // namespace
