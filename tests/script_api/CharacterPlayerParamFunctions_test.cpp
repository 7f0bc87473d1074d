/*
 * Runs short Lua texts against a ScriptApiWorld and checks both what they report and what they
 * leave on g_charMgr and on the placed characters. A test first builds its world, then loads
 * tables or places characters, picks the current object where the call depends on one, runs the
 * text and compares the first report with the expected numbers. The managers are globals, so a
 * case table either builds a new world for each case or sets the fields it relies on again before
 * each run. Table rows have to be written and fully loaded before a script asks for them.
 */
#include "ScriptApiRows.h"

#include "framework/Data/CCharacterDataBase.h"
#include "framework/Data/CHoldDataBase.h"
#include "framework/Data/CPlayerDataBase.h"
#include "framework/Data/TableStrides.h"
#include "writers/CharacterTableRows.h"
#include "writers/TableWriter.h"

#include <gtest/gtest.h>

#include <string>

using scriptapitest::approx;
using scriptapitest::expectReport;
using scriptapitest::num;
using scriptapitest::Report;
using scriptapitest::ScriptApiWorld;

namespace {

// The position is assigned after put, which takes none, so a character placed without coordinates
// stands at (0, 0) wherever put left it.
std::shared_ptr<CCharacter> placed(ScriptApiWorld& world, CharacterType type, i32 number, f32 x = 0, f32 y = 0)
{
    std::shared_ptr<CCharacter> c = world.put(type, number, CHARACTER_STATE_NONE);
    c->x = x;
    c->y = y;
    return c;
}

// The character, player and hold tables written to gamedata/ and loaded.
void loadTables(ScriptApiWorld& world, const std::vector<tools::CharacterRow>& characters,
                const std::vector<tools::PlayerRow>& players, const std::vector<tools::HoldRow>& holds)
{
    // An empty row list still gives a file, just one without rows, so all three loads below have
    // something to read and all three loaded flags can be waited for.
    std::vector<tools::TableRecord> c, p, h;
    for (const auto& row : characters)
        c.push_back(row.record());
    for (const auto& row : players)
        p.push_back(row.record());
    for (const auto& row : holds)
        h.push_back(row.record());
    // The files must be in place before the load calls that read them.
    world.writeData("CharacterDataBase.dat", tools::writeTable(kCharacterTableStride, c));
    world.writeData("PlayerDataBase.dat", tools::writeTable(kPlayerTableStride, p));
    world.writeData("HoldDataBase.dat", tools::writeTable(kHoldTableStride, h));
    g_charMgr->loadCharacterDB();
    g_charMgr->loadPlayerDB();
    g_charMgr->loadHoldDB();
    // The loads finish over later frames, so frames are run until all three tables say they are
    // loaded. A failed ASSERT here leaves only this helper, not the test that called it.
    ASSERT_TRUE(world.framesUntil([] {
        return g_charMgr->characterDB->loaded && g_charMgr->playerDB->loaded && g_charMgr->holdDB->loaded;
    }));
}

TEST(CharacterPlayerParamFunctions, APlayersRecordSetsTheStaminaTableAndSpeedsButNotTheStamina)
{
    ScriptApiWorld world;
    // The two rows differ in every value, so a result shows which row was read.
    loadTables(world, {}, {{2000, 720, {2, 3, 4, 5}, 4.5f, 6.25f}, {2001, 100, {9, 9, 9, 9}, 1.0f, 2.0f}}, {});
    auto player = placed(world, VW_CHARACTER_TYPE_PLAYER, 2000);
    // The enemy's number has a row in the player table, so when its case changes nothing, the
    // reason is its kind and not a missing row.
    auto enemy = placed(world, VW_CHARACTER_TYPE_ENEMY, 2001);
    struct Case {
        const char* name;
        std::shared_ptr<CCharacter> current;
        const char* call;
        i32 staminaMax;
        f32 walk, dash;
    };
    // The stamina maximum is twice the row's value: -1 takes the current player's own number,
    // 2000, and gives 720 * 2 = 1440, while 2001 gives 100 * 2 = 200. A number without a row and a
    // current object that is an enemy both leave the values set below.
    for (const Case& k : {Case{"own number", player, "VwPlayerSetDatabaseParam(-1)", 1440, 4.5f, 6.25f},
                          Case{"another number", player, "VwPlayerSetDatabaseParam(2001)", 200, 1.0f, 2.0f},
                          Case{"no record", player, "VwPlayerSetDatabaseParam(5)", 10, 4.0f, 5.75f},
                          Case{"an enemy", enemy, "VwPlayerSetDatabaseParam(-1)", 10, 4.0f, 5.75f}}) {
        SCOPED_TRACE(k.name);
        // One world serves all four cases, so what the previous case loaded is overwritten here.
        // These values match neither row, which makes an unchanged field recognisable.
        g_charMgr->staminaMax = 10;
        g_charMgr->stamina = 7;
        g_charMgr->walkSpeed = 4.0f;
        g_charMgr->dashSpeed = 5.75f;
        g_scriptMgr->resetCurrentObject(k.current);
        world.run(std::string(k.call) +
                  "\nTestReport(VwPlayerGetDatabaseWalkSpeed(), VwPlayerGetDatabaseDashSpeed())");
        expectReport(world.reports()[0], {num(k.walk), num(k.dash)});
        EXPECT_EQ(g_charMgr->staminaMax, k.staminaMax);
        // The stamina stays at 7 even when the maximum goes from 10 to 1440: a new record does not
        // refill it.
        EXPECT_EQ(g_charMgr->stamina, 7);
    }
    // The second case was the last to find a row, so the 9 of row 2001 is still there. The first
    // case alone would have left 2, and the two cases after the second wrote nothing.
    EXPECT_EQ(g_charMgr->staminaPay[0], 9);
}

TEST(CharacterPlayerParamFunctions, TheEmblemRaisesTheDashByAFifthWhileItsTimerRuns)
{
    struct Case {
        i32 talisman, timer;
        f32 dash;
    };
    // Both conditions are needed: talisman 5 with a running timer gives 5.75 + 1.15 = 6.9, while
    // talisman 5 with timer 0, or talisman 2 with timer 10, stays at 5.75.
    for (const Case& k : {Case{0, 0, 5.75f}, Case{5, 10, 5.75f + 5.75f * 0.2f}, Case{5, 0, 5.75f},
                          Case{2, 10, 5.75f}}) {
        // The label joins both values: talisman 5 with timer 10 reads 510.
        SCOPED_TRACE(k.talisman * 100 + k.timer);
        ScriptApiWorld world;
        g_charMgr->equipTalisman = k.talisman;
        g_charMgr->emblemTimer = k.timer;
        world.run("TestReport(VwPlayerGetDatabaseDashSpeed())");
        expectReport(world.reports()[0], {num(k.dash)});
        // States the result as a plain number too, so that the formula in the table is not the
        // only measure. The tolerance is there because the speed is computed in f32.
        EXPECT_NEAR(world.reports()[0][0].number, k.timer && k.talisman == 5 ? 6.9 : 5.75, 1e-6);
    }
}

TEST(CharacterPlayerParamFunctions, TheEnemyGettersReadKindsZeroToTwoOfTheCurrentObjectsRecord)
{
    ScriptApiWorld world;
    tools::CharacterRow row;
    row.number = 700;
    row.aiType = {11, 12, 13};
    row.waitFrames = 45;
    row.contactRadius = 12.5f;
    // Each column has its own hundred and each kind its own last digit, so a getter that reads the
    // wrong column or kind gives a number that tells which: the fourth value of kind 2 is 402.
    for (int k = 0; k < 3; ++k)
        row.kinds[size_t(k)] = {100 + k, 200 + k, 300 + k, 400 + k, 500 + k, 600 + k};
    loadTables(world, {row}, {}, {});
    auto enemy = placed(world, VW_CHARACTER_TYPE_ENEMY, 700);
    g_scriptMgr->resetCurrentObject(enemy);
    const char* getters[] = {"VwCharacterGetAIType", "VwCharacterGetActRange", "VwCharacterGetActDegree",
                             "VwCharacterGetAttackRange", "VwCharacterGetAttackDegree",
                             "VwCharacterGetChargeFlrame", "VwCharacterGetRecoveryFlrame"};
    // 3 and -1 lie just outside the three kinds on either side and must read 0 instead of reaching
    // past the array.
    for (int kind : {0, 1, 2, 3, -1}) {
        SCOPED_TRACE(kind);
        // Builds one TestReport call with the seven getters in array order, followed by the two
        // that take no kind. The expected list below has to keep that order.
        std::string lua = "TestReport(";
        for (const char* g : getters)
            lua += std::string(g) + "(" + std::to_string(kind) + "), ";
        world.run(lua + "VwCharacterGetToWaitFlame(), VwCharacterGetContactRadius())");
        const bool known = kind >= 0 && kind < 3;
        // Used only for a known kind: kind 2 gives 13, the last entry of aiType.
        const double ai = 11 + kind;
        // For kind 2 the list is 13, 102, 202, 302, 402, 502, 602. The 45 and 12.5 belong to the
        // whole record, so they are the same for an unknown kind.
        expectReport(world.reports()[0],
                     {num(known ? ai : 0), num(known ? 100 + kind : 0), num(known ? 200 + kind : 0),
                      num(known ? 300 + kind : 0), num(known ? 400 + kind : 0), num(known ? 500 + kind : 0),
                      num(known ? 600 + kind : 0), num(45), num(12.5)});
    }
    // No record, then no current object.
    for (int without = 0; without < 2; ++without) {
        // Number 701 has no row, so its getters fall back to 0. The second pass takes the current
        // object away altogether and expects the same zeros.
        if (without == 0)
            g_scriptMgr->resetCurrentObject(placed(world, VW_CHARACTER_TYPE_ENEMY, 701));
        else
            world.removeCurrentObject();
        world.run("TestReport(VwCharacterGetAIType(0), VwCharacterGetToWaitFlame(), VwCharacterGetContactRadius())");
        expectReport(world.reports()[0], {num(0), num(0), num(0)});
    }
}

TEST(CharacterPlayerParamFunctions, TheCarrySpeedIsOfWhatTheMainPlayerCarriesWhileItIsRegistered)
{
    struct Case {
        const char* name;
        i32 carriedNumber;
        bool carries, removed;
        double speed;
    };
    // Only the first case meets all conditions: something is lifted, it is registered, and its
    // number has a row.
    for (const Case& k : {Case{"carrying", 3001, true, false, 2.5}, Case{"carrying nothing", 3001, false, false, 0},
                          Case{"no record", 3002, true, false, 0}, Case{"carried one removed", 3001, true, true, 0}}) {
        SCOPED_TRACE(k.name);
        ScriptApiWorld world;
        // The second row is 3003, so the table lacks 3002 but has a neighbour on each side. A
        // lookup that settled for the nearest row would give 2.5 or 9 instead of 0.
        loadTables(world, {}, {}, {{3001, 5, 2.5f}, {3002 + 1, 5, 9.0f}});
        auto player = world.putMainPlayer();
        // The item stands in the world in every case. When it is not lifted its row must not
        // count, although the row exists.
        auto item = placed(world, VW_CHARACTER_TYPE_ITEM, k.carriedNumber);
        if (k.carries)
            player->lifted = item;
        // The local pointer keeps the item alive after the removal, so the expected 0 comes from
        // its no longer being registered, not from its being destroyed.
        if (k.removed)
            g_charMgr->remove(item->type, item->id);
        world.run("TestReport(VwCharacterGetSpeedLift())");
        expectReport(world.reports()[0], {num(k.speed)});
    }
}

TEST(CharacterPlayerParamFunctions, DiscoveryIsSetOnTheSelectedEnemiesWithinTheRadius)
{
    ScriptApiWorld world;
    // Two enemies share a number at different distances and a third has another number at the near
    // distance, so choice by number and choice by radius can be told apart.
    auto near = placed(world, VW_CHARACTER_TYPE_ENEMY, 40010, 100, 0);
    auto far = placed(world, VW_CHARACTER_TYPE_ENEMY, 40010, 400, 0);
    auto other = placed(world, VW_CHARACTER_TYPE_ENEMY, 500, 100, 0);
    world.run("VwCharacterIdSetState(0, 1, -1)");
    EXPECT_EQ(near->discoveryState, 0) << "without a main player nothing changes";
    auto player = world.putMainPlayer();
    // Number 0 selects enemies of any number, and a radius of -1 sets no limit: even the one at
    // 400 is reached.
    world.run("VwCharacterIdSetState(0, 1, -1)");
    for (const auto& e : {near, far, other}) {
        EXPECT_EQ(e->discoveryState, 1);
        EXPECT_EQ(e->discoveryTarget, player->key());
    }
    // Number and radius must both fit. The near one at 100 is inside 300, the far one at 400 is
    // not, and the other is closer than 300 but has number 500.
    world.run("VwCharacterIdSetState(40010, 0, 300)");
    EXPECT_EQ(near->discoveryState, 0);
    EXPECT_EQ(far->discoveryState, 1);
    EXPECT_EQ(other->discoveryState, 1);
    // Exactly at the radius is not within it; a lost state names no target.
    other->discoveryTarget = {0, 0};
    world.run("VwCharacterIdSetState(500, 2, 100)");
    EXPECT_EQ(other->discoveryState, 1);
    // With -3 both numbers are selected again, and this radius does count: 100 is within 101, 400
    // is not.
    world.run("VwCharacterIdSetState(-3, 2, 101)");
    EXPECT_EQ(other->discoveryState, 2);
    EXPECT_EQ(near->discoveryState, 2);
    EXPECT_EQ(far->discoveryState, 1);
    // The target is still as it was zeroed above, so setting state 2 did not write the player's
    // key.
    EXPECT_EQ(other->discoveryTarget, (CharacterKey{0, 0}));
}

TEST(CharacterPlayerParamFunctions, FollowersArePlacedBehindTheMainPlayerWithAnimationOne)
{
    struct Case {
        const char* name;
        bool player;
        f32 x, y;
    };
    // Facing down, behind means further up the screen: 400 - 80 = 320 with x unchanged. Without a
    // main player the followers are still moved, to (0, 0), and not left at (10, 10).
    for (const Case& k : {Case{"behind the player facing down", true, 500, 320}, Case{"no main player", false, 0, 0}}) {
        SCOPED_TRACE(k.name);
        ScriptApiWorld world;
        if (k.player) {
            auto player = world.putMainPlayer();
            player->x = 500;
            player->y = 400;
            player->direction = 2;
        }
        std::vector<std::shared_ptr<CCharacter>> followers;
        // The repeated number checks that all characters with a follower's number move, not just
        // the first one found; they end on the same spot.
        for (i32 number : {49251, 49013, 49251})
            followers.push_back(placed(world, VW_CHARACTER_TYPE_GIMMICK, number, 10, 10));
        // Neither may move: the gimmick has the right kind but another number, the enemy has a
        // follower's number but the wrong kind.
        auto stranger = placed(world, VW_CHARACTER_TYPE_GIMMICK, 49024, 10, 10);
        auto enemy = placed(world, VW_CHARACTER_TYPE_ENEMY, 49251, 10, 10);
        for (const auto& f : followers)
            f->z = 5;
        world.run("VwCharacterWarpFollowCharacterToPlayerNear()");
        for (const auto& f : followers) {
            EXPECT_EQ(f->x, k.x);
            EXPECT_EQ(f->y, k.y);
            EXPECT_EQ(f->z, 0.0f);
            EXPECT_EQ(f->animation, 1);
            // The move is done at once, so no motion is left that would carry on in later frames.
            EXPECT_TRUE(f->motions.empty());
        }
        EXPECT_EQ(stranger->x, 10.0f);
        EXPECT_EQ(enemy->x, 10.0f);
    }
}

TEST(CharacterPlayerParamFunctions, APursuerIsAnEnemyNumberedFrom10000To10019But10011)
{
    struct Case {
        CharacterType type;
        i32 number;
        double found;
    };
    // Both ends of the range count, 10020 is just past it, 10011 is left out in the middle, and a
    // gimmick with a fitting number is no pursuer.
    for (const Case& k : {Case{VW_CHARACTER_TYPE_ENEMY, 10011, 0}, Case{VW_CHARACTER_TYPE_ENEMY, 10019, 1},
                          Case{VW_CHARACTER_TYPE_ENEMY, 10000, 1}, Case{VW_CHARACTER_TYPE_ENEMY, 10020, 0},
                          Case{VW_CHARACTER_TYPE_GIMMICK, 10019, 0}}) {
        // Both cases of 10019 carry this same label; the expected value tells the enemy, 1, from
        // the gimmick, 0.
        SCOPED_TRACE(k.number);
        ScriptApiWorld world;
        placed(world, k.type, k.number);
        world.run("TestReport(VwCharacterGetPursuerExist())");
        expectReport(world.reports()[0], {num(k.found)});
    }
}

TEST(CharacterPlayerParamFunctions, TheMouseHeldAwayFromThePlayerPullsItInOneOfEightSectors)
{
    struct Case {
        const char* name;
        i32 mouseX, mouseY;
        bool held;
        double x, y;
    };
    // The player is drawn at (480, 272): (500, 262) less the scroll, with its height.
    const Case cases[] = {
        {"not held", 480, 172, false, 0, 0},
        {"100 above", 480, 172, true, 0, -1},
        {"10 away", 480, 262, true, 0, 0},
        {"down and right", 580, 372, true, 1, 1},
        {"left", 380, 272, true, -1, 0},
        // 20 degrees from down toward the left is already down-left; toward the right still down.
        {"20 toward the left", 444, 371, true, -1, 1},
        {"20 toward the right", 516, 371, true, 0, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ScriptApiWorld world;
        auto player = world.putMainPlayer();
        // Together these give the drawn position: x = 500 - 30 + 10 = 480 with the camera offset,
        // and y = 262 - 10 + 20 = 272. The mouse offsets in the table are measured from there.
        player->x = 500;
        player->y = 262;
        player->height = 20;
        player->scrollX = 30;
        player->scrollY = 10;
        player->cameraOffsetX = 10;
        world.setMouse(k.mouseX, k.mouseY, k.held);
        // The script yields once before it reports, so it needs the second frame asked for here.
        // With the argument 16, a mouse 10 away gives no pull and one 100 away does.
        world.run("Yield()\nTestReport(VwCharacterGetMouseMove(16))", 2);
        ASSERT_EQ(world.reports().size(), 1u);
        expectReport(world.reports()[0], {num(k.x), num(k.y)});
    }
    // Without a main player there is nothing to measure from: the same held mouse that gave (0,
    // -1) above now gives (0, 0).
    ScriptApiWorld world;
    world.setMouse(480, 172, true);
    world.run("Yield()\nTestReport(VwCharacterGetMouseMove(16))", 2);
    expectReport(world.reports()[0], {num(0), num(0)});
}

TEST(CharacterPlayerParamFunctions, TheManagersSettingsAndTheCurrentObjectsPushSettings)
{
    ScriptApiWorld world;
    auto gimmick = placed(world, VW_CHARACTER_TYPE_GIMMICK, 100);
    g_scriptMgr->resetCurrentObject(gimmick);
    // The push calls write to the current object and the death type to the manager. The 2.5 is
    // stored as a whole number, 2, with the fraction cut off.
    world.run("VwCharacterSetPushDirection(8)\nVwCharacterSetPushType(2.5)\nVwCharacterSetPlayerDeathType(4)\n"
              "TestReport(VwCharacterGetPlayerIconType(), VwCharacterGetPlayerControlType())");
    // In a new world the icon type is still -1, and the control type is read from the manager's
    // playerGroup.
    expectReport(world.reports()[0], {num(-1), num(g_charMgr->playerGroup)});
    EXPECT_EQ(gimmick->pushDirection, 8);
    EXPECT_EQ(gimmick->pushType, 2);
    EXPECT_EQ(g_charMgr->playerDeathType, 4);
}

} // namespace
