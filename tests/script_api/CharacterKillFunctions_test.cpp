/*
 * Checks the script calls with which the current object reaches, kills, marks or boots other
 * characters. Reach loads a table of killer records, puts the killer at (300, 300) and makes it
 * the current object; its tests place targets around it, run one script line at a time through
 * call() and look at both the reported number and the state of the targets. Boot builds on that
 * set-up, but makes a player the current object and the killer the boot object. Tests that loop
 * over cases keep one world, so each case first puts back whatever the call before may have
 * changed.
 */
#include "HitBoxCharacters.h"
#include "ScriptApiRows.h"

#include "framework/Data/CCharacterDataBase.h"
#include "framework/Data/TableStrides.h"
#include "writers/CharacterTableRows.h"
#include "writers/TableWriter.h"

#include <gtest/gtest.h>

#include <string>

using namespace scriptapitest;

namespace {

using Ref = std::shared_ptr<CCharacter>;

constexpr i32 kDead = VW_CHARACTER_STATE_DEATH;
// at() gives this state to each character it puts. Tests also write it back to revive a target,
// because a kill passes over the dead and would count 0.
constexpr i32 kAlive = VW_CHARACTER_STATE_ACTIVE;
// Killers with records: contact radius 30 and death types 6, 7 and 4.
constexpr i32 kKiller = 500;
// The 7 of this record does not reach playerDeathType, which is 1 after a kill by this number,
// while the 6 and the 4 of the other two records arrive unchanged.
constexpr i32 kBadDeathType = 501;
constexpr i32 kItemKiller = 502;
// No row is written for this number, so a killer that carries it has neither a contact radius nor
// a death type to look up.
constexpr i32 kNoRecord = 600;

// The killer faces down (direction 2) from (300, 300) with hit radius 10;
// it is the current object.
class Reach : public ::testing::Test {
protected:
    // The order matters: the table has to be written before loadCharacterDB asks for it, and the
    // killer is put only when the records are there.
    void SetUp() override
    {
        std::vector<tools::TableRecord> rows;
        for (auto [number, deathType] : {std::pair{kKiller, 6}, std::pair{kBadDeathType, 7}, std::pair{kItemKiller, 4}}) {
            tools::CharacterRow row;
            row.number = u32(number);
            row.deathType = deathType;
            row.contactRadius = 30;
            rows.push_back(row.record());
        }
        world.writeData("CharacterDataBase.dat", tools::writeTable(kCharacterTableStride, rows));
        g_charMgr->loadCharacterDB();
        // Loading needs manager steps to get on. The loop gives it at most 50 and ends early on
        // success or failure, so a broken table fails at the assertion below instead of hanging
        // the test.
        for (int i = 0; i < 50 && !g_charMgr->characterDB->loaded && !g_charMgr->characterDB->failed(); ++i)
            world.managerStep();
        ASSERT_TRUE(g_charMgr->characterDB->loaded);
        killer = at(VW_CHARACTER_TYPE_ENEMY, kKiller, 300, 300, 10);
        g_scriptMgr->resetCurrentObject(killer);
    }

    // The default radius of 16 is the target's share wherever a range of 0 is replaced by radii,
    // as in 10 + 16 = 26 with the killer's hit radius.
    Ref at(CharacterType type, i32 number, f32 x, f32 y, f32 radius = 16)
    {
        Ref c = world.put(type, number, kAlive);
        c->x = x;
        c->y = y;
        c->hitRadius = radius;
        return c;
    }
    // Runs one call and gives back its number. The -99 stands for a report that is missing or has
    // another shape; no case expects it, so such a run shows up as a mismatch and not as a read
    // past the end.
    double call(const std::string& lua)
    {
        const std::vector<Report>& reports = world.run("TestReport(" + lua + ")");
        EXPECT_TRUE(world.finished());
        return reports.size() == 1 && reports[0].size() == 1 ? reports[0][0].number : -99;
    }

    ScriptApiWorld world;
    Ref killer;
};

TEST_F(Reach, ANegativeRangeKillsEveryoneNotHidingAtAnyDistanceOnce)
{
    const Ref near = at(VW_CHARACTER_TYPE_PLAYER, 2000, 300, 350);
    const Ref far = at(VW_CHARACTER_TYPE_PLAYER, 2000, 5000, -5000);
    const Ref hiding = at(VW_CHARACTER_TYPE_PLAYER, 2000, 300, 310);
    hiding->refugeLevel = 2;
    const Ref dead = at(VW_CHARACTER_TYPE_PLAYER, 2000, 300, 310);
    dead->state = kDead;
    // Far beyond the other targets, so its death shows that a negative range drops the distance
    // for items as well.
    const Ref item = at(VW_CHARACTER_TYPE_ITEM, 3001, -9000, 0);
    const Ref hiddenItem = at(VW_CHARACTER_TYPE_ITEM, 3001, 300, 300);
    hiddenItem->refugeLevel = 2;
    // Killed items are not counted; the dead player is passed over.
    EXPECT_EQ(call("VwCharacterKillPlayerOffset(-1, 0, 0, 0)"), 2);
    for (const Ref& c : {near, far, dead, item})
        EXPECT_EQ(c->state, kDead);
    EXPECT_EQ(hiding->state, kAlive);
    EXPECT_EQ(hiddenItem->state, kAlive);
    // near and far are dead by now and the hiding player is still out of reach, so a second kill
    // finds nobody to count.
    EXPECT_EQ(call("VwCharacterKillPlayerOffset(-1, 0, 0, 0)"), 0);
    EXPECT_EQ(call("VwCharacterKillPlayer(-1, 0)"), 0);
    // The two reach tests have no rule for negative ranges.
    near->state = kAlive;
    // near is alive again and only 50 away, so the 0 comes from the range and not from a lack of
    // living targets.
    EXPECT_EQ(call("VwCharacterActRangePlayer(-1, 0)"), 0);
    EXPECT_EQ(call("VwCharactererRangePlayer(-1, 0)"), 0);
}

// The angle is taken to each side of the facing, so 45 opens 90 degrees in all. Facing down means
// towards larger y: the player at (260, 350) is 40 aside and 50 ahead, about 38.7 degrees, and is
// hit; at (240, 350) it is 60 aside, about 50.2 degrees, and is missed.
TEST_F(Reach, TheSectorLiesAboutTheFacingForAnglesOneTo179AndTheRangeIsStrict)
{
    struct Case {
        const char* call;
        f32 x, y;
        double killed;
    };
    // A range above 0 is compared with the distance between the centres, without the radii: at
    // (300, 400) that is exactly 100, which is not below 100. With the offset (0, -100) the
    // distance is taken from (300, 200), where the player stands, and is 0; but the sector is
    // still seen from (300, 300), the player is behind, and nobody dies.
    const Case cases[] = {
        {"VwCharacterKillPlayer(100, 180)", 300, 250, 1}, // behind: no sector at 180
        {"VwCharacterKillPlayer(100, 45)", 300, 350, 1},
        {"VwCharacterKillPlayer(100, 45)", 300, 250, 0},
        {"VwCharacterKillPlayer(100, 45)", 260, 350, 1},  // 38 degrees to the left
        {"VwCharacterKillPlayer(100, 45)", 240, 350, 0},  // 50 degrees
        {"VwCharacterKillPlayer(100, 45)", 340, 350, 1},  // 322 degrees: 38 the other way round
        {"VwCharacterKillPlayer(100, 0)", 300, 400, 0},   // exactly at the range
        {"VwCharacterKillPlayer(100, 0)", 300, 399, 1},
        {"VwCharacterKillPlayer(-1, 0)", 300, 5000, 1},
        {"VwCharacterKillPlayer(-1, 45)", 300, -5000, 0}, // any distance, still in the sector
        // The offset moves the distance's end, never the sector's.
        {"VwCharacterKillPlayerOffset(30, 0, 0, 100)", 300, 400, 1},
        {"VwCharacterKillPlayerOffset(30, 45, 0, -100)", 300, 200, 0},
        {"VwCharacterKillPlayerOffset(30, 45, 0, 100)", 300, 400, 1},
        {"VwCharacterActRangePlayer(100, 45)", 260, 350, 1},
        {"VwCharacterActRangePlayer(100, 45)", 300, 250, 0},
        {"VwCharactererRangePlayer(100, 0)", 300, 400, 0},
    };
    const Ref player = at(VW_CHARACTER_TYPE_PLAYER, 2000, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " at " + std::to_string(c.x) + ", " + std::to_string(c.y));
        player->x = c.x;
        player->y = c.y;
        // A hit in the case before left the player dead, and the dead are passed over, so it has
        // to be revived each time.
        player->state = kAlive;
        EXPECT_EQ(call(c.call), c.killed);
    }
}

TEST_F(Reach, ARangeOfZeroIsTheRadiiAndAKillerWithoutRecordReachesThePlayersRadius)
{
    struct Case {
        i32 killer;
        const char* call;
        f32 distance;
        double killed;
        i32 deathType; // playerDeathType afterwards, from 1
    };
    // Without a record the killer's own hit radius does not step in: the reach is 16, the player's
    // radius alone, and not 26. That is why 15 kills and 16 does not.
    const Case cases[] = {
        {kNoRecord, "VwCharacterKillPlayer(0, 0)", 15, 1, 1},
        {kNoRecord, "VwCharacterKillPlayer(0, 0)", 16, 0, 1},
        {kKiller, "VwCharacterKillPlayer(0, 0)", 45, 1, 6}, // contact radius 30 + 16
        {kKiller, "VwCharacterKillPlayer(0, 0)", 46, 0, 1},
        {kBadDeathType, "VwCharacterKillPlayer(0, 0)", 45, 1, 1},
        // The others take the hit radius: 10 + 16.
        {kKiller, "VwCharacterKillPlayerOffset(0, 0, 0, 0)", 25, 1, 6},
        {kKiller, "VwCharacterKillPlayerOffset(0, 0, 0, 0)", 26, 0, 1},
        {kKiller, "VwCharacterActRangePlayer(0, 0)", 25, 1, 1},
        {kKiller, "VwCharactererRangePlayer(0, 0)", 26, 0, 1},
    };
    const Ref player = at(VW_CHARACTER_TYPE_PLAYER, 2000, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " by " + std::to_string(c.killer) + " at " + std::to_string(c.distance));
        killer->resourceId = c.killer;
        // The player stands to the side of a killer that faces down. This works only because an
        // angle of 0 asks for no sector.
        player->x = 300 + c.distance;
        player->y = 300;
        player->state = kAlive;
        // Set back to 1 so that a 6 can come only from this call. Misses leave the 1, and so does
        // VwCharacterActRangePlayer, which counts without killing.
        g_charMgr->playerDeathType = 1;
        EXPECT_EQ(call(c.call), c.killed);
        EXPECT_EQ(g_charMgr->playerDeathType, c.deathType);
    }
}

TEST_F(Reach, HidingLevelTwoIsOutOfEveryReachAndLevelThreeOnlyOfThePlainKillByPattern)
{
    struct Case {
        i32 refuge, pattern;
        const char* call;
        double reached;
    };
    // Level 3 escapes the plain kill for the patterns 0, 2 and 3 and is reached for -1, 1 and 4.
    // Level 2 is tried with pattern 1, one that does reach level 3, so those zeros come from the
    // level alone.
    const Case cases[] = {
        {3, 0, "VwCharacterKillPlayer(100, 0)", 0},       {3, 2, "VwCharacterKillPlayer(100, 0)", 0},
        {3, 3, "VwCharacterKillPlayer(100, 0)", 0},       {3, 1, "VwCharacterKillPlayer(100, 0)", 1},
        {3, -1, "VwCharacterKillPlayer(100, 0)", 1},      {3, 4, "VwCharacterKillPlayer(100, 0)", 1},
        {3, 0, "VwCharacterKillPlayerOffset(100, 0, 0, 0)", 1},
        {3, 0, "VwCharacterActRangePlayer(100, 0)", 1},   {3, 0, "VwCharactererRangePlayer(100, 0)", 1},
        {2, 1, "VwCharacterKillPlayer(100, 0)", 0},       {2, 1, "VwCharacterKillPlayerOffset(-1, 0, 0, 0)", 0},
        {2, 1, "VwCharacterActRangePlayer(100, 0)", 0},   {2, 1, "VwCharactererRangePlayer(100, 0)", 0},
    };
    const Ref player = at(VW_CHARACTER_TYPE_PLAYER, 2000, 300, 350);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " refuge " + std::to_string(c.refuge) + " pattern " +
                     std::to_string(c.pattern));
        player->refugeLevel = c.refuge;
        player->state = kAlive;
        // The pattern is read from the killer and the level from the player, so both have to be
        // set for a case to mean anything.
        killer->reactionGarbagePattern = c.pattern;
        EXPECT_EQ(call(c.call), c.reached);
    }
}

TEST_F(Reach, ItemsAreReachedAndKilledButCountOnlyInTheCountOfAll)
{
    killer->resourceId = kItemKiller;
    const Ref a = at(VW_CHARACTER_TYPE_ITEM, 3001, 300, 320);
    const Ref b = at(VW_CHARACTER_TYPE_ITEM, 3001, 320, 300);
    // 200 away and so outside the range of 100; the counts below must stop at 2 without the player
    // and 3 with it.
    at(VW_CHARACTER_TYPE_ITEM, 3001, 300, 500);
    EXPECT_EQ(call("VwCharacterActRangePlayer(100, 0)"), 0);
    EXPECT_EQ(call("VwCharactererRangePlayer(100, 0)"), 2);
    const Ref player = at(VW_CHARACTER_TYPE_PLAYER, 2000, 300, 330);
    EXPECT_EQ(call("VwCharacterActRangePlayer(100, 0)"), 1);
    EXPECT_EQ(call("VwCharactererRangePlayer(100, 0)"), 3);
    // Now 600 away, which leaves the two near items as the only targets: the kill answers 0
    // although both of them die.
    player->x = 900;
    EXPECT_EQ(call("VwCharacterKillPlayer(100, 0)"), 0);
    EXPECT_EQ(a->state, kDead);
    EXPECT_EQ(b->state, kDead);
    EXPECT_EQ(g_charMgr->playerDeathType, 4) << "an item's kill sets the death type too";
}

// The arguments are the range, the type, the number and the index of the variable that is set to
// 1. Each call has an index of its own, so the mark of one cannot be taken for that of another.
TEST_F(Reach, TheKillFlagMarksCharactersOfTheTypeAndNumberWithinTheRange)
{
    const Ref near = at(VW_CHARACTER_TYPE_ENEMY, 0, 300, 340);
    const Ref far = at(VW_CHARACTER_TYPE_ENEMY, 0, 300, 3000);
    // Stands on the killer's own spot, as the player below does, so distance cannot be what spares
    // them: one differs in number, the other in type.
    const Ref other = at(VW_CHARACTER_TYPE_ENEMY, 7, 300, 300);
    const Ref player = at(VW_CHARACTER_TYPE_PLAYER, 0, 300, 300);
    // The "or 0" gives TestReport a number even when the call returns none. The answer is not
    // looked at; the variables tell what happened.
    call("VwCharacterSetKillFlag(-1, 1, 0, 5) or 0");
    EXPECT_EQ(near->getVariable(5), 1);
    EXPECT_EQ(far->getVariable(5), 1);
    EXPECT_FALSE(other->variables.contains(5)) << "a number of 0 is not every number";
    EXPECT_FALSE(player->variables.contains(5));
    call("VwCharacterSetKillFlag(41, 1, 0, 6) or 0");
    call("VwCharacterSetKillFlag(40, 1, 0, 7) or 0");
    call("VwCharacterSetKillFlag(-2, 1, 0, 8) or 0");
    call("VwCharacterSetKillFlag(-1, 9, 0, 9) or 0");
    // near is 40 away, so 41 reaches it and 40 does not. Of the negative ranges tried, -1 reaches
    // any distance while -2 marks nobody.
    EXPECT_EQ(near->getVariable(6), 1);
    EXPECT_FALSE(far->variables.contains(6));
    EXPECT_FALSE(near->variables.contains(7)) << "40 is not beyond 40";
    EXPECT_FALSE(near->variables.contains(8));
    EXPECT_FALSE(near->variables.contains(9));
    world.removeCurrentObject();
    call("VwCharacterSetKillFlag(-1, 1, 0, 10) or 0");
    EXPECT_FALSE(near->variables.contains(10));
}

TEST_F(Reach, WithoutACurrentObjectEveryReachAndTestIsZero)
{
    // On the killer's own spot and the main player too, so a call that still worked from the
    // removed killer would find it at once.
    const Ref player = at(VW_CHARACTER_TYPE_PLAYER, 2000, 300, 300);
    g_charMgr->setMainPlayer(player->id, player);
    world.removeCurrentObject();
    for (const char* lua : {"VwCharacterKillPlayer(-1, 0)", "VwCharacterKillPlayerOffset(-1, 0, 0, 0)",
                            "VwCharacterActRangePlayer(100, 0)", "VwCharactererRangePlayer(100, 0)",
                            "VwCharacterIsHitContactRange()", "VwCharacterCheckContainToGimmick()"}) {
        SCOPED_TRACE(lua);
        EXPECT_EQ(call(lua), 0);
    }
    EXPECT_EQ(player->state, kAlive);
}

TEST_F(Reach, TheContactRegionsKillThePlayerAndTheContainmentAreaHoldsGimmicks)
{
    // A contact circle of radius 20 at (200, 0) from the killer, and a
    // containment area 100 x 100 about it.
    CCharaAnimFile* file = loadRegionFile(world, "ch500.pxd", "500", {{2, 0, 200, 0, 40, 40}, {1, 2, -50, -50, 100, 100}});
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(poseRegions(*killer, *file, "500"));
    // The circle's centre is at (500, 300) and the radii add up to 20 + 16 = 36. At x 530 the
    // player is 30 away and dies; at 536 it is exactly 36 away, which no longer counts.
    const Ref player = at(VW_CHARACTER_TYPE_PLAYER, 2000, 530, 300);
    g_charMgr->setMainPlayer(player->id, player);
    EXPECT_EQ(call("VwCharacterIsHitContactRange()"), 1);
    EXPECT_EQ(player->state, kDead);
    // Revived before the miss, so that its state afterwards shows whether this second call killed
    // it.
    player->state = kAlive;
    player->x = 536;
    EXPECT_EQ(call("VwCharacterIsHitContactRange()"), 0);
    EXPECT_EQ(player->state, kAlive);

    // No gimmick has been put yet, hence 0. The area spans 250 to 350 on both axes, and the
    // gimmick at (310, 280) lies inside it.
    EXPECT_EQ(call("VwCharacterCheckContainToGimmick()"), 0);
    at(VW_CHARACTER_TYPE_GIMMICK, 4000, 310, 280);
    EXPECT_EQ(call("VwCharacterCheckContainToGimmick()"), 1);
}

TEST_F(Reach, TheThrownAndHiddenFlagsAreSetAboveZero)
{
    struct Case {
        const char* value;
        u8 set;
    };
    // All cases use the same killer, so 0.5 coming after 1 shows that the flags are cleared and
    // not merely left alone. The 7 is stored as 1: the flags keep no amount.
    for (const Case& c : {Case{"1", 1}, Case{"0.5", 0}, Case{"-1", 0}, Case{"7", 1}}) {
        SCOPED_TRACE(c.value);
        world.run(std::string("VwCharacterSetThrowed(") + c.value + ")\nVwCharacterHide(" + c.value + ")");
        EXPECT_EQ(killer->throwed, c.set);
        EXPECT_EQ(killer->hidden, c.set);
    }
}

// The player triggers: it is the current object.
class Boot : public Reach {
protected:
    // The base set-up comes first because it creates the killer and makes it the current object;
    // the player then takes that place. The killer as boot object is the earlier trigger, which
    // shows whether a call replaces it.
    void SetUp() override
    {
        Reach::SetUp();
        player = at(VW_CHARACTER_TYPE_PLAYER, 2000, 0, 0);
        g_scriptMgr->resetCurrentObject(player);
        g_scriptMgr->resetBootObject(killer);
        g_charMgr->interactionIcon = std::make_unique<CInteractionIcon>(1, 1, false);
    }
    Ref player;
};

TEST_F(Boot, TheTargetIsMarkedTheTriggerKeptAndTheIconClosedForGimmicksAndIcons)
{
    struct Case {
        const char* function;
        CharacterType type;
        i32 checkIconTarget;
        u8 closes;
    };
    // The icon closes only when two things meet: a gimmick or item icon as target, and its
    // checkIconTarget set. The item fails the first and the last gimmick the second, yet both are
    // still marked as booted.
    const Case cases[] = {
        {"VwCharacterBootGimmick", VW_CHARACTER_TYPE_GIMMICK, 1, 1},
        {"VwCharacterBootItemIcon", VW_CHARACTER_TYPE_ITEMICON, 1, 1},
        {"VwCharacterBootItem", VW_CHARACTER_TYPE_ITEM, 1, 0},
        {"VwCharacterBootGimmick", VW_CHARACTER_TYPE_GIMMICK, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.function) + " " + std::to_string(c.checkIconTarget));
        const Ref target = at(c.type, 4000, 0, 0);
        target->checkIconTarget = c.checkIconTarget;
        // The player, the boot object and the icon outlive a case. Without putting them back,
        // later cases would pass on what the first one left behind.
        player->booting = 0;
        g_scriptMgr->resetBootObject(killer);
        g_charMgr->interactionIcon->closeRequest = 0;
        world.run(std::string(c.function) + "(" + std::to_string(target->id) + ")");
        EXPECT_EQ(target->booted, 1);
        EXPECT_EQ(player->booting, 1);
        EXPECT_EQ(g_scriptMgr->getBootObject().lock(), player);
        EXPECT_EQ(g_charMgr->interactionIcon->closeRequest, c.closes);
        g_charMgr->remove(target->type, target->id);
    }
}

TEST_F(Boot, WithoutACurrentObjectOnlyTheTargetIsMarkedAndAMissingTargetChangesNothing)
{
    const Ref gimmick = at(VW_CHARACTER_TYPE_GIMMICK, 4000, 0, 0);
    gimmick->checkIconTarget = 1;
    // Ids are looked up within the type that the function stands for: no gimmick has the first id,
    // and the second belongs to a gimmick, not to an item.
    world.run("VwCharacterBootGimmick(" + std::to_string(gimmick->id + 1) + ")\nVwCharacterBootItem(" +
              std::to_string(gimmick->id) + ")");
    EXPECT_EQ(gimmick->booted, 0) << "an item of that id is no gimmick";
    EXPECT_EQ(player->booting, 0);
    EXPECT_EQ(g_scriptMgr->getBootObject().lock(), killer);
    world.removeCurrentObject();
    world.run("VwCharacterBootGimmick(" + std::to_string(gimmick->id) + ")");
    EXPECT_EQ(gimmick->booted, 1);
    EXPECT_EQ(g_scriptMgr->getBootObject().lock(), killer);
    // checkIconTarget is set and the gimmick was booted, so with a current object the icon would
    // have been asked to close. Without one, the call stops at marking the target.
    EXPECT_EQ(g_charMgr->interactionIcon->closeRequest, 0);
}

} // namespace
