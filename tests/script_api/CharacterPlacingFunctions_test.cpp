/*
 * Checks the script functions that put, count and delete characters and that hand events,
 * variables and wander points from one to another. A test fills a world with characters, runs a
 * Lua chunk with a chosen current object or none, and then looks the characters up in the manager
 * by kind and id. Ids count up from 0 separately for each kind, so the ids written in the Lua text
 * depend on the order in which the characters were put. Deleting only sets a mark,
 * deleteCountdown, which goes from -1 to 1, and the character leaves the manager in a later play
 * frame. Tests that run no such frame therefore still find marked characters.
 */
#include "CharacterRows.h"

#include "framework/Data/CCharacterDataBase.h"
#include "framework/Data/TableStrides.h"
#include "writers/CharacterTableRows.h"
#include "writers/TableWriter.h"

#include <gtest/gtest.h>

using scriptapitest::expectReport;
using scriptapitest::reportWith;
using scriptapitest::num;
using scriptapitest::Report;
using scriptapitest::ScriptApiWorld;

namespace {

// Counts what the manager holds of a kind, marked characters included. The kind is used as an
// index, so it must be one of the manager's own.
size_t count(CharacterType type) { return g_charMgr->characters[size_t(type)].size(); }

// The character table with these heartbeat values by number, loaded.
void loadHeartbeats(ScriptApiWorld& world, const std::vector<std::pair<u32, i32>>& values)
{
    std::vector<tools::TableRecord> rows;
    for (const auto& [number, heartbeat] : values) {
        tools::CharacterRow row;
        row.number = number;
        row.heartBeat = heartbeat;
        rows.push_back(row.record());
    }
    // Written before the load is started, which then needs some frames to finish. Tests that
    // depend on the records must wait for it, as the last line here does.
    world.writeData("CharacterDataBase.dat", tools::writeTable(kCharacterTableStride, rows));
    g_charMgr->loadCharacterDB();
    ASSERT_TRUE(world.framesUntil([] { return g_charMgr->characterDB->loaded != 0; }));
}

tools::AreaDescription areaWith(const std::vector<tools::AreaObject>& objects)
{
    // The smallest area that can carry a list of objects: one by one, and hence a single block.
    tools::AreaDescription a;
    a.width = a.height = 1;
    a.blocks.resize(1);
    a.objects = objects;
    return a;
}

tools::AreaObject record(i32 kind, i32 number, i32 x, i32 y)
{
    // Kinds are numbered as in the script calls: 1 for enemies, 2 for items, 3 for gimmicks.
    // Fields not set here keep the defaults of AreaObject.
    tools::AreaObject o;
    o.kind = kind;
    o.resourceId = number;
    o.x = x;
    o.y = y;
    return o;
}

// Putting a player (kind 0) while the main player lives returns that player's id and creates
// nothing, so 2001 goes unused. Only when it is gone is a new player made, and that one is not
// registered as the main player.
TEST(CharacterPlacingFunctions, PuttingAPlayerGivesTheLivingMainPlayerAndMakesNoSecond)
{
    struct Case {
        const char* name;
        bool idCleared;
        bool removed;
        double pushed;
        size_t players;
        i32 mainPlayerId;
    };
    // In the second case mainPlayerId starts at -1 and the call sets it back to 0. In the third
    // the new player gets id 1, as the id of the removed one is not given out again, and
    // mainPlayerId stays at the old 0.
    for (const Case& c : {Case{"a living main player", false, false, 0, 1, 0},
                          Case{"its id cleared: set again", true, false, 0, 1, 0},
                          Case{"removed: a new player, not the main one", false, true, 1, 1, 0}}) {
        SCOPED_TRACE(c.name);
        ScriptApiWorld world;
        auto player = world.putMainPlayer();
        ASSERT_EQ(player->id, 0);
        if (c.idCleared)
            g_charMgr->mainPlayerId = -1;
        if (c.removed) {
            g_charMgr->remove(VW_CHARACTER_TYPE_PLAYER, player->id);
            // The manager's own reference is gone by now. This drops the test's, so that the weak
            // pointer from getMainPlayer finds nothing.
            player.reset();
        }
        expectReport(reportWith(world, nullptr, "TestReport(VwCharacterPut(0, 2001, -2, 0))"), {num(c.pushed)});
        EXPECT_EQ(count(VW_CHARACTER_TYPE_PLAYER), c.players);
        EXPECT_EQ(g_charMgr->mainPlayerId, c.mainPlayerId);
        EXPECT_EQ(g_charMgr->getMainPlayer().lock() != nullptr, !c.removed);
    }
}

// The last two arguments name a reference by id and kind, from which place, rotation, animation
// and direction are copied. Id -1 means the current object whatever the kind, so "-1, 9" works
// too. Id -2, or a character that does not exist, leaves the new one as it was made.
TEST(CharacterPlacingFunctions, ANewCharacterStandsAsItsReferenceStandsOrWhereItWasMade)
{
    struct Case {
        const char* reference;
        bool placed;
    };
    for (const Case& c : {Case{"-1, 0", true}, Case{"-1, 9", true}, Case{"0, 3", true}, Case{"-2, 3", false},
                          Case{"5, 3", false}, Case{"0, 9", false}}) {
        SCOPED_TRACE(c.reference);
        ScriptApiWorld world;
        // The current object and gimmick 0 stand alike.
        std::shared_ptr<CCharacter> reference;
        // Both possible references get the same values, so one set of expectations serves the
        // cases that use the current enemy and the one that names gimmick 0.
        for (CharacterType type : {VW_CHARACTER_TYPE_ENEMY, VW_CHARACTER_TYPE_GIMMICK}) {
            reference = world.put(type, 100, CHARACTER_STATE_NONE);
            reference->x = 30.0f;
            reference->y = 40.0f;
            reference->z = 5.0f;
            reference->rotation = 1.5f;
            reference->animation = 3;
            reference->direction = 8;
        }
        const std::shared_ptr<CCharacter> current = world.character(VW_CHARACTER_TYPE_ENEMY, 0);
        const Report r = reportWith(world, current, std::string("TestReport(VwCharacterPut(1, 123, ") + c.reference + "))");
        // The current object is enemy 0, so the new enemy gets id 1.
        expectReport(r, {num(1)});
        const auto made = world.character(VW_CHARACTER_TYPE_ENEMY, 1);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->resourceId, 123);
        // The state is not taken from the reference, which stands at CHARACTER_STATE_NONE.
        EXPECT_EQ(made->state, CHARACTER_STATE_INIT);
        EXPECT_EQ(made->x, c.placed ? 30.0f : 0.0f);
        EXPECT_EQ(made->y, c.placed ? 40.0f : 0.0f);
        EXPECT_EQ(made->z, c.placed ? 5.0f : 0.0f);
        EXPECT_EQ(made->rotation, c.placed ? 1.5f : 0.0f);
        // Without a reference an animation of -1 and a direction of 2 remain, the values a
        // character is made with.
        EXPECT_EQ(made->animation, c.placed ? 3 : -1);
        EXPECT_EQ(made->direction, c.placed ? 8 : 2);
    }
}

// A kind outside the range returns -1 in place of an id. The lists are checked as well, since a
// kind used as an index without a test could reach the wrong one.
TEST(CharacterPlacingFunctions, KindsOutsideTheEightMakeNothing)
{
    ScriptApiWorld world;
    const Report r = reportWith(world, nullptr, "TestReport(VwCharacterPut(9, 100, -2, 0), VwCharacterPut(-1, 100, -1, 0))");
    expectReport(r, {num(-1), num(-1)});
    for (i32 type = 0; type < CCharacterMgr::kTypeCount; ++type)
        EXPECT_EQ(count(CharacterType(type)), 0u) << type;
}

// With ten items lying about, one more marks an old one for deletion. Numbers 3003, 3004 and 3007
// are passed over, so the mark falls on id 3, the first 3001, although ids 0 to 2 are older.
TEST(CharacterPlacingFunctions, AnEleventhItemMarksTheOldestOrdinaryOne)
{
    ScriptApiWorld world;
    for (i32 number : {3003, 3004, 3007, 3001, 3002, 3001, 3001, 3001, 3001, 3001})
        world.put(VW_CHARACTER_TYPE_ITEM, number, CHARACTER_STATE_NONE);
    expectReport(reportWith(world, nullptr, "TestReport(VwCharacterPut(2, 3005, -2, 0))"), {num(10)});
    // The new item, id 10, is included and must not be marked itself. The marked one is still in
    // the list, so for now there are eleven.
    for (i32 id = 0; id <= 10; ++id)
        EXPECT_EQ(world.character(VW_CHARACTER_TYPE_ITEM, id)->deleteCountdown, id == 3 ? 1 : -1) << id;
}

// Two ways of placing read the same heartBeat value by different rules. A value of -1 sets the
// flag when the script puts the enemy but not when the map's list does.
TEST(CharacterPlacingFunctions, TheHeartbeatFlagComesFromTheTableByEachPlacingsRule)
{
    ScriptApiWorld world;
    // Number 599 gets no record on purpose, and its flag must stay 0 both ways.
    loadHeartbeats(world, {{500, -1}, {501, 2}, {502, 0}});
    ASSERT_TRUE(world.loadArea("beats.vlwk", areaWith({record(1, 500, 0, 0), record(1, 501, 0, 0),
                                                      record(1, 502, 0, 0), record(1, 599, 0, 0)})));
    const Report r = reportWith(world, nullptr,
        "TestReport(VwCharacterPut(1, 500, -2, 0), VwCharacterPut(1, 501, -2, 0), VwCharacterPut(1, 502, -2, 0), "
        "VwCharacterPut(1, 599, -2, 0))\nVwCharacterPutEnemiesByMapData()");
    // The four puts come first and take ids 0 to 3. The map's list follows with 4 to 7 in the same
    // order of numbers, which is how the expected flags are laid out.
    expectReport(r, {num(0), num(1), num(2), num(3)});
    // Put: any value but 0; the map's list: only a value above 0; no record: none.
    const u8 expected[] = {1, 1, 0, 0, 0, 1, 0, 0};
    ASSERT_EQ(count(VW_CHARACTER_TYPE_ENEMY), 8u);
    for (i32 id = 0; id < 8; ++id)
        EXPECT_EQ(world.character(VW_CHARACTER_TYPE_ENEMY, id)->heartBeatFlag, expected[id]) << id;
}

// The function keeps no note of earlier calls: two enemies in the list and two calls make four.
// Records of other kinds in the same list are skipped.
TEST(CharacterPlacingFunctions, EveryCallPlacesTheListedEnemiesAgain)
{
    ScriptApiWorld world;
    tools::AreaObject first = record(1, 1001, 120, 80);
    first.animation = 3;
    first.direction = 4;
    // Given z values that are not zero, to show that they are not taken over.
    first.moveAbout = {{10.0f, 20.0f, 30.0f}, {40.0f, 50.0f, 60.0f}};
    ASSERT_TRUE(world.loadArea("enemies.vlwk",
        areaWith({first, record(3, 4001, 0, 0), record(2, 3001, 0, 0), record(1, 1002, 5, 6)})));
    reportWith(world, nullptr, "VwCharacterPutEnemiesByMapData()\nVwCharacterPutEnemiesByMapData()\nTestReport()");
    ASSERT_EQ(count(VW_CHARACTER_TYPE_ENEMY), 4u);
    EXPECT_EQ(count(VW_CHARACTER_TYPE_GIMMICK), 0u);
    EXPECT_EQ(count(VW_CHARACTER_TYPE_ITEM), 0u);
    // Ids 0 and 2 are the first record from the first and the second call. Ids 1 and 3 come from
    // the other enemy record.
    for (i32 id : {0, 2}) {
        const auto c = world.character(VW_CHARACTER_TYPE_ENEMY, id);
        EXPECT_EQ(c->resourceId, 1001);
        EXPECT_EQ(c->x, 120.0f);
        EXPECT_EQ(c->y, 80.0f);
        EXPECT_EQ(c->animation, 3);
        EXPECT_EQ(c->direction, 4);
        ASSERT_EQ(c->moveAboutPoints.size(), 2u);
        EXPECT_EQ(c->moveAboutPoints[1].x, 40.0f);
        // The point (40, 50, 60) keeps its x but arrives with a z of 0.
        EXPECT_EQ(c->moveAboutPoints[1].z, 0.0f);
    }
    EXPECT_EQ(world.character(VW_CHARACTER_TYPE_ENEMY, 3)->resourceId, 1002);

    // Without a current map nothing is placed.
    g_scriptMgr->setCurrentMap({});
    // The count stays at 4: the call adds nothing, and it does not clear away what was placed
    // before.
    reportWith(world, nullptr, "VwCharacterPutEnemiesByMapData()\nTestReport()");
    EXPECT_EQ(count(VW_CHARACTER_TYPE_ENEMY), 4u);
}

// Effects and item icons have lists of their own, so their ids start at 0 next to the gimmick's: 0
// and 1 for the effects, 0 for the icon. An effect takes a reference by id and kind, while an icon
// is given its place directly.
TEST(CharacterPlacingFunctions, EffectsAndItemIconsArePutWithoutAnyScriptOrWithTheirOwn)
{
    ScriptApiWorld world;
    auto reference = world.put(VW_CHARACTER_TYPE_GIMMICK, 100, CHARACTER_STATE_NONE);
    reference->x = 7.0f;
    reference->y = 9.0f;
    const Report r = reportWith(world, nullptr,
        "TestReport(VwCharacterPutEffect(8001, 0, 3), VwCharacterPutEffect(8002, -1, 0), "
        "VwCharacterPutItem(3001, 2, 10.5, 20.25))");
    expectReport(r, {num(0), num(1), num(0)});
    const auto effect = world.character(VW_CHARACTER_TYPE_EFFECT, 0);
    EXPECT_EQ(effect->resourceId, 8001);
    EXPECT_EQ(effect->screenMode, 1);
    EXPECT_EQ(effect->script, nullptr);
    EXPECT_EQ(effect->x, 7.0f);
    EXPECT_EQ(effect->y, 9.0f);
    // Its reference is the current object, and there is none: it stays where it was made.
    EXPECT_EQ(world.character(VW_CHARACTER_TYPE_EFFECT, 1)->x, 0.0f);
    const auto icon = world.character(VW_CHARACTER_TYPE_ITEMICON, 0);
    // The resource is one fixed icon for whatever item is put. The item's own number and amount go
    // into separate fields.
    EXPECT_EQ(icon->resourceId, CCharacterMgr::kPutItemIcon);
    EXPECT_EQ(icon->itemNo, 3001);
    EXPECT_EQ(icon->itemNum, 2);
    EXPECT_EQ(icon->x, 10.5f);
    EXPECT_EQ(icon->y, 20.25f);
}

// A number of 0 or below stands for all characters of the kind, otherwise only those with that
// number are meant. Deleting just marks, so the counts stay at 3, 2 and 1 after each of the
// deletions.
TEST(CharacterPlacingFunctions, DeletingAndCountingByNumberTakeTheMarkedToo)
{
    struct Case {
        const char* lua;
        std::vector<double> counts;
        std::vector<i32> marked; // countdowns of gimmicks 0, 1, 2
    };
    for (const Case& c :
         {Case{"VwCharacterDeleteResourceId(3, 0)", {3, 2, 1, 0}, {1, 1, 1}},
          Case{"VwCharacterDeleteResourceId(3, -5)", {3, 2, 1, 0}, {1, 1, 1}},
          Case{"VwCharacterDeleteResourceId(3, 4001)", {3, 2, 1, 0}, {1, -1, 1}},
          Case{"VwCharacterDeleteResourceId(9, 0) VwCharacterDeleteResourceId(1, 4001)", {3, 2, 1, 0}, {-1, -1, -1}}}) {
        SCOPED_TRACE(c.lua);
        ScriptApiWorld world;
        for (i32 number : {4001, 4002, 4001})
            world.put(VW_CHARACTER_TYPE_GIMMICK, number, CHARACTER_STATE_NONE);
        const Report r = reportWith(world, nullptr, std::string(c.lua) +
            "\nTestReport(VwCharacterCountResourceId(3, 0), VwCharacterCountResourceId(3, 4001), "
            "VwCharacterCountResourceId(3, 4002), VwCharacterCountResourceId(9, 0))");
        expectReport(r, {num(c.counts[0]), num(c.counts[1]), num(c.counts[2]), num(c.counts[3])});
        for (i32 id = 0; id < 3; ++id)
            EXPECT_EQ(world.character(VW_CHARACTER_TYPE_GIMMICK, id)->deleteCountdown, c.marked[size_t(id)]) << id;
    }
}

TEST(CharacterPlacingFunctions, AMarkedCharacterIsGoneByTheEndOfThePlayFrameUnlessItsCancelHoldsIt)
{
    {
        ScriptApiWorld world;
        auto other = world.put(VW_CHARACTER_TYPE_GIMMICK, 4001, CHARACTER_STATE_NONE);
    // The call for id 99 finds nobody and must not end the chunk, as the deletion of the current
    // object comes after it.
    world.runAsCharacter("VwCharacterDelete(3, " + std::to_string(other->id) + ")\nVwCharacterDelete(3, 99)\n"
                         "VwCharacterDeleteCurrent()");
    ASSERT_TRUE(world.finished());
    EXPECT_EQ(world.character(VW_CHARACTER_TYPE_GIMMICK, other->id), nullptr);
    // The world's own pointer keeps the character alive after the manager has let go of it, so its
    // id can still be read.
    EXPECT_EQ(world.character(VW_CHARACTER_TYPE_ENEMY, world.rowCharacter->id), nullptr);
    }
    ScriptApiWorld held;
    held.runAsCharacter("VwCharacterSetDeleteCancelFlagCurrent(1)\nVwCharacterSetScrollDeleteCancelFlagCurrent(2)\n"
                        "VwCharacterDeleteCurrent()");
    ASSERT_TRUE(held.finished());
    // Holds on to the character for the same reason: its fields and id are needed until after its
    // removal.
    const std::shared_ptr<CCharacter> row = held.rowCharacter;
    EXPECT_EQ(held.character(VW_CHARACTER_TYPE_ENEMY, row->id), row);
    // The countdown has run out, yet the character is still there. The cancel flag holds back only
    // the removal and does not stop the count.
    EXPECT_EQ(row->deleteCountdown, 0);
    // The flag was set with 2 and is stored as 1, so just zero or not zero matters.
    EXPECT_EQ(row->scrollDeleteCancel, 1);
    // 0.5 reads as 0: the cancel is cleared and the removal happens.
    g_scriptMgr->resetCurrentObject(row);
    held.run("VwCharacterSetDeleteCancelFlagCurrent(0.5)\nVwCharacterSetScrollDeleteCancelFlagCurrent(0)");
    EXPECT_EQ(row->scrollDeleteCancel, 0);
    // The countdown already stands at 0, so a single frame without the cancel is enough to remove
    // the character.
    held.frame();
    EXPECT_EQ(held.character(VW_CHARACTER_TYPE_ENEMY, row->id), nullptr);
}

// Deletes the current object together with the enemies that have it as their discovery target.
// Numbers 1005 and 1147 are spared: they go to the lost state with their frame count set back to
// 0. Kind and id must both match for an enemy to be affected.
TEST(CharacterPlacingFunctions, TheCurrentObjectGoesWithItsPursuersSaveThoseThatOnlyLoseIt)
{
    ScriptApiWorld world;
    world.put(VW_CHARACTER_TYPE_ITEM, 3001, CHARACTER_STATE_NONE);
    // The second item, so its id is 1. The first one is there to be the other target, that of
    // enemy 1026, which must stay untouched.
    auto bait = world.put(VW_CHARACTER_TYPE_ITEM, 3001, CHARACTER_STATE_NONE);
    struct Enemy {
        i32 number;
        CharacterKey target;
        i32 countdown;
        i32 state;
        i32 lostFrames;
    };
    const Enemy enemies[] = {
        {1005, {VW_CHARACTER_TYPE_ITEM, 1}, -1, kDiscoveryLost, 0},
        {1147, {VW_CHARACTER_TYPE_ITEM, 1}, -1, kDiscoveryLost, 0},
        {1001, {VW_CHARACTER_TYPE_ITEM, 1}, 1, kDiscoveryFound, 40},
        // The same id under another kind, and another item.
        {1001, {VW_CHARACTER_TYPE_GIMMICK, 1}, -1, kDiscoveryFound, 40},
        {1026, {VW_CHARACTER_TYPE_ITEM, 0}, -1, kDiscoveryFound, 40},
    };
    // Put in the order of the array, so an enemy's id is its index in it. The 40 lost frames make
    // the reset to 0 visible.
    for (const Enemy& e : enemies) {
        auto c = world.put(VW_CHARACTER_TYPE_ENEMY, e.number, CHARACTER_STATE_NONE);
        c->discoveryTarget = e.target;
        c->discoveryState = kDiscoveryFound;
        c->lostFrameCount = 40;
    }
    reportWith(world, bait, "VwCharacterDeleteCurrentAndDiscoveringEnemy()\nTestReport()");
    EXPECT_EQ(bait->deleteCountdown, 1);
    for (i32 id = 0; id < 5; ++id) {
        SCOPED_TRACE(id);
        const auto c = world.character(VW_CHARACTER_TYPE_ENEMY, id);
        EXPECT_EQ(c->deleteCountdown, enemies[id].countdown);
        EXPECT_EQ(c->discoveryState, enemies[id].state);
        EXPECT_EQ(c->lostFrameCount, enemies[id].lostFrames);
        // The target itself is kept in each case, also by the enemies that have just lost it.
        EXPECT_EQ(c->discoveryTarget, enemies[id].target);
    }
}

// Only the event in slot 0 is sent. The target takes it if its own slot is empty and otherwise
// keeps what it has, but the sender's slot is emptied in both cases: 7 sent to a target that holds
// 9 is gone.
TEST(CharacterPlacingFunctions, AnEventGoesToATargetWithoutOneAndTheSenderLosesItsOwnEitherWay)
{
    struct Case {
        const char* name;
        i32 senderEvent; // -1: none
        i32 targetEvent;
        i32 targetAfter;
        bool senderKeeps;
    };
    for (const Case& c : {Case{"a target without an event", 7, -1, 7, false},
                          Case{"a target with its own", 7, 9, 9, false},
                          Case{"a sender without an event", -1, 9, 9, true}}) {
        SCOPED_TRACE(c.name);
        ScriptApiWorld world;
        auto sender = world.put(VW_CHARACTER_TYPE_GIMMICK, 4001, CHARACTER_STATE_NONE);
        auto target = world.put(VW_CHARACTER_TYPE_EVENT, 4002, CHARACTER_STATE_NONE);
        // A second event in slot 1, which must neither be sent nor cleared.
        sender->eventIds[1] = 11;
        if (c.senderEvent != -1)
            sender->eventIds[0] = c.senderEvent;
        if (c.targetEvent != -1)
            target->eventIds[0] = c.targetEvent;
        // Id 5 does not exist. That call must pass without an error, or the report at the end
        // would be missing.
        reportWith(world, sender, "VwCharacterSendEvent(6, 0)\nVwCharacterSendEvent(6, 5)\nTestReport()");
        EXPECT_EQ(target->getEventId(0), c.targetAfter);
        EXPECT_EQ(sender->getEventId(0), c.senderKeeps ? c.senderEvent : -1);
        EXPECT_EQ(sender->getEventId(1), 11);
        EXPECT_EQ(target->getEventId(1), -1);
    }
}

// Variables 0 to 2 overwrite those of the target and are set to -1 at the sender, while wander
// points are added behind the target's own and removed from the sender.
TEST(CharacterPlacingFunctions, VariablesZeroToTwoAndWanderPointsAreHandedOn)
{
    {
        ScriptApiWorld world;
        auto sender = world.put(VW_CHARACTER_TYPE_GIMMICK, 4001, CHARACTER_STATE_NONE);
        auto target = world.put(VW_CHARACTER_TYPE_ENEMY, 1001, CHARACTER_STATE_NONE);
        target->setVariable(1, 5);
        target->setVariable(3, 6);
        reportWith(world, sender, "VwCharacterSendVariable(1, 0)\nTestReport()");
        for (i32 key = 0; key < 3; ++key) {
            // The sender had no variables at all. They read -1 and are sent as such, so the
            // target's 5 is overwritten and not kept.
            EXPECT_EQ(target->getVariable(key), -1) << key;
            // Uses at, which throws for a missing key: the sender now holds a stored -1 under each
            // of the three keys, where before it had none.
            EXPECT_EQ(sender->variables.at(key), -1) << key;
        }
        EXPECT_EQ(target->getVariable(3), 6);
    }
    {
        ScriptApiWorld world;
        auto sender = world.put(VW_CHARACTER_TYPE_GIMMICK, 4001, CHARACTER_STATE_NONE);
        auto target = world.put(VW_CHARACTER_TYPE_ENEMY, 1001, CHARACTER_STATE_NONE);
        for (i32 key = 0; key < 4; ++key)
            sender->setVariable(key, 10 + key);
        sender->moveAboutPoints = {{1, 2, 3}, {4, 5, 6}};
        target->moveAboutPoints = {{7, 8, 9}};
        // The calls for id 7 find no target and must leave things as the first two calls left
        // them.
        reportWith(world, sender, "VwCharacterSendVariable(1, 0)\nVwCharacterSendMoveAbout(1, 0)\n"
                                  "VwCharacterSendVariable(1, 7)\nVwCharacterSendMoveAbout(1, 7)\nTestReport()");
        for (i32 key = 0; key < 3; ++key) {
            EXPECT_EQ(target->getVariable(key), 10 + key) << key;
            EXPECT_EQ(sender->getVariable(key), -1) << key;
        }
        EXPECT_EQ(target->getVariable(3), -1);
        // Key 3 lies past the three that are sent, so it stays with the sender and the target does
        // not get it.
        EXPECT_EQ(sender->getVariable(3), 13);
        // One point of its own and two received make three. Index 2 is therefore the sender's
        // second point, with its z of 6 kept, unlike points read from a map.
        ASSERT_EQ(target->moveAboutPoints.size(), 3u);
        EXPECT_EQ(target->moveAboutPoints[2].x, 4.0f);
        EXPECT_EQ(target->moveAboutPoints[2].z, 6.0f);
        EXPECT_TRUE(sender->moveAboutPoints.empty());
    }
    {
        // Handed to itself, the points are gone.
        ScriptApiWorld world;
        auto sender = world.put(VW_CHARACTER_TYPE_GIMMICK, 4001, CHARACTER_STATE_NONE);
        sender->moveAboutPoints = {{1, 2, 3}};
        // Kind 3 and id 0 name the sender itself. Emptying the sender comes last, so nothing is
        // left of the points.
        reportWith(world, sender, "VwCharacterSendMoveAbout(3, 0)\nTestReport()");
        EXPECT_TRUE(sender->moveAboutPoints.empty());
    }
}

// Functions that act on or from the current object do nothing when there is none, and they let the
// chunk go on. Putting needs no current object: a reference of -1 then simply finds nobody.
TEST(CharacterPlacingFunctions, WithoutACurrentObjectOnlyThePutsAct)
{
    ScriptApiWorld world;
    auto target = world.put(VW_CHARACTER_TYPE_GIMMICK, 4001, CHARACTER_STATE_NONE);
    const Report r = reportWith(world, nullptr,
        "VwCharacterDeleteCurrent()\nVwCharacterDeleteCurrentAndDiscoveringEnemy()\n"
        "VwCharacterSetDeleteCancelFlagCurrent(1)\nVwCharacterSendVariable(3, 0)\n"
        "TestReport(VwCharacterPut(3, 4002, -1, 0), VwCharacterPutEffect(8001, -1, 0))");
    // The target is gimmick 0, so the new gimmick gets id 1. The effect is the first of its kind
    // and gets 0.
    expectReport(r, {num(1), num(0)});
    // Empty, not filled with -1: without a sender nothing is written, in contrast to a sender that
    // has no variables.
    EXPECT_TRUE(target->variables.empty());
    EXPECT_EQ(target->deleteCountdown, -1);
}

} // namespace
