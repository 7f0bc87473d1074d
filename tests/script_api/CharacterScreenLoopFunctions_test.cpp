/*
 * Checks the script calls that pin a character to the screen and those that start, read and fade
 * its looping sound. The Lua runs as the update of a character in a new ScriptApiWorld, and the
 * results are read from that character's fields, from its pixie after a frame, or from the loop
 * lists of g_gameSoundMgr. A character keeps one loop handle, with -1 for none, while the sound
 * manager goes on playing loops the character no longer knows of. Tests without a current object
 * expect the calls to do nothing and the handle to read -1.
 */
#include "ScriptApiRows.h"

#include "framework/GameData/SaveBlocks.h"
#include "framework/ResourceFiles/CCharaAnimFile.h"

#include <gtest/gtest.h>

using scriptapitest::expectReport;
using scriptapitest::num;
using scriptapitest::Report;
using scriptapitest::ScriptApiHarness;
using scriptapitest::ScriptApiWorld;

namespace {

constexpr i32 kLoopSound = 10; // preloaded by the harness
constexpr i32 kMuteFlag = 8;

TEST(CharacterScreenLoopFunctions, PlacementFlagsReadAboveZeroTheScrollModeInverted)
{
    struct Case {
        const char* argument;
        u8 mapScrollMode; // pinned to the screen
        u8 screenMode;
    };
    // The argument becomes a whole number before it is compared with zero, so 0.5 counts as 0, and
    // nil and -1 count as off too. What is stored is 0 or 1, never the 2 passed in. The scroll
    // flag is kept the other way round: 1 stores 0, and 0 stores 1.
    for (const Case& c : {Case{"0", 1, 0}, Case{"1", 0, 1}, Case{"0.5", 1, 0}, Case{"-1", 1, 0}, Case{"2", 0, 1},
                          Case{"nil", 1, 0}}) {
        SCOPED_TRACE(c.argument);
        ScriptApiWorld world;
        world.runAsCharacter(std::string("VwCharacterSetMapScrollMode(") + c.argument +
                             ")\nVwCharacterSetScreenMode(" + c.argument + ")");
        ASSERT_TRUE(world.finished());
        EXPECT_EQ(world.rowCharacter->mapScrollMode, c.mapScrollMode);
        EXPECT_EQ(world.rowCharacter->screenMode, c.screenMode);
    }
}

TEST(CharacterScreenLoopFunctions, AClearedScrollFlagPinsTheCharacterToTheScreen)
{
    for (const int scrolls : {0, 1}) {
        SCOPED_TRACE(scrolls);
        ScriptApiWorld world;
        CCharaAnimFile* file = world.requestAnimationFile("ch10.pxd", {"10"}, {2});
        ASSERT_NE(file, nullptr);
        // The file loads over several frames and must be ready before an instance is made from it
        // below.
        ASSERT_TRUE(world.framesUntil([&] { return file->loaded != 0; }));
        // The script is added and installed before the gimmick with its number is put into the
        // world.
        world.addCharacterScripts(VW_CHARACTER_TYPE_GIMMICK, 10,
            "VwCharacterSetMapScrollMode(" + std::to_string(scrolls) + ")\nYield()");
        world.installScripts();
        auto gimmick = world.put(VW_CHARACTER_TYPE_GIMMICK, 10);
        world.giveInstance(*gimmick, *file);
        // The positions below are read through the pixie, so the test stops here if there is none.
        ASSERT_TRUE(gimmick->pixie);
        gimmick->x = 300.0f;
        gimmick->y = 200.0f;
        gimmick->height = 16.0f;
        // The first two values are the camera's x and y. A scrolling character is drawn at 300 -
        // 120 = 180 and 200 - 40 + 16 = 176; a pinned one ignores the camera and is drawn at 300
        // and 200 + 16 = 216. The height is added in both cases.
        g_charMgr->cameraValues = {120.0f, 40.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        world.frame();
        EXPECT_FLOAT_EQ(gimmick->pixie->x, scrolls ? 180.0f : 300.0f);
        EXPECT_FLOAT_EQ(gimmick->pixie->y, scrolls ? 176.0f : 216.0f);
    }
}

TEST(CharacterScreenLoopFunctions, ASecondLoopLeavesTheFirstPlayingAndOnlyItsHandleIsKept)
{
    ScriptApiWorld world;
    // The mute flag holds back the sound module's effects, not this loop.
    g_gameData->flags->set(kMuteFlag, 1);
    // Both loops use the same sound, so the second call could have been taken for a restart of the
    // first. The getter comes last and reads the handle as the second call left it.
    const std::vector<Report>& reports = world.runAsCharacter("local a = VwCharacterSetLoopSe(10, 255)\n"
                                                              "local b = VwCharacterSetLoopSe(10, 128)\n"
                                                              "TestReport(a, b, VwCharacterGetLoopSe())");
    ASSERT_EQ(reports.size(), 1u);
    ASSERT_EQ(reports[0].size(), 3u);
    const double first = reports[0][0].number;
    const double second = reports[0][1].number;
    // Both handles must be real ones before their being different means anything.
    EXPECT_NE(first, -1);
    EXPECT_NE(second, -1);
    EXPECT_NE(first, second);
    expectReport(reports[0], {num(first), num(second), num(second)});
    // Two are playing although the character knows only the second: the first can no longer be
    // reached through VwCharacterGetLoopSe.
    EXPECT_EQ(world.playing(kLoopSound), 2);
    EXPECT_EQ(world.rowCharacter->loopSe, i32(second));
}

TEST(CharacterScreenLoopFunctions, AFadeForgetsTheHandleAtOnceWhileTheLoopFadesOut)
{
    ScriptApiWorld world;
    // The first report is made straight after the fade is asked for, within the same script run,
    // so it shows that the handle is given up at the call and not when the sound has died away.
    const std::vector<Report>& reports = world.runAsCharacter("local a = VwCharacterSetLoopSe(10, 255)\n"
                                                              "VwCharacterFedeLoopSeVolume(30)\n"
                                                              "TestReport(a, VwCharacterGetLoopSe())\n"
                                                              "VwCharacterFedeLoopSeVolume(30)\n"
                                                              "TestReport(VwCharacterGetLoopSe())");
    ASSERT_EQ(reports.size(), 2u);
    ASSERT_EQ(reports[0].size(), 2u);
    EXPECT_NE(reports[0][0].number, -1);
    expectReport(reports[0], {num(reports[0][0].number), num(-1)});
    // A second fade without a loop does nothing.
    expectReport(reports[1], {num(-1)});
    // The loop has moved from the playing list to the fading one, where it still sounds. A single
    // entry there also shows that the second fade added nothing.
    EXPECT_EQ(g_gameSoundMgr->loops.count(i32(reports[0][0].number)), 0u);
    EXPECT_EQ(g_gameSoundMgr->fadingLoops.size(), 1u);
    EXPECT_EQ(world.playing(kLoopSound), 1);
}

TEST(CharacterScreenLoopFunctions, WithoutACurrentObjectNothingStartsAndTheLoopsReadMinusOne)
{
    ScriptApiWorld world;
    world.removeCurrentObject();
    // Lua evaluates the arguments from left to right, so the getter runs after the attempt to
    // start a loop and would show a handle if one had been made.
    const std::vector<Report>& reports = world.run("VwCharacterSetMapScrollMode(0)\n"
                                                   "VwCharacterFedeLoopSeVolume(30)\n"
                                                   "TestReport(VwCharacterSetLoopSe(10, 255), VwCharacterGetLoopSe())");
    ASSERT_EQ(reports.size(), 1u);
    expectReport(reports[0], {num(-1), num(-1)});
    EXPECT_EQ(world.playing(kLoopSound), 0);
    EXPECT_TRUE(g_gameSoundMgr->loops.empty());
}

TEST(CharacterScreenLoopFunctions, ASoundThatCannotStartIsRecordedAsNone)
{
    ScriptApiWorld world;
    const std::vector<Report>& reports =
        world.runAsCharacter("TestReport(VwCharacterSetLoopSe(999, 255), VwCharacterGetLoopSe())");
    ASSERT_EQ(reports.size(), 1u);
    expectReport(reports[0], {num(-1), num(-1)});
}

} // namespace
