/*
 * Loads small character and discover tables into a ScriptApiWorld and checks what the script calls
 * copy from them to a character or read from them directly. VwCharacterSetDatabaseParam looks up a
 * character record by number and, through its discoverId, a discover record with the sight ranges
 * and angles. loadTables must run before the script, and the last test leaves it out to check the
 * empty case. Records 200 and 300 cover a discover link that leads nowhere and one that is not
 * set.
 */
#include "CharacterTableFiles.h"
#include "ScriptApiRows.h"

#include <gtest/gtest.h>

using scriptapitest::expectReport;
using scriptapitest::loadCharacterTables;
using scriptapitest::num;
using scriptapitest::Report;
using scriptapitest::ScriptApiWorld;

namespace {

// Enemy 100: radius 12, speeds 1.5, 2.25, 3.75, items 3001 and 3007 in the
// first group and 3005 in the other, discover record 7 (angles 90, 45, 0).
// Enemy 200 names a missing discover record, 300 none.
void loadTables(ScriptApiWorld& world)
{
    tools::CharacterRow a;
    a.number = 100;
    a.hitRadius = 12.0f;
    a.speed = {1.5f, 2.25f, 3.75f};
    a.discoverId = 7;
    // A 0 marks an empty slot and is skipped when the items are copied, so gaps like this one do
    // not reach the character's list.
    a.reactionItems = {3001, 0, 3007};
    a.otherItems = {0, 0, 0, 3005};
    // The copy is taken after all of a's fields are set, so b and c share its speeds and items and
    // differ only in the lines below.
    tools::CharacterRow b = a;
    b.number = 200;
    b.hitRadius = 30.0f;
    b.discoverId = 8;
    tools::CharacterRow c = a;
    c.number = 300;
    c.discoverId = 0;
    tools::DiscoverRow d;
    d.id = 7;
    d.lightFlag = 1;
    d.nearRange = 30.0f;
    d.viewAngle = 90.0f;
    d.viewRange = 200.0f;
    d.chaseLoseRange = 300.0f;
    d.chaseAngle = 45.0f;
    d.chaseViewRange = 400.0f;
    d.lostFrameLimit = 90;
    d.reactionNearRange = 40.0f;
    d.reactionAngle = 0.0f;
    d.reactionViewRange = 250.0f;
    // ASSERT_TRUE can be used only in a function returning void, so this helper has no result to
    // hand back.
    ASSERT_TRUE(loadCharacterTables(world, {a, b, c}, {d}));
}

TEST(CharacterDatabaseFunctions, TheDatabaseParamAppendsTheReactionItemsOnEveryCallAndCopiesTheSight)
{
    ScriptApiWorld world;
    loadTables(world);
    world.runAsCharacter("VwCharacterSetDatabaseParam(100)", 1, VW_CHARACTER_TYPE_ENEMY, 100);
    ASSERT_TRUE(world.finished());
    CCharacter& e = *world.rowCharacter;
    EXPECT_EQ(e.hitRadius, 12.0f);
    // The first group comes first with its gap closed, then the other group. The count of 2 covers
    // the first group only, which tells a reader where it ends in the joined list.
    EXPECT_EQ(e.reactionItems, (std::vector<i32>{3001, 3007, 3005}));
    EXPECT_EQ(e.reactionItemCount, 2);
    EXPECT_EQ(e.discoverLightFlag, 1);
    EXPECT_EQ(e.discoverNearRange, 30.0f);
    // Angles are stored as 1 - angle/180: 90 becomes 0.5, 45 becomes 0.75 and 0 becomes 1.
    EXPECT_EQ(e.discoverViewCone, 0.5f);
    EXPECT_EQ(e.discoverViewRange, 200.0f);
    EXPECT_EQ(e.chaseLoseRange, 300.0f);
    EXPECT_EQ(e.chaseViewCone, 0.75f);
    EXPECT_EQ(e.chaseViewRange, 400.0f);
    EXPECT_EQ(e.lostFrameLimit, 90);
    EXPECT_EQ(e.reactionNearRange, 40.0f);
    EXPECT_EQ(e.reactionViewCone, 1.0f);
    EXPECT_EQ(e.reactionViewRange, 250.0f);

    e.lostFrameCount = 5;
    g_scriptMgr->resetCurrentObject(world.rowCharacter);
    world.run("VwCharacterSetDatabaseParam(100)");
    // A second call adds the same three items again without clearing the list, while the count is
    // set anew to 2. Repeated calls therefore let the list grow.
    EXPECT_EQ(e.reactionItems, (std::vector<i32>{3001, 3007, 3005, 3001, 3007, 3005}));
    EXPECT_EQ(e.reactionItemCount, 2);
    EXPECT_EQ(e.lostFrameCount, 5) << "the counter is the sight pass's own";
}

TEST(CharacterDatabaseFunctions, AMissingDiscoverRecordOrCharacterRecordLeavesWhatItWouldCopy)
{
    struct Case {
        const char* number;
        f32 radius;
        size_t items;
    };
    // Record 200 names discover record 8, which is not in the table, and 300 names 0; both still
    // give their radius and three items. Number 999 has no record at all, so the radius of 7 set
    // below stays and no item is added.
    for (const Case& c : {Case{"200", 30.0f, 3}, Case{"300", 12.0f, 3}, Case{"999", 7.0f, 0}}) {
        SCOPED_TRACE(c.number);
        ScriptApiWorld world;
        loadTables(world);
        auto e = world.put(VW_CHARACTER_TYPE_ENEMY, 100, CHARACTER_STATE_NONE);
        e->hitRadius = 7.0f;
        // Angles from 0 to 180 give cones from 1 down to 0, so -3 can only be a value that was
        // left alone.
        e->discoverViewCone = e->chaseViewCone = e->reactionViewCone = -3.0f;
        e->lostFrameLimit = 11;
        g_scriptMgr->resetCurrentObject(e);
        world.run(std::string("VwCharacterSetDatabaseParam(") + c.number + ")");
        EXPECT_EQ(e->hitRadius, c.radius);
        EXPECT_EQ(e->reactionItems.size(), c.items);
        EXPECT_EQ(e->discoverViewCone, -3.0f);
        EXPECT_EQ(e->chaseViewCone, -3.0f);
        EXPECT_EQ(e->reactionViewCone, -3.0f);
        EXPECT_EQ(e->lostFrameLimit, 11);
    }
}

TEST(CharacterDatabaseFunctions, SpeedsAndTheRecordedRadiusComeFromTheTableTheLiveRadiusFromScripts)
{
    ScriptApiWorld world;
    loadTables(world);
    // Number -1 stands for the current character's own number, 100 here, so speed 1 is 2.25. Type
    // A is index 0. Index 3 is past the three speeds, -1 lies before them and 999 has no record;
    // all of these give 0.
    const std::vector<Report>& reports = world.runAsCharacter(
        "TestReport(VwCharacterGetSpeedData(-1, 1), VwCharacterGetSpeedData(100, VW_CHARACTER_SPEED_TYPE_A), "
        "VwCharacterGetSpeedData(200, 2), VwCharacterGetSpeedData(100, 3), VwCharacterGetSpeedData(999, 0), "
        "VwCharacterGetSpeedData(100, -1))\n"
        "VwCharacterSetHitRadius(20)\n"
        "TestReport(VwCharacterGetHitRadius())\n"
        "TestReport(VwCharacterGetItem())\n"
        "VwCharacterSetItem(3001, 4)\n"
        "TestReport(VwCharacterGetItem())",
        1, VW_CHARACTER_TYPE_ENEMY, 100);
    ASSERT_EQ(reports.size(), 4u);
    expectReport(reports[0], {num(2.25), num(1.5), num(3.75), num(0), num(0), num(0)});
    // The getter answers 12 from the record right after the script set 20. The new value is in the
    // character's own hitRadius, checked on the next line, so a script cannot read back what it
    // set.
    expectReport(reports[1], {num(12)});
    EXPECT_EQ(world.rowCharacter->hitRadius, 20.0f);
    // Before any item is set, the number reads -1 and the amount 0.
    expectReport(reports[2], {num(-1), num(0)});
    expectReport(reports[3], {num(3001), num(4)});
    EXPECT_EQ(world.rowCharacter->itemNo, 3001);
    EXPECT_EQ(world.rowCharacter->itemNum, 4);

    // The run-together name is the same setter.
    g_scriptMgr->resetCurrentObject(world.rowCharacter);
    world.run("VwCharacterSetHitRadiuVwCharacterGetAITypes(10.25)");
    EXPECT_EQ(world.rowCharacter->hitRadius, 10.25f);
}

TEST(CharacterDatabaseFunctions, WithoutACurrentObjectOnlyANamedRecordIsRead)
{
    ScriptApiWorld world;
    loadTables(world);
    world.removeCurrentObject();
    // The setters do nothing without a character. Number -1 has no character to take its number
    // from and gives 0, while naming 100 still reaches the table and gives 1.5.
    const std::vector<Report>& reports = world.run(
        "VwCharacterSetItem(3001, 4)\n"
        "VwCharacterSetHitRadius(20)\n"
        "VwCharacterSetDatabaseParam(100)\n"
        "TestReport(VwCharacterGetItem())\n"
        "TestReport(VwCharacterGetHitRadius(), VwCharacterGetSpeedData(-1, 0), VwCharacterGetSpeedData(100, 0))");
    ASSERT_EQ(reports.size(), 2u);
    expectReport(reports[0], {num(-1), num(0)});
    expectReport(reports[1], {num(0), num(0), num(1.5)});
}

TEST(CharacterDatabaseFunctions, WithoutTablesEveryReadGivesZero)
{
    ScriptApiWorld world;
    // The character has number 100, but there is no table to find it in, so both the named and the
    // own-number lookups must end in 0 and no items be added.
    const std::vector<Report>& reports = world.runAsCharacter(
        "VwCharacterSetDatabaseParam(100)\n"
        "TestReport(VwCharacterGetHitRadius(), VwCharacterGetSpeedData(100, 0), VwCharacterGetSpeedData(-1, 1))",
        1, VW_CHARACTER_TYPE_ENEMY, 100);
    ASSERT_EQ(reports.size(), 1u);
    expectReport(reports[0], {num(0), num(0), num(0)});
    EXPECT_TRUE(world.rowCharacter->reactionItems.empty());
}

} // namespace
