// The placement passes on a running area with the real character manager:
// windows, flags, links, set slots, items, the variant draw, taking one
// character away, and the demos' records.
#include "../support/ResidentArea.h"
#include "../support/WorldTest.h"
#include "world/Map/AreaFixture.h"

#include "Core/File/FileMgr.h"
#include "Core/Random/CRandom.h"
#include "framework/GameData/SaveBlocks.h"
#include "framework/ScriptMgr/CScriptDemo.h"
#include "world/Event/CEventMgr.h"
#include "world/Map/CMap.h"
#include "world/Map/MapObjectRecord.h"
#include "world/Map/MapPlacementSet.h"

namespace {

// Plain i32 copies, so they can index g_charMgr->characters and also serve as a record's type in
// object(): the literals 1 and 3 in the records below come out as enemies and gimmicks. Item
// records differ, as their characters are listed under VW_CHARACTER_TYPE_ITEMICON.
constexpr i32 kEnemy = VW_CHARACTER_TYPE_ENEMY;
constexpr i32 kGimmick = VW_CHARACTER_TYPE_GIMMICK;
constexpr i32 kItem = VW_CHARACTER_TYPE_ITEM;

using areatest::object;

class PlacementTest : public worldtest::WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        g_gameData->exists = 1;
    }
    void TearDown() override
    {
        // The map goes before the base class tears down, because it was loaded through g_fileMgr
        // and its placements live in g_charMgr. Left to the fixture's destructor, it would outlive
        // TearDown.
        map.reset();
        WorldTest::TearDown();
    }

    // Takes the description by value so that a zero width or height can become 16 without touching
    // the caller's copy. A failed ASSERT here returns only from this helper, so the calling test
    // would still run on.
    void load(tools::AreaDescription area)
    {
        area.width = area.width ? area.width : 16;
        area.height = area.height ? area.height : 16;
        map = worldtest::loadResidentArea(*g_fileMgr, area, {});
        ASSERT_EQ(map->loadState, kMapRunning);
    }

    // The four passes as streaming runs them over a window.
    void passes(i32 x, i32 y, i32 w, i32 h)
    {
        map->updateObjectPlacements(x, y, w, h);
        map->updatePlacementSets(x, y, w, h);
        map->updateItemPlacements(x, y, w, h);
        map->updateSetItems(x, y, w, h);
    }
    // Reaches from 0 to 1000 on both axes, which holds the records the tests put at 50 to 380. The
    // far window spans 3000 to 3100 and shares nothing with it.
    void near() { passes(0, 0, 1000, 1000); }
    void far() { passes(3000, 3000, 100, 100); }
    // All four values at -1 form a special window that clears everything, even characters whose
    // scrollDeleteCancel holds them in the far window.
    void empty() { passes(-1, -1, -1, -1); }

    static size_t count(i32 type) { return g_charMgr->characters[size_t(type)].size(); }
    // Lists resource ids in the container's own order, so the expected lists check order as well
    // as content: a character taken away and placed again moves behind those that stayed.
    static std::vector<i32> numbers(i32 type)
    {
        std::vector<i32> out;
        for (const auto& [id, c] : g_charMgr->characters[size_t(type)])
            out.push_back(c->resourceId);
        return out;
    }
    static void flag(i32 f, i32 v = 1) { g_gameData->flags->set(f, v); }
    // The latest demo of that number and its trigger.
    static std::shared_ptr<CEventDecision> demoTrigger(i32 number)
    {
        // Every match overwrites the previous one, so the last demo in the list wins. An unknown
        // number, or a demo whose event is gone, gives an empty pointer.
        std::shared_ptr<CEventDecision> out;
        for (const auto& d : g_scriptMgr->demoList)
            if (d && d->number == number)
                out = d->getEvent().lock();
        return out;
    }
    static void expectRegion(const CEventDecision& e, const std::vector<tools::AreaPoint>& points)
    {
        // The size check has to be an ASSERT: it leaves the function before the loop could index
        // past the end of a shorter region.
        ASSERT_EQ(e.region.size(), points.size());
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(e.region[i].x, points[i].x) << i;
            EXPECT_EQ(e.region[i].y, points[i].y) << i;
            EXPECT_EQ(e.region[i].z, points[i].z) << i;
        }
    }

    std::shared_ptr<CMap> map;
};

TEST_F(PlacementTest, ObjectRecordsArePlacedInTheWindowByFlagsGroupAndLinks)
{
    // Of the nine records only 0, 2 and 7 are placed by the window itself. Record 1 comes in
    // through the link, 3 is held by its group, 4 (number 1) is expected not to appear, and 5, 6
    // and 8 fail on their flags.
    tools::AreaDescription a;
    a.objects = {object(1, 100, 300, 300), object(1, 101, 5000, 5000), object(3, 200, 320, 300),
        object(1, 102, 330, 300), object(1, 1, 340, 300), object(1, 103, 350, 300), object(1, 104, 360, 300),
        object(3, 49610, 370, 300), object(3, 49611, 380, 300)};
    a.objects[1].group = 5;           // placed only through a link, wherever it lies
    a.objects[2].links[2] = 1;        // the gimmick links it
    a.objects[3].group = 5;           // never alone
    a.objects[5].required[0] = 600;   // off
    a.objects[6].blocking[1] = 601;   // on
    a.objects[7].required[0] = 20193; // statue: read as 20198
    a.objects[8].required[0] = 20193; // not a statue number
    load(a);
    flag(601);
    // Flag 20193 stays clear on purpose: 49610 can pass only if its requirement is read as 20198,
    // while 49611 still asks for 20193 and must stay out.
    flag(20198);
    near();
    EXPECT_EQ(numbers(kEnemy), (std::vector<i32>{100, 101}));
    EXPECT_EQ(numbers(kGimmick), (std::vector<i32>{200, 49610}));
    auto gimmick = g_charMgr->characters[kGimmick].begin()->second;
    // The character's link slots match the record's: links[2] named record 1, so
    // linkedCharacters[2] holds the id of the enemy made from it.
    auto linked = g_charMgr->get(VW_CHARACTER_TYPE_ENEMY, gimmick->linkedCharacters[2].id);
    ASSERT_TRUE(linked);
    EXPECT_EQ(linked->resourceId, 101);
    EXPECT_EQ(linked->x, 5000.0f);
    EXPECT_EQ(map->usedObjects.size(), 3u) << "the linked record stays in its list";

    // Walked out while its record is still inside: away and back in one call.
    auto first = g_charMgr->characters[kEnemy].begin()->second;
    const i32 firstId = first->id;
    // 2000 lies outside the 0 to 1000 window while the record at 300 is inside it. The same call
    // therefore removes the character and places the record again under a new id, which is why the
    // old id no longer resolves and 100 now follows 101.
    first->x = 2000.0f;
    near();
    EXPECT_FALSE(g_charMgr->get(VW_CHARACTER_TYPE_ENEMY, firstId));
    EXPECT_EQ(numbers(kEnemy), (std::vector<i32>{101, 100}));
    first.reset();

    // The linked enemy stands in the far window: the gimmick stays, and so does it.
    linked->x = linked->y = 3050.0f;
    far();
    EXPECT_TRUE(g_charMgr->get(VW_CHARACTER_TYPE_GIMMICK, gimmick->id));
    EXPECT_TRUE(g_charMgr->get(VW_CHARACTER_TYPE_ENEMY, linked->id));
    EXPECT_EQ(count(kGimmick), 1u) << "the statue went";
    linked->x = 0.0f;
    far();
    EXPECT_EQ(count(kGimmick), 0u);
    EXPECT_EQ(count(kEnemy), 0u) << "the linked character went with its owner";
    EXPECT_EQ(map->usedObjects.size(), 0u);
    // All nine records are back, including the linked one, which never left this list.
    EXPECT_EQ(map->unusedObjects.size(), 9u);
}

TEST_F(PlacementTest, ScrollDeleteCancelHoldsAgainstEveryWindowButTheEmptyOne)
{
    tools::AreaDescription a;
    a.objects = {object(1, 100, 300, 300)};
    load(a);
    near();
    auto enemy = g_charMgr->characters[kEnemy].begin()->second;
    enemy->scrollDeleteCancel = 1;
    far();
    EXPECT_EQ(count(kEnemy), 1u);
    empty();
    EXPECT_EQ(count(kEnemy), 0u);
    // A character removed by other means leaves its entry used until the
    // empty window; a window that is not empty keeps it.
    near();
    // This removes the character without telling the map, so the map's used entry now names an id
    // that no longer exists.
    g_charMgr->removeKind(VW_CHARACTER_TYPE_ENEMY);
    far();
    EXPECT_EQ(map->usedObjects.size(), 1u);
    empty();
    EXPECT_EQ(map->unusedObjects.size(), 1u);
}

// A set at (0, 0)-(1000, 1000) whose one variant holds the records.
tools::AreaSet setOf(std::vector<tools::AreaObject> records)
{
    tools::AreaSet set;
    set.right = 1000;
    set.bottom = 1000;
    // A draw lies between 0 and 99, so a weight of 100 selects this variant whatever the random
    // state. Tests that are not about the draw depend on that.
    set.variants = {{100, std::move(records)}};
    return set;
}

// A set has eight slots, and each placed record, each linked character and each set item takes
// one. Four linked pairs fill all eight; with five records the ninth character finds no slot. Two
// pairs and three items use seven. With four pairs and two items, the items take two slots first
// and leave six, enough for three pairs.
TEST_F(PlacementTest, SetRecordsAndLinksShareEightSlotsWithTheSetItems)
{
    struct Case {
        int records, linked, items;
        size_t enemies, icons;
    };
    // The first `linked` records each link one shared record of group 5.
    for (const Case& c : {Case{4, 4, 0, 8, 0}, Case{5, 4, 0, 8, 0}, Case{2, 2, 3, 4, 3}, Case{4, 4, 2, 6, 2}}) {
        std::vector<tools::AreaObject> records;
        for (int i = 0; i < c.records; ++i)
            records.push_back(object(1, 100 + i, 100, 100));
        records.push_back(object(1, 200, 100, 100));
        // The group keeps the shared record from being placed on its own. Each record that links
        // it gets its own copy, so four links yield four enemies of number 200.
        records.back().group = 5;
        for (int i = 0; i < c.linked; ++i)
            records[size_t(i)].links[0] = c.records;
        for (int i = 0; i < c.items; ++i)
            records.push_back(object(kItem, 3001, 100, 100));
        tools::AreaDescription a;
        a.sets = {setOf(records)};
        load(a);
        // Streaming runs the item passes first.
        map->updateSetItems(0, 0, 1000, 1000);
        near();
        EXPECT_EQ(count(kEnemy), c.enemies) << c.records << "+" << c.linked << "+" << c.items;
        EXPECT_EQ(count(VW_CHARACTER_TYPE_ITEMICON), c.icons) << c.records << "+" << c.linked;
        empty();
        EXPECT_EQ(count(kEnemy), 0u);
        EXPECT_EQ(count(VW_CHARACTER_TYPE_ITEMICON), 0u);
        // A slot is free when its id is -1; a slot left filled would reduce what the set can place
        // next time.
        for (u32 k = 0; k < MapPlacementSet::kSlotCount; ++k)
            EXPECT_EQ(map->placementSets[0].placedId(k), -1) << k;
        // Dropping the map here ends the old area before the next load begins, instead of during
        // the assignment inside load().
        map.reset();
    }
}

TEST_F(PlacementTest, ATakeAwayRemovesWhatTheSetPlacedNeverWhatStaleSlotsName)
{
    tools::AreaSet set = setOf({object(1, 100, 100, 100)});
    // The area arrives with all eight slots already naming character 0 of the player type, as if a
    // set had placed it.
    for (int k = 0; k < 8; ++k) {
        set.placedIds[k] = 0;
        set.placedTypes[k] = VW_CHARACTER_TYPE_PLAYER;
    }
    // Bad links and counts: outside the variant, outside the object records.
    set.variants[0].records[0].links[0] = 9;
    set.variants[0].records[0].links[1] = -7;
    tools::AreaDescription a;
    a.sets = {set};
    a.objects = {object(3, 200, 100, 100)};
    a.objects[0].links[0] = 1000;
    a.objects[0].links[1] = -3;
    load(a);
    auto player = putMainPlayer();
    // The stale slots name id 0, so the player must really have that id. Otherwise the later check
    // that the player survives would prove nothing.
    ASSERT_EQ(player->id, 0);
    near();
    EXPECT_EQ(count(kEnemy), 1u);
    EXPECT_EQ(count(kGimmick), 1u);
    far();
    EXPECT_EQ(count(kEnemy), 0u);
    EXPECT_EQ(count(kGimmick), 0u);
    EXPECT_TRUE(g_charMgr->get(VW_CHARACTER_TYPE_PLAYER, 0));
    // Counts past their arrays are limited to them.
    MapPlacementSet& s = map->placementSets[0];
    // These writes patch the loaded bytes directly, after the far window has emptied the set, so
    // the next draw and placement read the oversized counts: 9 variants, 40 records and 500
    // move-about points, the last of which must yield 8.
    mapbytes::putI32(s.bytes, MapPlacementSet::kVariantCountField, 9);
    mapbytes::putI32(s.bytes, MapPlacementSet::kVariants + 4, 40);
    mapbytes::putI32(map->objectRecords[0].bytes, MapObjectRecord::kMoveAboutCount, 500);
    // The draw is repeated because the counts changed after the one made while loading. The first
    // variant's weight of 100 makes it win again.
    map->chooseRandomVariants();
    near();
    EXPECT_EQ(count(kEnemy), 1u) << "eight records read, one of them an enemy";
    ASSERT_EQ(count(kGimmick), 1u);
    EXPECT_EQ(g_charMgr->characters[kGimmick].begin()->second->moveAboutPoints.size(), 8u);
}

TEST_F(PlacementTest, ItemsFollowTheirRulesAndFlags)
{
    tools::AreaDescription a;
    a.objects = {object(kItem, 3001, 100, 100), object(kItem, 3004, 110, 100), object(kItem, 3005, 120, 100),
        object(kItem, 3003, 130, 100), object(kItem, 3002, 140, 100)};
    // Only 1200 is ever set, never 700, so the absence of 3002 in every list below shows that the
    // flag is also tested under its second number.
    a.objects[4].blocking[0] = 700; // blocks as 700 and as 1200
    a.objects[0].variables[1] = 9;
    load(a);
    flag(1200);
    flag(18591);
    near();
    // With 18591 set and 18670 clear, not even 3001 appears, although it has no flags of its own.
    // Setting 18670 lets 3001 through but none of the others.
    EXPECT_EQ(count(VW_CHARACTER_TYPE_ITEMICON), 0u) << "held back";
    flag(18670);
    near();
    std::vector<i32> items;
    for (const auto& [id, c] : g_charMgr->characters[VW_CHARACTER_TYPE_ITEMICON])
        items.push_back(c->itemNo);
    EXPECT_EQ(items, (std::vector<i32>{3001}));
    // The record's variables carry over to the icon under the same index.
    EXPECT_EQ(g_charMgr->characters[VW_CHARACTER_TYPE_ITEMICON].begin()->second->getVariable(1), 9);
    flag(18700);
    flag(20104);
    near();
    // The list is rebuilt from nothing because the loop appends. The repeated pass must also leave
    // the existing 3001 icon single.
    items.clear();
    for (const auto& [id, c] : g_charMgr->characters[VW_CHARACTER_TYPE_ITEMICON])
        items.push_back(c->itemNo);
    EXPECT_EQ(items, (std::vector<i32>{3001, 3005, 3003})) << "3004 never";
    empty();
    EXPECT_EQ(count(VW_CHARACTER_TYPE_ITEMICON), 0u);
}

// A seed whose first draw gives p.
u32 seedFor(u32 p)
{
    // The search has no upper end, so p must be from 0 to 99; any other value would never match.
    for (u32 s = 1;; ++s) {
        CRandom r(s);
        // This has to be the same reduction the draw uses, or the seeds would miss the boundaries
        // being tested. Dividing by 42949672 splits the 32-bit range into hundredths, so p = 29
        // needs a draw from 1245540488 to 1288490159. Draws from 4294967200 up divide to 100,
        // which the remainder turns into 0.
        if ((r.random() / 42949672u) % 100u == p)
            return s;
    }
}

TEST_F(PlacementTest, AVariantIsDrawnByItsWeight)
{
    struct Case {
        i32 weight;
        int variants;
        u32 p;
        i32 chosen;
    };
    // Weights add up in order and the first sum above p wins. With three variants of 30 the sums
    // are 30, 60 and 90: p = 59 falls to index 1, and p = 90 reaches no sum and gives -1. A count
    // of 0 behaves like a count of 1.
    for (const Case& c : {Case{30, 1, 29, 0}, Case{30, 1, 30, -1}, Case{30, 0, 29, 0}, Case{30, 0, 30, -1},
             Case{30, 3, 59, 1}, Case{30, 3, 90, -1}}) {
        tools::AreaSet set = setOf({object(1, 100, 100, 100)});
        set.variants.assign(size_t(std::max(c.variants, 1)), set.variants[0]);
        for (auto& v : set.variants)
            v.weight = c.weight;
        tools::AreaDescription a;
        a.sets = {set};
        load(a);
        // The area is written with at least one variant and only the count is then cleared in
        // memory, so the variant's weight is still there to be read.
        if (c.variants == 0)
            mapbytes::putI32(map->placementSets[0].bytes, MapPlacementSet::kVariantCountField, 0);
        // Seeding comes right before the call, after loading, so that the set's draw is the first
        // one from this seed.
        g_random.seed(seedFor(c.p));
        map->chooseRandomVariants();
        EXPECT_EQ(map->placementSets[0].chosenVariant(), c.chosen) << c.variants << " p " << c.p;
        map.reset();
    }
}

TEST_F(PlacementTest, TakingOneAwayReturnsItsRecordAndMarksItsLinks)
{
    tools::AreaDescription a;
    a.objects = {object(3, 200, 100, 100), object(1, 101, 100, 100)};
    a.objects[0].links[4] = 1;
    a.objects[1].group = 5;
    load(a);
    near();
    auto gimmick = g_charMgr->characters[kGimmick].begin()->second;
    auto enemy = g_charMgr->characters[kEnemy].begin()->second;
    // The enemy came in through the gimmick's link, so its own record was never in the used list.
    // The request therefore finds no entry and leaves the countdown at -1, its idle value.
    map->pushUnusedAndDeleteCharacter(VW_CHARACTER_TYPE_ENEMY, enemy->id);
    EXPECT_EQ(enemy->deleteCountdown, -1) << "not a placement of the used list";
    map->pushUnusedAndDeleteCharacter(VW_CHARACTER_TYPE_GIMMICK, gimmick->id);
    EXPECT_EQ(gimmick->deleteCountdown, 1);
    // Taking the owner away also starts the countdown of the character it linked, while the record
    // returns to the unused list at once, before either character is gone.
    EXPECT_EQ(enemy->deleteCountdown, 1);
    EXPECT_TRUE(map->usedObjects.empty());
    // The countdown runs out in the characters' own update; the manager's
    // pass then removes them.
    gimmick->deleteCountdown = enemy->deleteCountdown = 0;
    g_charMgr->update();
    EXPECT_EQ(count(kGimmick), 0u);
    EXPECT_EQ(count(kEnemy), 0u);
    near();
    EXPECT_EQ(count(kGimmick), 1u) << "placed again in the window";
    EXPECT_EQ(count(kEnemy), 1u);
    // The earlier pointer still refers to the removed gimmick, so the newly placed one has to be
    // fetched.
    gimmick = g_charMgr->characters[kGimmick].begin()->second;
    gimmick->scrollDeleteCancel = 1;
    map->pushUnusedAndDeleteCharacter(VW_CHARACTER_TYPE_GIMMICK, gimmick->id);
    // scrollDeleteCancel blocks this way of removal too: no countdown starts and the record stays
    // in the used list.
    EXPECT_EQ(gimmick->deleteCountdown, -1);
    EXPECT_EQ(map->usedObjects.size(), 1u);
}

TEST_F(PlacementTest, DemosLinkTheActorsOfTheirRecordsAndLetGoWhenTheyAreTakenAway)
{
    tools::AreaDescription a;
    a.objects = {object(10, 9093, 50, 60), object(4, 300, 100, 100), object(10, 9000, 0, 0)};
    a.objects[0].links[0] = 1;
    a.objects[0].links[1] = 77; // outside: the links end here
    a.objects[0].links[2] = 1;
    a.objects[0].required[0] = 20193;
    a.objects[0].variables[2] = 5;
    a.objects[0].eventTarget = 0;
    a.objects[1].group = 10;
    a.objects[2].blocking[0] = 900;
    load(a);
    // Flags are read when the demos are made, so this one must be set before the next call to keep
    // record 2 out.
    flag(900);
    map->putDemoAllByFile();
    ASSERT_EQ(g_scriptMgr->demoList.size(), 1u) << "a blocked demo record makes nothing";
    const auto demo = g_scriptMgr->demoList.front();
    EXPECT_EQ(demo->number, 9093);
    EXPECT_EQ(demo->records[0], &map->objectRecords[1]);
    // The invalid 77 in slot 1 ends the reading of links, so slot 2 stays empty even though its
    // own link to record 1 is valid.
    EXPECT_EQ(demo->records[2], nullptr);
    EXPECT_EQ(demo->getVariable(2), 5);
    EXPECT_EQ(demo->position.x, 50.0f);
    EXPECT_EQ(demo->targetKey, 0);
    // The rewrite is stored in the map's record itself, not only applied while testing the flag.
    // 20193 was clear and 20198 is also clear here, yet the demo is made: its required flag
    // becomes a condition of the trigger.
    EXPECT_EQ(map->objectRecords[0].requiredFlag(0), 20198u);
    const auto trigger = demo->getEvent().lock();
    ASSERT_TRUE(trigger);
    EXPECT_EQ(trigger->conditionFlags[0], 20198) << "the trigger waits on the rewritten flag";

    near();
    const auto actor = demo->getCharacterId(0);
    ASSERT_TRUE(actor);
    EXPECT_EQ(actor->resourceId, 300);
    // Taking the actor away empties the demo's character slot but not its record pointer, and that
    // pointer is how the next placement finds its way back to slot 0.
    far();
    EXPECT_FALSE(demo->getCharacterId(0));
    EXPECT_EQ(demo->records[0], &map->objectRecords[1]) << "the slot keeps its record";
    near();
    EXPECT_TRUE(demo->getCharacterId(0));
}

TEST_F(PlacementTest, DemoRecordsBecomeCheckPointsOrRegionsWatchingThePlayerOrALinkedActor)
{
    auto player = putMainPlayer();
    const std::vector<tools::AreaPoint> region = {{10, 20, 1}, {110, 20, 2}, {110, 120, 3}};
    tools::AreaDescription a;
    a.objects = {
        object(10, 9001), // 0: a check point
        object(10, 9002), // 1: a region of the main player
        object(10, 9003), // 2: a region watching link slot 2
        object(4, 300, 100, 100), // 3: the actor
        object(3, 201, 3900, 3900), // 4, 5: actors out of the window
        object(3, 202, 3900, 3900),
        object(10, 9005), // 6: watching slot 1, whose link is -1
        object(10, 9004), // 7: watching nobody
    };
    // All five demo records get the same region, so the differences between their triggers come
    // from eventTarget, the links and the move-about points.
    for (tools::AreaObject* o : {&a.objects[0], &a.objects[1], &a.objects[2], &a.objects[6], &a.objects[7]})
        o->eventPoints = region;
    a.objects[0].moveAbout = {{40, 50, 7}, {0, 0, 0}, {0, 0, 0}};
    a.objects[0].required[0] = 5;
    a.objects[0].required[1] = 6;
    // The target value is a link slot, not a record index: slot 2 holds 3, the actor. Slots 0 and
    // 1 name the two gimmicks that never enter the window, so using the wrong slot would leave the
    // trigger without a target.
    a.objects[2].eventTarget = 2;
    a.objects[2].links[0] = 4;
    a.objects[2].links[1] = 5;
    a.objects[2].links[2] = 3;
    a.objects[6].eventTarget = 1;
    a.objects[6].links[0] = 3;
    // No link slot matches 9, so this demo gets a trigger that stays inactive, with neither region
    // nor target.
    a.objects[7].eventTarget = 9;
    for (int i : {3, 4, 5})
        a.objects[size_t(i)].group = 10;
    load(a);
    map->putDemoAllByFile();
    ASSERT_EQ(g_scriptMgr->demoList.size(), 5u);

    // eventTarget -1 with move-about points is a check point, not a region.
    const auto check = demoTrigger(9001);
    ASSERT_TRUE(check);
    EXPECT_EQ(check->type, kEventCheckPoint);
    EXPECT_EQ(check->state, kEventArmed);
    EXPECT_EQ(check->voluntary, 1);
    EXPECT_EQ(check->target.lock(), player);
    expectRegion(*check, region);
    // The first move-about point becomes the check position; the region is kept beside it.
    EXPECT_EQ(check->checkPosition.x, 40.0f);
    EXPECT_EQ(check->checkPosition.y, 50.0f);
    EXPECT_EQ(check->checkPosition.z, 7.0f);
    EXPECT_EQ(check->radius, 100.0f);
    EXPECT_EQ(check->conditionFlags[0], 5);
    EXPECT_EQ(check->conditionFlags[1], 6);
    EXPECT_EQ(check->conditionFlags[2], -1);

    const auto ofPlayer = demoTrigger(9002);
    ASSERT_TRUE(ofPlayer);
    EXPECT_EQ(ofPlayer->type, kEventRegionTarget);
    EXPECT_EQ(ofPlayer->state, kEventArmed);
    EXPECT_EQ(ofPlayer->voluntary, 0);
    EXPECT_EQ(ofPlayer->target.lock(), player);
    expectRegion(*ofPlayer, region);

    const auto ofLink = demoTrigger(9003);
    const auto ofMissingLink = demoTrigger(9005);
    ASSERT_TRUE(ofLink && ofMissingLink);
    for (const auto& e : {ofLink, ofMissingLink}) {
        EXPECT_EQ(e->type, kEventRegionTarget);
        EXPECT_EQ(e->state, kEventArmed);
        expectRegion(*e, region);
        EXPECT_TRUE(e->target.expired()) << "no actor placed yet";
    }

    const auto ofNobody = demoTrigger(9004);
    ASSERT_TRUE(ofNobody) << "the pass goes on after a missing link";
    EXPECT_EQ(ofNobody->type, -1);
    EXPECT_EQ(ofNobody->state, kEventInactive);
    EXPECT_TRUE(ofNobody->region.empty());
    EXPECT_TRUE(ofNobody->target.expired());

    // Placing the linked actor gives the trigger its target; the slot of a
    // missing link gets none.
    near();
    // A demo's link does not bring its actor in from outside the window, unlike the links between
    // placed objects. Both gimmicks stay unplaced at 3900.
    ASSERT_EQ(count(kGimmick), 0u);
    const auto actor = ofLink->target.lock();
    ASSERT_TRUE(actor);
    EXPECT_EQ(actor->type, VW_CHARACTER_TYPE_DEMO);
    EXPECT_EQ(actor->resourceId, 300);
    EXPECT_TRUE(ofMissingLink->target.expired());

    // A later call finds the actor already placed and targets it at once.
    map->putDemoAllByFile();
    const auto again = demoTrigger(9003);
    ASSERT_TRUE(again);
    EXPECT_NE(again, ofLink);
    EXPECT_EQ(again->target.lock(), actor);
}

TEST_F(PlacementTest, ARecordWithRegionPointsGivesItsCharacterARepeatingTrigger)
{
    auto player = putMainPlayer();
    const std::vector<tools::AreaPoint> region = {{0, 0, 0}, {50, 0, 0}, {50, 50, 0}, {0, 50, 0}};
    tools::AreaDescription a;
    a.objects = {object(1, 101, 100, 100), object(3, 200, 150, 100), object(3, 201, 200, 100)};
    a.objects[0].eventPoints = region;
    // -2 makes the character its own target and 0 selects the main player. The third record has no
    // points and so gets no trigger.
    a.objects[0].eventTarget = -2;
    a.objects[1].eventPoints = region;
    a.objects[1].eventTarget = 0;
    load(a);
    near();
    const auto enemy = g_charMgr->characters[kEnemy].begin()->second;
    struct Case {
        i32 type;
        i32 number;
        std::shared_ptr<CCharacter> target; // empty: no trigger
    };
    for (const Case& c : {Case{kEnemy, 101, enemy}, Case{kGimmick, 200, player}, Case{kGimmick, 201, nullptr}}) {
        std::shared_ptr<CCharacter> ch;
        // Ids are given out at placement, so the character is looked up by its resource number.
        for (const auto& [id, x] : g_charMgr->characters[size_t(c.type)])
            if (x->resourceId == c.number)
                ch = x;
        ASSERT_TRUE(ch) << c.number;
        if (!c.target) {
            EXPECT_EQ(ch->eventIds.count(0), 0u) << c.number;
            continue;
        }
        ASSERT_EQ(ch->eventIds.count(0), 1u) << c.number;
        // The character keeps only the event's id, under key 0; the event itself is found through
        // g_eventMgr.
        const auto e = g_eventMgr->findEvent(ch->eventIds.at(0));
        ASSERT_TRUE(e) << c.number;
        EXPECT_EQ(e->type, kEventRegionTarget);
        EXPECT_EQ(e->state, kEventArmed);
        EXPECT_EQ(e->repeat, 1);
        EXPECT_EQ(e->target.lock(), c.target) << c.number;
        expectRegion(*e, region);
    }
}

} // namespace
