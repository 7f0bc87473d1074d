// The interaction-target pass: light and facing modes with their cones,
// screen test, side cones, reach and sight walls; the icon modes with the
// push position judged one pass late; and check points in view.
#include "../support/ItemTables.h"
#include "../support/ResidentArea.h"
#include "../support/WorldTest.h"

#include "framework/Data/CHoldDataBase.h"
#include "framework/Data/TableStrides.h"
#include "framework/GameData/SaveBlocks.h"
#include "world/Event/CEventMgr.h"
#include "world/Map/CMap.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace worldtest;

namespace {

// Places one or two objects around a player with an aimed light, runs the target pass, and reads
// which objects it marked and which state and icon mode it left on the manager. Positions are
// offsets from the player, y grows downwards, and light angle 0 points down while 180 points up.
// The pass works by the light or, with homeFlag or camera filter type 2, by the player's facing.
// Tests that need item or hold data load the tables first; the sight wall test also needs a
// running map.
constexpr std::int32_t kSightWall = 3;

class InteractionTarget : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        player = putMainPlayer();
        player->x = 480;
        player->y = 100;
        player->ghostLight = std::make_unique<CGhostLight>(CGhostLight::kAimed);
    }
    void TearDown() override
    {
        map.reset();
        WorldTest::TearDown();
    }
    // The offsets are applied to the player's position at the time of the call, so move the player
    // first.
    std::shared_ptr<CCharacter> object(CharacterType type, f32 dx, f32 dy, i32 number = 100, i32 target = 2)
    {
        auto c = put(type, number);
        c->x = player->x + dx;
        c->y = player->y + dy;
        c->checkIconTarget = target;
        c->state = VW_CHARACTER_STATE_ACTIVE;
        return c;
    }
    void loadTables()
    {
        // The two rows differ in their second value, and that is what gives their items different
        // icon modes below.
        writeData("ItemDataBase.dat", itemTable({itemRow(3001, 1), itemRow(3002, 0)}));
        g_itemMgr->loadItemDataBase();
        tools::HoldRow hold;
        hold.number = 500;
        writeData("HoldDataBase.dat", tools::writeTable(kHoldTableStride, {hold.record()}));
        g_charMgr->loadHoldDB();
        // Loading finishes over several steps, so the tables are waited for before initItems makes
        // use of them.
        ASSERT_TRUE(stepUntil([] { return g_itemMgr->itemTable->loaded && g_charMgr->holdDB->loaded; }));
        g_itemMgr->initItems();
    }
    // Block (0, 0) with a sight wall across y 100 from x 50 to 150, as the
    // current map.
    void loadWalledMap()
    {
        g_gameData->exists = 1;
        // The wall is a single line of the sight wall type; player and objects are later placed
        // above and below it at x 100.
        map = loadResidentArea(*g_fileMgr, oneWallArea(50, 100, 150, 100, kSightWall), {});
        ASSERT_TRUE(map);
        ASSERT_EQ(map->loadState, kMapRunning);
        g_mapHolder->currentMap = map;
    }
    std::shared_ptr<CCharacter> player;
    std::shared_ptr<CMap> map;
};

TEST_F(InteractionTarget, AFixedStateMarksNothingAndAnUnusedIconLeavesTheMarks)
{
    auto g = object(VW_CHARACTER_TYPE_GIMMICK, 0, 100);
    g_charMgr->updateInteractionTarget();
    ASSERT_EQ(g->lightHit, 1);
    // With the icon unused the pass stops early: it clears the state but does not touch marks from
    // the pass before.
    g_charMgr->checkIconUse = 0;
    g_charMgr->interactionState = 2;
    g_charMgr->updateInteractionTarget();
    EXPECT_EQ(g_charMgr->interactionState, 0);
    EXPECT_EQ(g->lightHit, 1);
    g_charMgr->checkIconUse = 1;
    g_charMgr->checkIconFix = 2;
    // Cleared by hand, so that a mark made during the fixed state would show. The fixed value 2
    // becomes the state directly.
    g->lightHit = 0;
    g_charMgr->updateInteractionTarget();
    EXPECT_EQ(g_charMgr->interactionState, 2);
    EXPECT_EQ(g->lightHit, 0);
}

TEST_F(InteractionTarget, TheConesReachAndTheScreenDecideWhatIsLit)
{
    struct Case {
        const char* what;
        CharacterType type;
        f32 dx, dy, hitRadius, checkRadius;
        i32 number;
        f32 screenX; // x - scrollX, when not 0
        bool facingMode;
        bool lit;
    };
    // The x and y parts of a point 50 pixels away at 45 degrees, so check radius 60 takes it in
    // and 40 does not.
    const f32 side = 50.0f * 0.70710678f;
    // Straight ahead, the reach with hit radius 20 ends between 290 and 325. Screen x 960 still
    // counts and 961 does not, whatever the hit radius, and facing mode skips that test. Number
    // 4250 is left out of the side cone by light but not by facing. Behind the player, items and
    // number 40010 are found by check radius, while an ordinary gimmick is not.
    const Case cases[] = {
        {"290 below", VW_CHARACTER_TYPE_GIMMICK, 0, 290, 20, 60, 100, 0, false, true},
        {"325 below", VW_CHARACTER_TYPE_GIMMICK, 0, 325, 20, 60, 100, 0, false, false},
        {"screen edge", VW_CHARACTER_TYPE_GIMMICK, 0, 200, 20, 60, 100, 960, false, true},
        {"off screen", VW_CHARACTER_TYPE_GIMMICK, 0, 200, 20, 60, 100, 961, false, false},
        {"off screen, facing", VW_CHARACTER_TYPE_GIMMICK, 0, 200, 20, 60, 100, 961, true, true},
        {"45 off in range", VW_CHARACTER_TYPE_GIMMICK, -side, side, 20, 60, 100, 0, false, true},
        {"45 off out of range", VW_CHARACTER_TYPE_GIMMICK, -side, side, 20, 40, 100, 0, false, false},
        {"45 off exempt", VW_CHARACTER_TYPE_GIMMICK, -side, side, 20, 60, 4250, 0, false, false},
        {"45 off exempt, facing", VW_CHARACTER_TYPE_GIMMICK, -side, side, 20, 60, 4250, 0, true, true},
        {"item behind", VW_CHARACTER_TYPE_ITEM, 0, -50, 0, 60, 100, 0, false, true},
        {"gimmick behind", VW_CHARACTER_TYPE_GIMMICK, 0, -50, 0, 60, 100, 0, false, false},
        {"reach number behind", VW_CHARACTER_TYPE_GIMMICK, 0, -50, 0, 60, 40010, 0, false, true},
    };
    for (const Case& c : cases) {
        g_mapHolder->homeFlag = c.facingMode ? 1 : 0;
        auto o = object(c.type, c.dx, c.dy, c.number);
        o->hitRadius = c.hitRadius;
        o->checkRadius = c.checkRadius;
        if (c.screenX != 0)
            o->scrollX = o->x - c.screenX;
        g_charMgr->updateInteractionTarget();
        EXPECT_EQ(o->lightHit, c.lit ? 1 : 0) << c.what;
        // Each case has to stand alone, so its object is gone before the next one is put.
        g_charMgr->remove(c.type, o->id);
    }
}

TEST_F(InteractionTarget, ASightWallHidesWhatTheLightFindsButNotWhatTheFilterTwoFacingFinds)
{
    loadWalledMap();
    // The wall lies 50 below the player: offset 40 is before it, while 55 and 100 are behind it.
    // Offset 55 is also within the check radius of 60, so the wall alone can hide that item.
    player->x = 100;
    player->y = 50;
    struct Case {
        const char* what;
        CharacterType type;
        f32 dy;
        f32 light;
        i32 filterType;
        bool lit;
    };
    const Case cases[] = {
        {"gimmick before the wall", VW_CHARACTER_TYPE_GIMMICK, 40, 0, 0, true},
        {"gimmick behind the wall", VW_CHARACTER_TYPE_GIMMICK, 100, 0, 0, false},
        // Out of the light, lit by reach alone: the wall still hides it.
        {"item behind the player before the wall", VW_CHARACTER_TYPE_ITEM, 40, 180, 0, true},
        {"item behind the player behind the wall", VW_CHARACTER_TYPE_ITEM, 55, 180, 0, false},
        // Filter type 2 faces: no sight walls, no screen test, only gimmicks.
        {"gimmick behind the wall, facing", VW_CHARACTER_TYPE_GIMMICK, 100, 0, 2, true},
        {"item before the wall, facing", VW_CHARACTER_TYPE_ITEM, 40, 0, 2, false},
    };
    // Direction 2 faces down, towards the objects, for the two facing cases. The light cases go by
    // the angle.
    player->direction = 2;
    for (const Case& c : cases) {
        map->camera.filterType = c.filterType;
        player->ghostLight->angle = c.light;
        auto o = object(c.type, 0, c.dy);
        o->checkRadius = 60;
        if (c.filterType == 2)
            o->scrollX = o->x - 2000;
        g_charMgr->updateInteractionTarget();
        EXPECT_EQ(o->lightHit, c.lit ? 1 : 0) << c.what;
        g_charMgr->remove(c.type, o->id);
    }
}

TEST_F(InteractionTarget, TheLightsAngleCountsOnOrOffAndWithoutALightNothingIsLit)
{
    auto g = object(VW_CHARACTER_TYPE_GIMMICK, 0, -200);
    player->ghostLight->angle = 180; // up
    // A light that is switched off still aims: its angle finds the gimmick above.
    player->ghostLight->active = 0;
    g_charMgr->updateInteractionTarget();
    EXPECT_EQ(g->lightHit, 1);
    EXPECT_EQ(g->ghostLightHit, 1);
    // With no light object at all the pass still runs and clears the mark from before.
    player->ghostLight.reset();
    g_charMgr->updateInteractionTarget();
    EXPECT_EQ(g->lightHit, 0);
}

TEST_F(InteractionTarget, IconModesFollowTheLastObjectInReach)
{
    loadTables();
    // The item is 30 below the player, within reach, so the state is 2 and its table row gives
    // icon mode 4.
    auto key = object(VW_CHARACTER_TYPE_ITEM, 0, 30, 100, 1);
    key->itemNo = 3001;
    g_charMgr->updateInteractionTarget();
    EXPECT_EQ(g_charMgr->interactionState, 2);
    EXPECT_EQ(g_charMgr->iconMode, 4);
    auto coin = object(VW_CHARACTER_TYPE_ITEM, 10, 30, 100, 1);
    coin->itemNo = 3002;
    g_charMgr->updateInteractionTarget();
    EXPECT_EQ(g_charMgr->iconMode, 2) << "the later item decides";
    // A marked object out of its check range only wants the icon.
    g_charMgr->remove(VW_CHARACTER_TYPE_ITEM, key->id);
    // The coin is about 31.6 pixels away (10 across, 30 down), outside a radius of 10 but still
    // lit, which gives state 1.
    coin->checkRadius = 10;
    g_charMgr->updateInteractionTarget();
    EXPECT_EQ(g_charMgr->interactionState, 1);
}

TEST_F(InteractionTarget, AHoldableGimmickShowsThePushPositionFromTheNextPass)
{
    loadTables();
    // The gimmick above the player pushes up: the player must stand below it
    // facing up.
    auto g = object(VW_CHARACTER_TYPE_GIMMICK, 0, -40, 500, 1);
    g->pushDirection = 8;
    player->ghostLight->angle = 180;
    player->direction = 2;
    // The whole update is needed here, since it runs the target pass and also keeps the icon and
    // the direction match up to date.
    g_charMgr->update();
    ASSERT_TRUE(g_charMgr->interactionIcon);
    EXPECT_EQ(g_charMgr->iconMode, 0);
    player->direction = 8;
    g_charMgr->update();
    EXPECT_EQ(g_charMgr->iconMode, 0) << "judged after the mode was chosen";
    EXPECT_EQ(g_charMgr->holdDirectionMatch, 1);
    // The match from the update before is now there when the mode is chosen, so 0 becomes 3.
    g_charMgr->update();
    EXPECT_EQ(g_charMgr->iconMode, 3);

    struct Case {
        f32 bearing;
        bool match;
    };
    for (const Case c : {Case{0, true}, Case{39, true}, Case{-39, true}, Case{45, false}, Case{-45, false}, Case{180, false}}) {
        // The player is set on a circle of 40 around the gimmick, with bearing 0 straight below
        // it. Bearing 39 gives about 25.2 to the left and 31.1 down and still matches; 45 to
        // either side does not, so the limit lies between. At 180 the player stands above the
        // gimmick.
        const f32 a = c.bearing * 3.14159265f / 180.0f;
        player->x = g->x - 40.0f * std::sin(a);
        player->y = g->y + 40.0f * std::cos(a);
        g_charMgr->update();
        EXPECT_EQ(g_charMgr->holdDirectionMatch, c.match ? 1 : 0) << c.bearing;
    }
}

TEST_F(InteractionTarget, ACheckPointInViewRaisesTheStateWhenItsFlagsAreSet)
{
    player->ghostLight->active = 1;
    auto e = g_eventMgr->findEvent(g_eventMgr->putEvent());
    e->type = kEventCheckPoint;
    e->state = kEventArmed;
    e->checkPosition = {480, 200, 0};
    e->radius = 30;
    // The point counts once game flag 77 is set, so the first pass finds nothing although the
    // light shines on it.
    e->conditionFlags[0] = 77;
    // A mode other than 1, so that the pass can be seen to put it back when the point is found.
    g_charMgr->iconMode = 4;
    g_charMgr->updateInteractionTarget();
    EXPECT_EQ(g_charMgr->interactionState, 0);
    g_gameData->flags->set(77, 1);
    g_charMgr->updateInteractionTarget();
    EXPECT_EQ(g_charMgr->interactionState, 1);
    EXPECT_EQ(g_charMgr->iconMode, 1);
    // The player is now 20 from the point, inside its radius of 30, and the state rises from 1 to
    // 2.
    player->y = 180;
    g_charMgr->updateInteractionTarget();
    EXPECT_EQ(g_charMgr->interactionState, 2);
    // The light off: the player's facing points the way.
    player->ghostLight->active = 0;
    player->ghostLight->angle = 180;
    player->direction = 8;
    g_charMgr->updateInteractionTarget();
    // The player is still within the radius but faces up while the point lies below: being near is
    // not enough.
    EXPECT_EQ(g_charMgr->interactionState, 0);
}

} // namespace
