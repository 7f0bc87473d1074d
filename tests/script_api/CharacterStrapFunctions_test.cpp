/*
 * Checks the script calls for straps, movement, item reactions, visibility and draw layers, by
 * running Lua text in a fresh world for each test and comparing the reports or the character's
 * fields. Most calls act on the script manager's current object, so a test selects one first, and
 * some scripts switch it halfway to look at the same situation from another character. Some
 * setters only store a value or a mark that takes effect in the character's later update or strap
 * drawing, so those tests call that step themselves before they check the result. Reports come
 * back in script order, which is how they are matched to their cases.
 */
#include "CharacterTableFiles.h"
#include "ScriptApiRows.h"

#include "Pixie/PixieInstance.h"
#include "world/Character/CStrap.h"

#include <gtest/gtest.h>

using scriptapitest::expectReport;
using scriptapitest::loadCharacterTables;
using scriptapitest::num;
using scriptapitest::Report;
using scriptapitest::ScriptApiWorld;

namespace {

// Gives a character as the two script arguments type and id. Both are needed, since characters of
// different types can share an id.
std::string key(const std::shared_ptr<CCharacter>& c) { return std::to_string(c->type) + ", " + std::to_string(c->id); }

TEST(CharacterStrapFunctions, AStrapTiesToTheNamedCharacterOrHangsLooseAndAResetRemovesOrMarks)
{
    ScriptApiWorld world;
    auto owner = world.put(VW_CHARACTER_TYPE_GIMMICK, 100, CHARACTER_STATE_NONE);
    auto enemy = world.put(VW_CHARACTER_TYPE_ENEMY, 100, CHARACTER_STATE_NONE);
    struct Case {
        std::string key;
        bool tied;
    };
    // The first two keys name no enemy in this world. A strap is still made for them, but with an
    // empty target, so it hangs loose.
    for (const Case& c : {Case{"1, -1", false}, Case{"1, 7", false}, Case{key(enemy), true}}) {
        SCOPED_TRACE(c.key);
        g_scriptMgr->resetCurrentObject(owner);
        world.run("VwCharacterSetStrap(" + c.key + ")");
        ASSERT_TRUE(owner->strap);
        EXPECT_EQ(owner->strap->target.lock(), c.tied ? enemy : nullptr);
    }
    // The loop left the owner as the current object, so this resets the strap it made last. Having
    // a strap of its own, the owner loses it at once and needs no mark.
    world.run("VwCharacterResetStrap()");
    EXPECT_FALSE(owner->strap) << "an owner's strap goes at once";
    EXPECT_EQ(owner->strapReset, 0);
    // Without a strap of its own the character marks itself.
    owner->setStrap(enemy);
    g_scriptMgr->resetCurrentObject(enemy);
    world.run("VwCharacterResetStrap()\nVwCharacterSetStrapLayerId(12)");
    // The enemy is only the target of a strap, so the reset cannot remove anything here and leaves
    // a mark for the strap's owner to find.
    EXPECT_EQ(enemy->strapReset, 1);
    EXPECT_EQ(enemy->strapLayerId, 12);
    // The owner finds the mark when it draws. It keeps its strap but drops the target, so the
    // strap goes on hanging loose.
    owner->drawStrap();
    ASSERT_TRUE(owner->strap);
    EXPECT_TRUE(owner->strap->target.expired()) << "the strap tied to it lets go";
}

TEST(CharacterStrapFunctions, TheNearestMovingCharacterIsTheLowestIdWithinTheRadiusNeverTheCurrentObject)
{
    ScriptApiWorld world;
    std::vector<std::shared_ptr<CCharacter>> enemies;
    // The ids are dealt out from 0 in order of creation, so the index in this vector is also the
    // id the cases expect.
    for (int i = 0; i < 6; ++i)
        enemies.push_back(world.put(VW_CHARACTER_TYPE_ENEMY, 100, CHARACTER_STATE_NONE));
    auto self = enemies[1];
    self->x = 100;
    self->y = 100;
    // Self is moving, at distance 0, and has a lower id than the other two movers, so it would win
    // each search for enemies if it were not left out.
    self->moving = 1;
    for (int i : {3, 5})
        enemies[size_t(i)]->moving = 1;
    enemies[3]->x = 130; // 50 away
    enemies[3]->y = 140;
    enemies[5]->x = 110;
    enemies[5]->y = 100;
    enemies[4]->x = 100; // near but not moving
    enemies[4]->y = 100;
    g_scriptMgr->resetCurrentObject(self);
    struct Case {
        const char* args;
        double found, id;
    };
    // Enemy 3 is 50 away (30 across, 40 down) and enemy 5 is 10 away. Radius 100 covers both and
    // gives the lower id, 3, not the closer one. Radius 50 still includes 3, radius 49 leaves 5,
    // and radius 9 finds nobody. Types without a moving character, and -1, give 0 and -1.
    const Case cases[] = {{"1, 100", 1, 3}, {"1, 50", 1, 3}, {"1, 49", 1, 5}, {"1, 9", 0, -1}, {"3, 100", 0, -1},
                          {"8, 100", 0, -1}, {"-1, 100", 0, -1}};
    std::string lua;
    for (const Case& c : cases)
        lua += std::string("TestReport(VwCharacterGetMovingCharacter(") + c.args + "))\n";
    const std::vector<Report>& reports = world.run(lua);
    // The loop below indexes the reports by case, so their number has to match before it starts.
    ASSERT_EQ(reports.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].args);
        expectReport(reports[i], {num(cases[i].found), num(cases[i].id)});
    }
}

TEST(CharacterStrapFunctions, MarksSetAboveZeroAndAFireflyWithItsFlagLightsItsNeighbour)
{
    ScriptApiWorld world;
    auto firefly = world.put(VW_CHARACTER_TYPE_ITEM, 3007, CHARACTER_STATE_NONE);
    auto enemy = world.put(VW_CHARACTER_TYPE_ENEMY, 100, CHARACTER_STATE_NONE);
    // The enemy stands 30 from the firefly, near enough to be lit by it.
    firefly->x = enemy->x + 30;
    firefly->y = enemy->y;
    g_scriptMgr->resetCurrentObject(firefly);
    // These marks are set by any value above zero with no truncation, so 0.5 turns them on and
    // -0.5 turns them off. The script becomes the enemy to ask for its light source, then returns
    // to the firefly to clear the flag and asks once more.
    const std::vector<Report>& reports = world.run("VwCharacterSetMoving(0.5)\n"
                                                   "VwCharacterSetReactionItemFlag(0.5)\n"
                                                   "VwCharacterSetSpeedDownLevel(3)\n"
                                                   "TestReport(VwCharacterIsMoving(), VwCharacterGetSpeedDownLevel(), "
                                                   "VwCharacterGetResourceId())\n"
                                                   "VwCharacterSetCurrentId(" + key(enemy) + ")\n"
                                                   "TestReport(VwCharacterGetGhostLightSource())\n"
                                                   "VwCharacterResetCurrentId()\n"
                                                   "VwCharacterSetReactionItemFlag(0)\n"
                                                   "VwCharacterSetMoving(-0.5)\n"
                                                   "TestReport(VwCharacterIsMoving())\n"
                                                   "VwCharacterSetCurrentId(" + key(enemy) + ")\n"
                                                   "TestReport(VwCharacterGetGhostLightSource())");
    ASSERT_EQ(reports.size(), 4u);
    expectReport(reports[0], {num(1), num(3), num(3007)});
    expectReport(reports[1], {num(VW_CHARACTER_TYPE_ITEM), num(firefly->id)});
    expectReport(reports[2], {num(0)});
    // With the flag cleared the enemy has no source left, shown as -1 for both type and id.
    expectReport(reports[3], {num(-1), num(-1)});
    EXPECT_EQ(firefly->reactionItemFlag, 0);
}

TEST(CharacterStrapFunctions, TheReactionTargetGivesItsIdNumberPatternAndTheRecordsFramesInGameFrames)
{
    ScriptApiWorld world;
    tools::CharacterRow row;
    row.number = 100;
    row.reactionPattern = 6;
    row.reactionFrames = 45;
    row.otherPattern = 8;
    row.otherFrames = 20;
    ASSERT_TRUE(loadCharacterTables(world, {row}));
    auto item = world.put(VW_CHARACTER_TYPE_ITEM, 3004, CHARACTER_STATE_NONE);
    // The itemNo differs from the number the item was put with, so the report can show which of
    // the two a script gets: the resource item id is 3004.
    item->itemNo = 3001;
    auto enemy = world.put(VW_CHARACTER_TYPE_ENEMY, 100, CHARACTER_STATE_NONE);
    enemy->reactionItems = {3001};
    enemy->reactionItemCount = 1;
    g_scriptMgr->resetCurrentObject(enemy);
    const std::string report = "TestReport(VwCharacterGetItemReactionState(), VwCharacterGetReactionItemId(), "
                               "VwCharacterGetReactionResourceItemId(), VwCharacterGetReactionItemPattern(), "
                               "VwCharacterGetItemReactionFlame(0), VwCharacterGetItemReactionFlame(1), "
                               "VwCharacterGetItemReactionFlame(2), VwCharacterGetItemReactionFlame(-1))";
    const std::vector<Report>& none = world.run(report);
    ASSERT_EQ(none.size(), 1u);
    // The frame counts come from the enemy's table record, so they are there without a target.
    // They are doubled on the way out, 45 to 90 and 20 to 40, and an index other than 0 or 1 gives
    // 0.
    expectReport(none[0], {num(0), num(-1), num(-1), num(0), num(90), num(40), num(0), num(0)});
    enemy->setReactionTarget(item);
    const std::vector<Report>& reacting = world.run(report);
    ASSERT_EQ(reacting.size(), 1u);
    // With a target the pattern is the row's reactionPattern, 6, and not its otherPattern, 8. The
    // frame counts stay as they were.
    expectReport(reacting[0], {num(1), num(item->id), num(3004), num(6), num(90), num(40), num(0), num(0)});
}

TEST(CharacterStrapFunctions, InDisplayMeasuresTheGroundPositionFromTheViewOfTheCurrentMapEdgesIncluded)
{
    ScriptApiWorld world;
    auto enemy = world.put(VW_CHARACTER_TYPE_ENEMY, 100, CHARACTER_STATE_NONE);
    g_scriptMgr->resetCurrentObject(enemy);
    enemy->x = 1060;
    enemy->y = 100;
    // Without a current map there is no view to measure from, so even a huge margin gives 0.
    const std::vector<Report>& noMap = world.run("TestReport(VwCharacterIsInDisplay(100000))");
    ASSERT_EQ(noMap.size(), 1u);
    expectReport(noMap[0], {num(0)});

    tools::AreaDescription area;
    area.width = area.height = 2;
    area.blocks.resize(4);
    ASSERT_TRUE(world.loadArea("display.vlwk", area));
    // The view hangs on the current map, which exists only once the area has loaded; the assertion
    // above guards the pointer used here.
    g_scriptMgr->getCurrentMap().lock()->camera.scrollX = 100;
    g_scriptMgr->getCurrentMap().lock()->camera.scrollY = 50;
    enemy->height = -500; // not counted
    struct Case {
        f32 x, y;
        const char* margin;
        double in;
    };
    // Scrolled to (100, 50), the view with margin 0 reaches x 1060 and y 594, and a character
    // exactly on those edges is in. One unit further, such as x 1061, x 99 or y 49, it is out. A
    // margin of -1 fails even for a point well inside the view.
    const Case cases[] = {
        {1060, 100, "0", 1}, {1061, 100, "0", 0}, {100, 594, "0", 1}, {99, 300, "0", 0}, {500, 49, "0", 0},
        {1120, 674, "100", 1}, {1121, 674, "100", 0}, {40, -30, "100", 1}, {500, 300, "-1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y) + " margin " + c.margin);
        enemy->x = c.x;
        enemy->y = c.y;
        const std::vector<Report>& reports = world.run(std::string("TestReport(VwCharacterIsInDisplay(") + c.margin + "))");
        ASSERT_EQ(reports.size(), 1u);
        expectReport(reports[0], {num(c.in)});
    }
}

TEST(CharacterStrapFunctions, ExistenceIgnoresTheStateAndWithoutACurrentObjectTheDefaultsArePushed)
{
    ScriptApiWorld world;
    auto enemy = world.put(VW_CHARACTER_TYPE_ENEMY, 100, CHARACTER_STATE_NONE);
    world.removeCurrentObject();
    // The two calls that return a pair get a report of their own, as Lua would cut them to one
    // value in the middle of an argument list.
    const std::vector<Report>& reports = world.run(
        "VwCharacterSetStrap(1, 0)\nVwCharacterResetStrap()\nVwCharacterSetMoving(1)\nVwCharacterSetZOffset(3)\n"
        "TestReport(VwCharacterIsExist(" + key(enemy) + "), VwCharacterIsExist(8, 0), VwCharacterIsExist(-1, 0), "
        "VwCharacterIsExist(1, -1), VwCharacterIsExist(1, 99))\n"
        "TestReport(VwCharacterIsMoving(), VwCharacterGetItemReactionState(), VwCharacterGetReactionItemPattern(), "
        "VwCharacterGetItemReactionFlame(0), VwCharacterGetReactionItemId(), VwCharacterGetReactionResourceItemId(), "
        "VwCharacterIsInDisplay(100), VwCharacterGetSpeedDownLevel(), VwCharacterGetResourceId())\n"
        "TestReport(VwCharacterGetMovingCharacter(1, 1000))\n"
        "TestReport(VwCharacterGetGhostLightSource())");
    ASSERT_EQ(reports.size(), 4u);
    // The enemy was put in the state NONE and still exists. An id or a type with nothing behind it
    // gives 0.
    expectReport(reports[0], {num(1), num(0), num(0), num(0), num(0)});
    // The reaction item ids default to -1, but the resource id defaults to 0 like the flags and
    // counts.
    expectReport(reports[1], {num(0), num(0), num(0), num(0), num(-1), num(-1), num(0), num(0), num(0)});
    expectReport(reports[2], {num(0), num(-1)});
    expectReport(reports[3], {num(-1), num(-1)});
    // The strap call named this enemy as its target, which must not give the enemy a strap.
    EXPECT_FALSE(enemy->strap);
}

TEST(CharacterStrapFunctions, ALayerPastTheLastDrawsAtThePlainDepthOfItsOffset)
{
    ScriptApiWorld world;
    CCharaAnimFile* file = world.requestAnimationFile("ch100.pxd", {"100"}, {1});
    ASSERT_NE(file, nullptr);
    // The file loads over several frames, and the instance that carries the depth is made from it,
    // so the test waits here.
    ASSERT_TRUE(world.framesUntil([&] { return file->loaded != 0; }));
    auto enemy = world.put(VW_CHARACTER_TYPE_ENEMY, 100, CHARACTER_STATE_NONE);
    world.giveInstance(*enemy, *file);
    ASSERT_TRUE(enemy->pixie);
    enemy->x = enemy->y = enemy->height = 0.0f;
    // A factor for layer 8 makes its depth differ from the plain one, so the last check can tell
    // them apart.
    g_mapMgr->layerDepth[8] = 0.25f;
    // The script only stores offset and layer; update turns them into the depth of the drawn
    // instance, so it has to run before the depth is read.
    const auto depthWith = [&](const char* layer) {
        g_scriptMgr->resetCurrentObject(enemy);
        world.run(std::string("VwCharacterSetZOffset(120.5)\nVwCharacterSetBelongLayer(") + layer + ")");
        enemy->update();
        return enemy->pixie->depth;
    };
    const f32 plain = depthWith("-1"); // y + height + offset: the offset alone here
    EXPECT_EQ(enemy->zOffset, 120.5f);
    EXPECT_EQ(depthWith("9"), plain);
    // The layer is kept as given, not clamped; it is the depth calculation that treats 9 and 1000
    // like no layer.
    EXPECT_EQ(enemy->belongLayer, 9);
    EXPECT_EQ(depthWith("1000"), plain);
    EXPECT_NE(depthWith("8"), plain) << "layer 8 has its own factor";
}

} // namespace
