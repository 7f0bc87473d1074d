// Event triggers on the real world managers: condition flags, the region and
// check-point tests with their state steps, the voluntary walk, items owned,
// and the check point in view with a sight wall of a real area map.
#include "../support/ItemTables.h"
#include "../support/ResidentArea.h"
#include "../support/WorldTest.h"

#include "framework/GameData/SaveBlocks.h"
#include "framework/WorldInterface/WorldServices.h"
#include "world/Event/CEventMgr.h"

#include <gtest/gtest.h>

#include <limits>

using namespace worldtest;

namespace {

class EventMgr : public WorldTest {
protected:
    std::shared_ptr<CEventDecision> putTrigger(i32 type)
    {
        auto e = g_eventMgr->findEvent(g_eventMgr->putEvent());
        e->type = type;
        e->state = kEventArmed;
        e->voluntary = type == kEventCheckPoint ? 1 : 0;
        return e;
    }
    std::shared_ptr<CCharacter> playerAt(f32 x, f32 y, i32 direction = 2)
    {
        auto p = putMainPlayer();
        p->x = x;
        p->y = y;
        p->direction = direction;
        return p;
    }
    static void triangle(CEventDecision& e)
    {
        e.region = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}};
    }
    static u8* flags() { return g_gameData->flags->bytes(); }
};

TEST_F(EventMgr, IdsCountUpAndSurviveTheMapChange)
{
    EXPECT_EQ(g_eventMgr->putEvent(), 0);
    EXPECT_EQ(g_eventMgr->putEvent(), 1);
    g_eventMgr->clear();
    EXPECT_EQ(g_eventMgr->findEvent(0), nullptr);
    const i32 id = g_eventMgr->putEvent();
    EXPECT_EQ(id, 2);
    const auto e = g_eventMgr->findEvent(id);
    EXPECT_EQ(e->type, -1);
    EXPECT_EQ(e->state, kEventInactive);
    EXPECT_FLOAT_EQ(e->radius, -1.0f);
    // The framework reaches the same record through the world's services.
    ASSERT_NE(g_worldServices.eventMgr, nullptr);
    g_worldServices.eventMgr->setEventState(*e, kEventConsumed);
    EXPECT_EQ(e->state, kEventConsumed);
    g_worldServices.eventMgr->eraseEvent(id);
    EXPECT_EQ(g_eventMgr->findEvent(id), nullptr);
}

TEST_F(EventMgr, ConditionFlagsNeedAByteOfExactlyOne)
{
    auto e = putTrigger(kEventFlag);
    e->flagOrItem = 10;
    flags()[10] = 2; // the flag's own test takes any byte but 0
    flags()[20] = 1;
    flags()[21] = 2;
    struct Case {
        i32 condition;
        bool fires;
    };
    const Case cases[] = {{-1, true}, {0, true}, {-7, true}, {20, true}, {21, false}, {22, false}, {45000, false},
        {std::numeric_limits<i32>::max(), false}};
    for (const Case& c : cases) {
        e->state = kEventArmed;
        e->conditionFlags[1] = c.condition;
        EXPECT_EQ(e->check(nullptr), c.fires) << c.condition;
        EXPECT_EQ(e->state, c.fires ? kEventFired : kEventArmed) << c.condition;
    }
    // A failed condition leaves a called trigger called.
    e->state = kEventFired;
    e->conditionFlags[1] = 21;
    EXPECT_FALSE(e->check(nullptr));
    EXPECT_EQ(e->state, kEventFired);
}

TEST_F(EventMgr, RegionsCountTheirEdgesAndTheRadiusAsInside)
{
    auto e = putTrigger(kEventRegionAnyActor);
    triangle(*e);
    auto p = playerAt(0, 0);
    struct Case {
        f32 x, y;
        bool inside;
    };
    const Case cases[] = {{10, 10, true}, {50, 50, true}, {0, 50, true}, {60, 60, false}, {-1, 50, false},
        {1e30f, 1e30f, false}, {std::numeric_limits<f32>::quiet_NaN(), 10, false}};
    for (const Case& c : cases) {
        p->x = c.x;
        p->y = c.y;
        EXPECT_EQ(e->isInside(*p), c.inside) << c.x << ", " << c.y;
    }
    // Two points make no region; the radius still counts.
    e->region.resize(2);
    p->x = p->y = 10;
    EXPECT_FALSE(e->isInside(*p));
    e->checkPosition = {200, 200, 0};
    e->radius = 20;
    p->x = 212;
    p->y = 216;
    EXPECT_TRUE(e->isInside(*p));
    // Enemies count too.
    p->x = p->y = -500;
    auto enemy = put(VW_CHARACTER_TYPE_ENEMY, 100);
    enemy->x = enemy->y = 205;
    EXPECT_TRUE(e->check(nullptr));
}

TEST_F(EventMgr, ARepeatingRegionFiresAgainOnlyAfterItWasLeft)
{
    auto e = putTrigger(kEventRegionTarget);
    triangle(*e);
    auto p = playerAt(10, 10);
    e->setTargetCharacter(p);
    e->repeat = 1;
    g_eventMgr->update();
    EXPECT_EQ(e->state, kEventFired);
    e->state = kEventRearmed; // confirmed while the player stands inside
    g_eventMgr->update();
    g_eventMgr->update();
    EXPECT_EQ(e->state, kEventRearmed);
    p->x = 200;
    g_eventMgr->update();
    EXPECT_EQ(e->state, kEventArmed);
    p->x = 10;
    g_eventMgr->update();
    EXPECT_EQ(e->state, kEventFired);
    // A vanished target is never inside.
    g_charMgr->remove(VW_CHARACTER_TYPE_PLAYER, p->id);
    p.reset();
    g_eventMgr->update();
    EXPECT_EQ(e->state, kEventArmed);
}

TEST_F(EventMgr, CheckPointsFireOnlyForTheActingCharacterFacingThem)
{
    auto first = putTrigger(kEventCheckPoint);
    first->checkPosition = {100, 130, 0};
    first->radius = 50;
    auto second = putTrigger(kEventCheckPoint);
    second->checkPosition = {100, 140, 0};
    second->radius = 50;
    auto p = playerAt(100, 100, 2);
    g_eventMgr->update();
    EXPECT_EQ(first->state, kEventArmed) << "the frame's walk has no character";

    g_charMgr->interactionIcon = std::make_unique<CInteractionIcon>(2, 1, false);
    g_eventMgr->checkVoluntary(p);
    EXPECT_EQ(first->state, kEventFired);
    EXPECT_EQ(second->state, kEventArmed) << "the walk stops at the first that fires";
    EXPECT_EQ(g_eventMgr->findCalledVoluntary(), first->id);
    EXPECT_EQ(g_charMgr->interactionIcon->closeRequest, 1);

    // A confirmed repeating check point fires again at once.
    first->state = kEventRearmed;
    g_eventMgr->checkVoluntary(p);
    EXPECT_EQ(first->state, kEventFired);

    // Facing away, out of the radius or without a direction: armed again.
    for (i32 direction : {8, 5, 0, 11}) {
        p->direction = direction;
        g_eventMgr->checkVoluntary(p);
        EXPECT_EQ(first->state, kEventArmed) << direction;
    }
    EXPECT_EQ(g_eventMgr->findCalledVoluntary(), -1);
    p->direction = 2;
    p->y = 60; // 70 px from the point
    g_eventMgr->checkVoluntary(p);
    EXPECT_EQ(first->state, kEventArmed);
}

TEST_F(EventMgr, AnItemTriggerFiresOnceTheItemIsOwned)
{
    writeData("ItemDataBase.dat", itemTable({itemRow(3001, 0)}));
    g_itemMgr->loadItemDataBase();
    ASSERT_TRUE(stepUntil([] { return g_itemMgr->itemTable->loaded || g_itemMgr->itemTable->failed(); }));
    g_itemMgr->initItems();
    auto e = putTrigger(kEventItem);
    e->flagOrItem = 3001;
    g_eventMgr->update();
    EXPECT_EQ(e->state, kEventArmed);
    g_itemMgr->gain(3001, 1);
    g_eventMgr->update();
    EXPECT_EQ(e->state, kEventFired);
}

TEST_F(EventMgr, TheCheckPointInViewLiesAheadOfTheLightWithNoWallBetween)
{
    auto p = playerAt(100, 50);
    auto e = putTrigger(kEventCheckPoint);
    e->checkPosition = {100, 200, 0};
    e->radius = 30;
    // The light points down: the pass gives (sin 0, -cos 0).
    ViewedEvent v = g_eventMgr->findEventInView(100, 50, 0, -1, 0.707f, 280);
    EXPECT_EQ(v.event, e);
    EXPECT_EQ(v.level, ViewedEvent::kInView);
    EXPECT_EQ(g_eventMgr->findEventInView(100, 50, 0, 1, 0.707f, 280).level, ViewedEvent::kNone);
    EXPECT_EQ(g_eventMgr->findEventInView(100, 180, 0, -1, 0.707f, 280).level, ViewedEvent::kInRadius);

    for (const EventPoint at : {EventPoint{0, 200, 0}, EventPoint{100, -1, 0}}) {
        e->checkPosition = at;
        EXPECT_EQ(g_eventMgr->findEventInView(100, 50, 0, -1, 0.707f, 280).event, nullptr);
    }
    e->checkPosition = {100, 200, 0};
    e->state = kEventConsumed;
    EXPECT_EQ(g_eventMgr->findEventInView(100, 50, 0, -1, 0.707f, 280).event, nullptr);
    e->state = kEventRearmed;
    EXPECT_EQ(g_eventMgr->findEventInView(100, 50, 0, -1, 0.707f, 280).event, e);

    // A sight wall between the check point and the player clears the level,
    // also when a later trigger without a wall is examined after it.
    const tools::AreaDescription a = oneWallArea(50, 110, 150, 130, 3);
    g_gameData->exists = 1;
    auto map = loadResidentArea(*g_fileMgr, a, {{0, 0}});
    ASSERT_TRUE(map);
    g_mapHolder->currentMap = map;
    auto behind = putTrigger(kEventCheckPoint);
    behind->checkPosition = {10, 10, 0}; // behind the player: not in view
    v = g_eventMgr->findEventInView(100, 50, 0, -1, 0.707f, 280);
    EXPECT_EQ(v.event, e);
    EXPECT_EQ(v.level, ViewedEvent::kNone);
    p->y = 130;
    EXPECT_EQ(g_eventMgr->findEventInView(100, 130, 0, -1, 0.707f, 280).level, ViewedEvent::kInView);
}

} // namespace
