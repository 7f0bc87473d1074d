/*
 * Small Lua scripts drive the script functions that turn, animate, load and renumber a character,
 * and the results are compared with expected values. A test builds a ScriptApiWorld, makes a
 * character the current object through runAsCharacter or resetCurrentObject, and runs the script
 * for one or more frames. What the script passes to TestReport comes back as a list of reports,
 * and effects that no getter shows are read from the character's fields. Files load over several
 * frames, so tests that need an instance wait for the loaded flag or poll VwCharacterLoadNext
 * before they go on.
 */
#include "ScriptApiRows.h"

#include "framework/GameData/SaveBlocks.h"
#include "world/Light/CGhostLight.h"

#include <gtest/gtest.h>

#include <limits>

using scriptapitest::expectReport;
using scriptapitest::num;
using scriptapitest::Report;
using scriptapitest::ScriptApiHarness;
using scriptapitest::ScriptApiWorld;

namespace {


// Directions are coded like a number pad: 2 is down, 4 left, 6 right, 8 up, with the odd codes on
// the diagonals. Positive y points down, so (0, 1) gives 2 and (1, 1) gives 3.
TEST(CharacterLoadingFunctions, VectorsSnapToDirectionsBySectorsThatAreNotCentred)
{
    struct Case {
        const char* vector;
        double direction;
    };
    // The zero vector and a NaN component both fall back to 2. 1e39 is beyond the largest 32-bit
    // float, about 3.4e38, and must still resolve by its sign: (1e39, 0) gives 6 and (-1e39, 1e39)
    // gives 1.
    const Case cases[] = {{"0, 1", 2}, {"1, 0", 6}, {"-1, 0", 4}, {"0, -1", 8}, {"0, 0", 2}, {"1, 1", 3},
                          // 19.8 degrees from down: past the snapped sector's edge at 17.5.
                          {"-36, 100", 1}, {"0/0, 1", 2}, {"1e39, 0", 6}, {"-1e39, 1e39", 1}};
    ScriptApiWorld world;
    std::string lua;
    // The vectors share one script with a call per line, so report i belongs to case i. The size
    // has to be asserted before the reports are indexed, because a script that stopped early would
    // leave fewer of them.
    for (const Case& c : cases)
        lua += std::string("TestReport(VwCharacterGetDirectionByVector(") + c.vector + "))\n";
    const std::vector<Report>& reports = world.runAsCharacter(lua);
    ASSERT_EQ(reports.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].vector);
        expectReport(reports[i], {num(cases[i].direction)});
    }
}

TEST(CharacterLoadingFunctions, WithoutACurrentObjectOrInstanceTheGettersPushTheirDefaults)
{
    ScriptApiWorld world;
    world.removeCurrentObject();
    // The seven results travel in one report, so their order here must match the order of the
    // expected values in both checks below.
    const char* getters = "TestReport(VwCharacterGetDirectionByVector(1, 0), VwCharacterGetAnmId(), "
                          "VwCharacterGetAnimation(), VwCharacterGetPlayerAnimation(), VwCharacterLoadNext(), "
                          "VwCharacterGetAnimationFrame(), VwCharacterIsAnimationEnd())";
    // The two setters run first with nothing to act on. The single report after them shows that
    // they did not stop the script.
    const std::vector<Report>& none = world.run(std::string("VwCharacterSetAnimationSpeed(50)\n"
                                                            "VwCharacterSetAnimeId(5)\n") +
                                                getters);
    ASSERT_EQ(none.size(), 1u);
    expectReport(none[0], {num(-1), num(-1), num(0), num(0), num(0), num(0), num(0)});

    // A character without an instance; the main player's animation is read
    // whatever the current object.
    auto player = world.putMainPlayer();
    player->animation = 7;
    // The list holds one report again, not two: a run starts it afresh, so the results of the
    // first run are checked before this one.
    const std::vector<Report>& bare = world.runAsCharacter(getters);
    ASSERT_EQ(bare.size(), 1u);
    // With a character present the direction is computed, so (1, 0) gives 6 instead of -1. The
    // animation number reads -1 without an instance, where it read 0 without a character.
    expectReport(bare[0], {num(6), num(0), num(-1), num(7), num(0), num(0), num(0)});
}

// Speed is given in whole percent and stored as a factor: 150 becomes 1.5, while 2.9 is cut to 2
// and becomes 0.02. The frame loses its fraction too, so 5.7 becomes 5, and negative values of
// either end at 0.
TEST(CharacterLoadingFunctions, InstanceSpeedAndFrameAreClampedAtZero)
{
    ScriptApiWorld world;
    CCharaAnimFile* file = world.requestAnimationFile("ch100.pxd", {"100"}, {2});
    ASSERT_NE(file, nullptr);
    // The instance is built from the file's contents, so frames have to run until the file is
    // loaded before giveInstance is called.
    ASSERT_TRUE(world.framesUntil([&] { return file->loaded != 0; }));
    auto enemy = world.put(VW_CHARACTER_TYPE_ENEMY, 100, CHARACTER_STATE_NONE);
    world.giveInstance(*enemy, *file);
    ASSERT_TRUE(enemy->pixie);
    g_scriptMgr->resetCurrentObject(enemy);
    struct Case {
        const char* lua;
        f32 speed;
        f32 frame;
    };
    for (const Case& c : {Case{"VwCharacterSetAnimationSpeed(-50)", 0.0f, 0.0f},
                          Case{"VwCharacterSetAnimationSpeed(150)", 1.5f, 0.0f},
                          Case{"VwCharacterSetAnimationSpeed(2.9)", 0.02f, 0.0f},
                          Case{"VwCharacterSetAnimationFrame(-3)", 1.0f, 0.0f},
                          Case{"VwCharacterSetAnimationFrame(5.7)", 1.0f, 5.0f}}) {
        SCOPED_TRACE(c.lua);
        // Both fields are reset before each call, so a value left by the previous case can't pass
        // for a result of this one. The frame's 9 differs from every frame expected in the table.
        enemy->pixie->speed = 1.0f;
        enemy->pixie->frame = 9.0f;
        world.run(c.lua);
        EXPECT_FLOAT_EQ(enemy->pixie->speed, c.speed);
        // The frame column counts just for the calls that set the frame. After a speed call the
        // frame must still be 9, whatever the table holds.
        EXPECT_FLOAT_EQ(enemy->pixie->frame, std::string(c.lua).find("Frame") != std::string::npos ? c.frame : 9.0f);
    }
    // A fractional frame shows that the getter cuts off the fraction: 3.75 is reported as 3.
    enemy->pixie->frame = 3.75f;
    enemy->pixie->stopped = 1;
    const std::vector<Report>& reports =
        world.run("VwCharacterSetAnimationSkip()\n"
                  "TestReport(VwCharacterGetAnimationFrame(), VwCharacterIsAnimationEnd())");
    ASSERT_EQ(reports.size(), 1u);
    expectReport(reports[0], {num(3), num(1)});
    EXPECT_EQ(enemy->pixie->continueOnce, 1);
}

// Both setters first reduce the number to an integer, so 0.5 counts as 0 for each. They part on
// negative values: -1 leaves the automatic direction off but turns frame keeping on.
TEST(CharacterLoadingFunctions, AutoDirectionSetsAboveZeroFrameKeepingOnAnythingButZero)
{
    struct Case {
        const char* flag;
        u8 autoDirection;
        u8 framePreserve;
    };
    // 3e9 does not fit a signed 32-bit integer, whose largest value is 2147483647. It must come
    // out as not above zero yet not zero, which gives 0 for the first flag and 1 for the second.
    for (const Case& c : {Case{"-1", 0, 1}, Case{"0.5", 0, 0}, Case{"1", 1, 1}, Case{"0", 0, 0}, Case{"3e9", 0, 1}}) {
        SCOPED_TRACE(c.flag);
        ScriptApiWorld world;
        world.runAsCharacter(std::string("VwCharacterSetAutoDirection(") + c.flag +
                             ")\nVwCharacterSetAnimationFramePreserve(" + c.flag + ")");
        ASSERT_TRUE(world.finished());
        EXPECT_EQ(world.rowCharacter->autoDirection, c.autoDirection);
        EXPECT_EQ(world.rowCharacter->animationFramePreserve, c.framePreserve);
    }
}

TEST(CharacterLoadingFunctions, LoadNextPollsTheFilesLoadedFlag)
{
    struct Case {
        const char* name;
        bool writeFile;
        bool loadedFirst;
        double first, last;
        size_t mostPolls;
    };
    // For the missing file both the first and the last poll must be 0: a failed load looks to the
    // script just like one still under way, so a script that waits for 1 needs its own limit.
    for (const Case& c : {Case{"a file being loaded", true, false, 0, 1, 10},
                          Case{"a file already loaded", true, true, 1, 1, 1},
                          Case{"a file that fails", false, false, 0, 0, 10}}) {
        SCOPED_TRACE(c.name);
        ScriptApiWorld world;
        CCharaAnimFile* file = c.writeFile ? world.requestAnimationFile("ch100.pxd", {"100"}, {2})
                                           : new CCharaAnimFile(i32(g_graResTable->nextTextureId++), false);
        // The request is accepted although no ch404.pxd was written. The failure shows later,
        // through failed().
        if (!c.writeFile)
            ASSERT_TRUE(g_resourceMgr->request("ch404.pxd", file));
        if (c.loadedFirst)
            ASSERT_TRUE(world.framesUntil([&] { return file->loaded != 0; }));
        auto enemy = world.put(VW_CHARACTER_TYPE_ENEMY, 100, CHARACTER_STATE_NONE);
        // The file is handed to the character directly, so the reference that the character now
        // holds is counted by hand as well.
        file->refs += 1;
        enemy->animFile = file;
        g_scriptMgr->resetCurrentObject(enemy);
        // The script polls once per frame and returns at the first 1, so the number of reports is
        // the number of polls. A file that was loaded beforehand must answer on the first.
        const std::vector<Report>& reports =
            world.run("for i = 1, 10 do local n = VwCharacterLoadNext() TestReport(n) if n == 1 then return end "
                      "Yield() end",
                      10);
        ASSERT_FALSE(reports.empty());
        EXPECT_LE(reports.size(), c.mostPolls);
        expectReport(reports.front(), {num(c.first)});
        expectReport(reports.back(), {num(c.last)});
        EXPECT_EQ(file->failed(), !c.writeFile);
    }
}

TEST(CharacterLoadingFunctions, TheNumberAndAnimationFileNumberAreStoredAsGiven)
{
    ScriptApiWorld world;
    const std::vector<Report>& reports = world.runAsCharacter("VwCharacterSetAnimeId(2000)\n"
                                                              "VwCharacterChangePlayerResourceId(4321)\n"
                                                              "TestReport(VwCharacterGetAnmId(), VwCharacterGetState())");
    ASSERT_EQ(reports.size(), 1u);
    expectReport(reports[0], {num(2000), num(2)});
    EXPECT_EQ(world.rowCharacter->resourceId, 4321);
    // No script is added for 4321 in this test, yet the character must still hold one after the
    // change of number.
    EXPECT_NE(world.rowCharacter->script, nullptr);
}

// The order of the reports is the point here: 0 from Exit() before the change, 500 from the new
// initialize script, and then the old script's own line, where Exit() has become 1. An update
// script that yields in a loop can use that value to know when to end.
TEST(CharacterLoadingFunctions, ANewNumberFromTheCharactersOwnScriptRunsItsInitializeInTheCall)
{
    ScriptApiWorld world;
    world.addCharacterScripts(VW_CHARACTER_TYPE_ENEMY, 77, "TestReport(600)",
                              "TestReport(500)\nVwCharacterSetNextState(VW_CHARACTER_STATE_ACTIVE)");
    const std::vector<Report>& reports =
        world.runAsCharacter("TestReport(Exit())\n"
                             "VwCharacterChangeResourceId(77)\n"
                             "TestReport(Exit(), VwCharacterGetCurrentId())");
    ASSERT_TRUE(world.finished());
    ASSERT_EQ(reports.size(), 3u);
    const double self = world.rowCharacter->id;
    expectReport(reports[0], {num(0)});
    // The new initialize script ran inside the call; the old coroutine was
    // not resumed there: it went on after the call, told to end.
    expectReport(reports[1], {num(500)});
    // VwCharacterGetCurrentId returns two values, type and id, so this report has three. The id
    // shows that the character is still the current object after the nested script.
    expectReport(reports[2], {num(1), num(1), num(self)});
    EXPECT_EQ(world.rowCharacter->resourceId, 77);
    EXPECT_EQ(world.rowCharacter->state, VW_CHARACTER_STATE_ACTIVE);
    // The old coroutine ended when its resume returned; 77's update runs next.
    world.frame();
    // The reference still points at the live list, so the report made during this frame appears in
    // it without another run.
    ASSERT_EQ(reports.size(), 4u);
    // Only the character's current coroutine is left with the host.
    EXPECT_EQ(g_scriptHost->contextCount(), 1u);
    expectReport(reports[3], {num(600)});
}

TEST(CharacterLoadingFunctions, AnUnchangedNumberKeepsTheCharacterButPreparesItsScriptAndRunsInitializeScripts)
{
    ScriptApiWorld world;
    world.addCharacterScripts(VW_CHARACTER_TYPE_ENEMY, 50, "TestReport(50)");
    world.addCharacterScripts(VW_CHARACTER_TYPE_ENEMY, 60, "Yield()", "TestReport(60)\nVwCharacterSetNextState(2)");
    world.installScripts();
    auto kept = world.put(VW_CHARACTER_TYPE_ENEMY, 50);
    // This character is left in its initial state, so its initialize script is still due when the
    // other character's call starts the pass over all of them.
    auto pending = world.put(VW_CHARACTER_TYPE_ENEMY, 60, CHARACTER_STATE_INIT);
    const auto before = kept->script;
    g_scriptMgr->resetCurrentObject(kept);
    const std::vector<Report>& reports =
        world.run("VwCharacterChangeResourceId(50)\nTestReport(VwCharacterGetCurrentId())");
    ASSERT_EQ(reports.size(), 2u);
    expectReport(reports[0], {num(60)});
    // The last character the initialize pass ran is the current object now.
    expectReport(reports[1], {num(1), num(pending->id)});
    EXPECT_EQ(kept->state, VW_CHARACTER_STATE_ACTIVE);
    // The number did not change, but the script is prepared anew, so a pointer to the old one
    // taken before the call is out of date afterwards.
    EXPECT_NE(kept->script, before);
    EXPECT_NE(kept->script, nullptr);
}

TEST(CharacterLoadingFunctions, AFileLoadsInStepsAndTheInstanceComesWithTheLastStep)
{
    ScriptApiWorld world;
    world.writeData("ch100.pxd", worldtest::animationObjects({"100"}, {2, 12}));
    // The first VwCharacterLoadLast comes before any file was asked for and must do no harm. Once
    // VwCharacterLoadStart has run, the loop yields between polls, because loading advances with
    // the frames and a loop without Yield would not end.
    const std::vector<Report>& reports =
        world.runAsCharacter("VwCharacterLoadLast()\n"
                             "VwCharacterLoadStart()\n"
                             "TestReport(VwCharacterLoadNext(), VwCharacterIsAnimationEnd())\n"
                             "while VwCharacterLoadNext() == 0 do Yield() end\n"
                             "VwCharacterLoadLast()\n"
                             "VwCharacterSetAnimation(1)\n"
                             "TestReport(VwCharacterLoadNext(), VwCharacterGetAnimation())",
            50, VW_CHARACTER_TYPE_ENEMY, 100);
    ASSERT_TRUE(world.finished());
    ASSERT_EQ(reports.size(), 2u);
    expectReport(reports[0], {num(0), num(0)});
    expectReport(reports[1], {num(1), num(1)});
    ASSERT_NE(world.rowCharacter->animFile, nullptr);
    EXPECT_TRUE(world.rowCharacter->pixie);

    // Another character of the number finds the file loaded at once; Set
    // takes it and makes the instance in the same call.
    auto second = world.put(VW_CHARACTER_TYPE_ENEMY, 100, CHARACTER_STATE_NONE);
    auto third = world.put(VW_CHARACTER_TYPE_ENEMY, 100, CHARACTER_STATE_NONE);
    g_scriptMgr->resetCurrentObject(second);
    // One script serves two characters: the file is requested for the second, then
    // VwCharacterSetCurrentId moves the current object to the third before VwCharacterSet. All of
    // them must end up sharing one file object.
    const std::vector<Report>& again = world.run("VwCharacterLoadStart()\nTestReport(VwCharacterLoadNext())\n"
                                                 "VwCharacterSetCurrentId(1, " +
                                                 std::to_string(third->id) + ")\nVwCharacterSet()");
    ASSERT_EQ(again.size(), 1u);
    expectReport(again[0], {num(1)});
    EXPECT_EQ(second->animFile, world.rowCharacter->animFile);
    EXPECT_EQ(third->animFile, world.rowCharacter->animFile);
    EXPECT_TRUE(third->pixie);
}

TEST(CharacterLoadingFunctions, SetWithoutAHeldFileLeavesTheCharacterWithoutOne)
{
    ScriptApiWorld world;
    world.writeData("ch100.pxd", worldtest::animationObjects({"100"}, {2}));
    world.runAsCharacter("VwCharacterSet()\nVwCharacterLoadLast()\nVwCharacterSetAnimation(2)", 3,
        VW_CHARACTER_TYPE_ENEMY, 100);
    ASSERT_TRUE(world.finished());
    EXPECT_EQ(world.rowCharacter->animFile, nullptr);
    EXPECT_FALSE(world.rowCharacter->pixie);
    // The data exists on disk, but none of the three calls asks for it. Requesting the file is
    // left to VwCharacterLoadStart.
    EXPECT_EQ(g_resourceMgr->find("ch100.pxd"), nullptr);
}

// VwCharacterSetPlayerGroupTexId changes the number to 2100 if the character's anime id is
// kPlayerSpriteSet. With id 0 the call is ignored and the row's own number stays.
TEST(CharacterLoadingFunctions, OnlyThePlayersSpriteSetTakesACostumeNumber)
{
    for (const i32 animeId : {0, CCharacter::kPlayerSpriteSet}) {
        SCOPED_TRACE(animeId);
        ScriptApiWorld world;
        world.runAsCharacter("VwCharacterSetAnimeId(" + std::to_string(animeId) +
                             ")\nVwCharacterSetPlayerGroupTexId(2100)");
        EXPECT_EQ(world.rowCharacter->resourceId, animeId ? 2100 : ScriptApiHarness::kRowNumber);
    }
}

TEST(CharacterLoadingFunctions, OnlySetDirectionTurnsAPlayersLightToWhereThePlayerFaces)
{
    struct Case {
        const char* name;
        CharacterType type;
        bool holdFlag;
        const char* call;
        i32 direction;
        i32 targetAngle;
    };
    // Code 5 is stored as it is and gives the light an angle of -1. With flag 11 set the same call
    // ends at direction 4 and angle 90 instead. The by-vector call does turn the player, to 1, but
    // leaves the light alone.
    for (const Case& c : {Case{"code 5", VW_CHARACTER_TYPE_PLAYER, false, "VwCharacterSetDirection(5)", 5, -1},
                          Case{"held facing left", VW_CHARACTER_TYPE_PLAYER, true, "VwCharacterSetDirection(5)", 4, 90},
                          Case{"facing up", VW_CHARACTER_TYPE_PLAYER, false, "VwCharacterSetDirection(8)", 8, 180},
                          Case{"an enemy's light", VW_CHARACTER_TYPE_ENEMY, false, "VwCharacterSetDirection(8)", 8, 33},
                          Case{"by vector", VW_CHARACTER_TYPE_PLAYER, false, "VwCharacterSetDirectionByVector(-36, 100)",
                              1, 33}}) {
        SCOPED_TRACE(c.name);
        ScriptApiWorld world;
        if (c.holdFlag)
            g_gameData->flags->set(11, 1);
        world.addCharacterScripts(c.type, 10, c.call);
        world.installScripts();
        auto character = world.put(c.type, 10, CHARACTER_STATE_NONE);
        character->ghostLight = std::make_unique<CGhostLight>();
        // 33 is a marker that none of the turned angles equals, so finding it afterwards means the
        // light was not touched.
        character->ghostLight->targetAngle = 33;
        character->state = VW_CHARACTER_STATE_ACTIVE;
        character->runScript();
        world.frame();
        EXPECT_EQ(character->direction, c.direction);
        EXPECT_EQ(character->ghostLight->targetAngle, c.targetAngle);
    }
}

// The same offset is judged by two rules. VwCharacterGetDirectionByVector puts 19.8 degrees past
// its edge at 17.5 and gives 1, while facing a target uses sectors centred on the directions, with
// the edge at 22.5, and gives 2.
TEST(CharacterLoadingFunctions, FacingATargetUsesCentredSectorsAndAMissingOneChangesNothing)
{
    ScriptApiWorld world;
    auto target = world.put(VW_CHARACTER_TYPE_GIMMICK, 5, CHARACTER_STATE_NONE);
    world.addCharacterScripts(VW_CHARACTER_TYPE_ENEMY, 10,
        "VwCharacterSetDirection(8)\nVwCharacterSetDirectionToTarget(3, 99)\n"
        "TestReport(VwCharacterGetDirectionByVector(-36, 100))\n"
        "VwCharacterSetDirectionToTarget(3, " + std::to_string(target->id) + ")\nTestReport()\nYield()");
    world.installScripts();
    auto enemy = world.put(VW_CHARACTER_TYPE_ENEMY, 10);
    // The script does its work in the frame below, so both positions have to be set before it. The
    // offset is 64 - 100 = -36 across and 200 - 100 = 100 down.
    enemy->x = 100.0f;
    enemy->y = 100.0f;
    // At (-36, 100) from the enemy: 19.8 degrees from down.
    target->x = 64.0f;
    target->y = 200.0f;
    world.frame();
    // The second, empty report comes after both target calls, so its presence shows that the
    // unknown id 99 did not stop the script.
    ASSERT_EQ(ScriptApiHarness::reports().size(), 2u);
    expectReport(ScriptApiHarness::reports()[0], {num(1)});
    EXPECT_EQ(enemy->direction, 2);
}

TEST(CharacterLoadingFunctions, HugeAndOddNumbersRunClean)
{
    ScriptApiWorld world;
    world.writeData("ch100.pxd", worldtest::animationObjects({"100"}, {2}));
    // The file is loaded first, so that the extreme values reach a character with its animation
    // file in place and not one the calls would skip.
    world.runAsCharacter("VwCharacterLoadStart()\nwhile VwCharacterLoadNext() == 0 do Yield() end\n"
                         "VwCharacterLoadLast()\n"
                         "VwCharacterSetDirection(2147483647)\nVwCharacterSetAnimation(2147483647)\n"
                         "VwCharacterSetAnimation(-2147483648)\nVwCharacterSetDirectionByVector(0/0, 1e39)\n"
                         "VwCharacterSetAnimationSpeed(3e9)\nVwCharacterSetAnimationFrame(2147483647)\n"
                         "TestReport(VwCharacterGetAnimation(), VwCharacterGetDirectionByVector(1e39, 0/0))",
        50, VW_CHARACTER_TYPE_ENEMY, 100);
    ASSERT_TRUE(world.finished());
    ASSERT_EQ(ScriptApiHarness::reports().size(), 1u);
    // An animation number outside the file is stored unchanged, here the lowest 32-bit integer. A
    // NaN in either component decides the direction, even beside an infinite one, and gives 2.
    expectReport(ScriptApiHarness::reports()[0], {num(-2147483648.0), num(2)});
    EXPECT_EQ(world.rowCharacter->direction, 2);
}

} // namespace
