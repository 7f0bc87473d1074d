// Who is lit by the player's hand light and by the other light sources, with
// a real map's sight walls; what enemies' attack areas touch, what lies in a
// containment area, and how a mover slides along a gimmick's solid area.
#include "RegionFixture.h"
#include "../support/ResidentArea.h"

#include "Core/File/FileMgr.h"
#include "world/Character/CCharaMotion.h"
#include "world/Map/CMapHolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace worldtest;

namespace {

// Every ordered comparison with NaN is false. The tests use it as a light angle, a region
// coordinate and a position to show that such a value ends in a plain miss.
constexpr f32 kNaN = std::numeric_limits<f32>::quiet_NaN();

// Adds to the region fixture what the light tests need: a main player holding a light, characters
// placed by bearing, and a real map with one sight wall. The tests for attack, containment and
// solid areas use only the inherited region helpers.
class LightAndContact : public RegionWorld {
protected:
    // The fixture's share of the map goes before the base teardown. As a member it would otherwise
    // be released only with the fixture itself, after the world has been torn down. Where no map
    // was loaded the reset does nothing.
    void TearDown() override
    {
        map.reset();
        RegionWorld::TearDown();
    }
    // The player is registered as the main player because isInPlayerLight takes only the character
    // to be tested and finds the light's holder itself.
    std::shared_ptr<CCharacter> playerWithLight(f32 x, f32 y, f32 angle)
    {
        auto p = at(VW_CHARACTER_TYPE_PLAYER, 2000, x, y);
        g_charMgr->setMainPlayer(p->id, p);
        CGhostLight* light = p->makeGhostLight(0);
        light->active = 1;
        light->angle = angle;
        return p;
    }
    // A character at a bearing of θ degrees (0 down, 90 left) from (x, y).
    static void placeAtBearing(CCharacter& c, f32 x, f32 y, f64 theta, f64 r)
    {
        // With y growing downwards, theta 0 gives (x, y + r), straight below. Theta 90 with r 200
        // from (500, 500) gives (300, 500). The sums stay in f64 and are narrowed once at the end.
        const f64 rad = theta * 3.14159265358979 / 180.0;
        c.x = f32(x - r * std::sin(rad));
        c.y = f32(y + r * std::cos(rad));
    }
    // Block (0, 0) with a sight wall across y 100 from x 50 to 150.
    void loadWalledMap()
    {
        tools::AreaDescription a;
        a.width = 2;
        a.height = 2;
        // One entry for each block of the 2 x 2 area; entry 0 is block (0, 0), and the other three
        // stay without walls.
        a.blocks.resize(4);
        tools::AreaWall w;
        w.layer = 3;
        w.x1 = 50;
        w.y1 = 100;
        w.x2 = 150;
        w.y2 = 100;
        a.blocks[0].walls = {w};
        g_gameData->exists = 1;
        map = loadResidentArea(*g_fileMgr, a, {});
        // A failed ASSERT leaves only this helper, not the calling test. The current map is set
        // last, so it never receives a map that did not reach the running state.
        ASSERT_TRUE(map);
        ASSERT_EQ(map->loadState, kMapRunning);
        g_mapHolder->currentMap = map;
    }

    std::shared_ptr<CMap> map;
};

// Both limits are exclusive: 399 pixels are lit and 400 are not, 29 degrees are lit and 30 are
// not.
TEST_F(LightAndContact, TheHandLightReaches400PixelsAnd30DegreesEitherSideRoundTheCircle)
{
    auto player = playerWithLight(500, 500, 0);
    auto c = at(VW_CHARACTER_TYPE_ENEMY, 100, 0, 0);
    struct Case {
        f32 light;
        // The bearings named here follow from dropping the fraction towards zero and then adding
        // 360 to a negative: -10.5 becomes -10 and then 350, while 5.5 becomes 5. The half degrees
        // keep f32 rounding of the position from tipping it over a whole degree.
        f64 theta; // atan2 of the offset: bearing 0 for 0, 350 for -10.5, 5 for 5.5
        f64 r;
        bool lit;
    };
    // Differences are taken the short way round. Light 331 against bearing 0 is 29 apart, light
    // 340 against 5 is 25, and light 10 against 320 is 50. Lights of -10 and 710 both stand for
    // 350, which is 5 from bearing 355.
    const Case cases[] = {
        {0, 0, 399, true}, {0, 0, 400, false},
        {30, 0, 200, false}, {29, 0, 200, true}, {331, 0, 200, true}, {330, 0, 200, false},
        {0, -10.5, 200, true},   // bearing 350
        {10, -5.5, 200, true},   // bearing 355: 15 apart round the circle
        {340, 5.5, 200, true},   // bearing 5
        {10, -40.5, 200, false}, // bearing 320
        {-10, -5.5, 200, true},  // a light turned below 0
        {710, -5.5, 200, true},  // and one turned past a full circle
        {kNaN, 0, 200, false},
    };
    for (const Case& k : cases) {
        player->ghostLight->angle = k.light;
        placeAtBearing(*c, 500, 500, k.theta, k.r);
        EXPECT_EQ(g_charMgr->isInPlayerLight(c), k.lit) << "light " << k.light << " theta " << k.theta;
    }
    // Back to a position that is lit, so that the refusals below can come only from the state of
    // the light.
    player->ghostLight->angle = 0;
    placeAtBearing(*c, 500, 500, 0, 100);
    player->ghostLight->active = 0;
    EXPECT_FALSE(g_charMgr->isInPlayerLight(c));
    // Deleted last, since the lines above still write through ghostLight. From here on the player
    // has no light at all, which must read as unlit too.
    player->deleteGhostLight();
    EXPECT_FALSE(g_charMgr->isInPlayerLight(c));
    EXPECT_FALSE(g_charMgr->isInPlayerLight(nullptr));
}

TEST_F(LightAndContact, ASightWallOfTheMapBetweenCancelsTheLight)
{
    loadWalledMap();
    playerWithLight(100, 50, 0);
    // 100 pixels straight below the player, well within reach and angle, so only the wall at y 100
    // can refuse the light.
    auto behind = at(VW_CHARACTER_TYPE_ENEMY, 100, 100, 150);
    EXPECT_FALSE(g_charMgr->isInPlayerLight(behind));
    // On the player's side of the wall, 40 pixels away: a wall farther on does not matter.
    auto near = at(VW_CHARACTER_TYPE_ENEMY, 100, 100, 90);
    EXPECT_TRUE(g_charMgr->isInPlayerLight(near));
}

// A single lit point at (1000, 1000) is kept while the sources round it are moved, switched on and
// off, so each answer shows which source wins or that none reaches.
TEST_F(LightAndContact, LightSourcesAreFirefliesThenThePlayerThenLampGimmicks)
{
    auto c = at(VW_CHARACTER_TYPE_ENEMY, 100, 1000, 1000);
    EXPECT_EQ(g_charMgr->getGhostLightSource(c), nullptr);
    EXPECT_EQ(g_charMgr->getGhostLightSource(nullptr), nullptr);

    // Facing 4, this lamp's light is centred 110 left of and 60 above the gimmick, which puts it
    // exactly on the character.
    auto lamp = at(VW_CHARACTER_TYPE_GIMMICK, 43030, 1110, 1060);
    lamp->animation = 0;
    lamp->direction = 4; // lights round (1000, 1000)
    EXPECT_EQ(g_charMgr->getGhostLightSource(c), lamp);
    lamp->direction = 2; // round its own position, 125 pixels away
    EXPECT_EQ(g_charMgr->getGhostLightSource(c), nullptr);
    // Still facing 2, the lamp is now 99 pixels below the character and reaches it.
    lamp->x = 1000;
    lamp->y = 1099;
    EXPECT_EQ(g_charMgr->getGhostLightSource(c), lamp);
    // For this lamp animation 0 is the lit one. Lamp 4002 in the table below works the other way:
    // it lights in animations 1 and 2 and not in 0.
    lamp->animation = 1;
    EXPECT_EQ(g_charMgr->getGhostLightSource(c), nullptr);

    // 200 pixels above the character with the light pointing down, so the character is within the
    // hand light.
    auto player = playerWithLight(1000, 800, 0);
    EXPECT_EQ(g_charMgr->getGhostLightSource(c), player);

    auto firefly = at(VW_CHARACTER_TYPE_ITEM, CCharacterMgr::kItemFirefly, 1100, 1100);
    EXPECT_EQ(g_charMgr->getGhostLightSource(c), player) << "no reaction flag: no light";
    // About 141 pixels away, the firefly now comes before the player, although the hand light
    // still reaches the character.
    firefly->reactionItemFlag = 1;
    EXPECT_EQ(g_charMgr->getGhostLightSource(c), firefly);
    // 192 pixels is too far for the firefly, and the search falls through to the player.
    firefly->x = 1192;
    firefly->y = 1000;
    EXPECT_EQ(g_charMgr->getGhostLightSource(c), player);

    struct Lamp {
        i32 number, animation, direction;
        f32 dx, dy; // from the lit point to the gimmick
        bool lights;
    };
    // The firefly stays out of reach, the hand light goes and the first lamp gets an unlit
    // animation, so that only the gimmick of each case can be the answer.
    player->deleteGhostLight();
    lamp->animation = 5;
    // The offsets undo the shift that the facing gives. Lamp 4002 facing 6 lights round a point
    // 100 right of and 64 below itself: from (900, 1145) that is (1000, 1209), 209 pixels from the
    // character. Lamp 43030 facing 6 mirrors facing 4, so from (890, 1159) its centre is (1000,
    // 1099).
    const Lamp lamps[] = {
        {4002, 1, 6, -100, -64 + 209, true}, {4002, 2, 2, 0, 209, true}, {4002, 0, 2, 0, 10, false},
        {45020, 0, 2, 0, 419, true}, {45020, 0, 2, 0, 420, false}, {43030, 0, 6, -110, 60 + 99, true},
    };
    for (const Lamp& l : lamps) {
        auto g = at(VW_CHARACTER_TYPE_GIMMICK, l.number, 1000 + l.dx, 1000 + l.dy);
        g->animation = l.animation;
        g->direction = l.direction;
        EXPECT_EQ(g_charMgr->getGhostLightSource(c) == g, l.lights) << l.number;
        // Removed before the next round, or a lamp that lights would also answer for the following
        // cases.
        g_charMgr->remove(VW_CHARACTER_TYPE_GIMMICK, g->id);
    }
    // The limit of 60 pixels is exclusive.
    EXPECT_TRUE(g_charMgr->isNearPoint(c, 1059, 1000));
    EXPECT_FALSE(g_charMgr->isNearPoint(c, 1060, 1000));
    EXPECT_FALSE(g_charMgr->isNearPoint(nullptr, 0, 0));
}

TEST_F(LightAndContact, AnEnemysCircleKillsThePlayerAndItsQuadOnlyTouches)
{
    // The first region is a quad from 250 to 350 on both axes once the enemy stands at (300, 300).
    // The second is a circle about (500, 300) whose radius is half its size of 40.
    CCharaAnimFile* file = regionFile("ch101.pxd", "101", 1,
        {{1, 0, -50, -50, 100, 100}, {2, 0, 200, 0, 40, 40}});
    auto player = at(VW_CHARACTER_TYPE_PLAYER, 2000, 300, 310);
    g_charMgr->setMainPlayer(player->id, player);
    auto enemy = at(VW_CHARACTER_TYPE_ENEMY, 101, 300, 300);
    EXPECT_FALSE(g_charMgr->isHitContactRange(enemy)) << "no instance";
    pose(*enemy, file, "101", 1);

    struct Case {
        f32 x, y;
        i32 refuge, pattern;
        bool hit;
        i32 state; // the player's state afterwards
    };
    const i32 kAlive = VW_CHARACTER_STATE_ACTIVE, kDead = VW_CHARACTER_STATE_DEATH;
    // Touching is not enough for either shape: x 350 lies on the quad's edge, and 536 is exactly
    // 20 + 16 from the circle's centre.
    const Case cases[] = {
        {300, 310, 0, 0, true, kAlive},   // inside the quad
        {350, 300, 0, 0, false, kAlive},  // on its edge
        {530, 300, 0, 0, true, kDead},    // 30 from the circle's centre, radius 20 + 16
        {536, 300, 0, 0, false, kAlive},
        {300, 310, 2, 1, false, kAlive},  // refuge 2: never reached
        {530, 300, 2, 1, false, kAlive},
        {300, 310, 3, 0, false, kAlive}, {300, 310, 3, 2, false, kAlive}, {300, 310, 3, 3, false, kAlive},
        {300, 310, 3, 1, true, kAlive},   // only pattern 1 reaches refuge 3
    };
    for (const Case& c : cases) {
        player->x = c.x;
        player->y = c.y;
        player->refugeLevel = c.refuge;
        // Set anew in each round, because the circle leaves the player dead and the next case
        // expects a living one.
        player->state = kAlive;
        enemy->reactionGarbagePattern = c.pattern;
        EXPECT_EQ(g_charMgr->isHitContactRange(enemy), c.hit) << c.x << " refuge " << c.refuge;
        EXPECT_EQ(player->state, c.state) << c.x;
    }
    // Another enemy of the same number in the quad is not a player; a second
    // player character is.
    auto other = at(VW_CHARACTER_TYPE_PLAYER, 2010, 310, 310);
    // Out of both regions, so that a hit can come only from the second character.
    player->x = 900;
    player->refugeLevel = 0;
    EXPECT_TRUE(g_charMgr->isHitContactRange(enemy));
    // The enemy's own number: characters that share it are passed over, whatever their type.
    other->resourceId = 101;
    EXPECT_FALSE(g_charMgr->isHitContactRange(enemy));
}

TEST_F(LightAndContact, RegionsThatAreNotNumbersOrTooLargeAreLeftOut)
{
    // The first quad has no usable x. The circle would lie right on the player and kill without
    // its last field of 1.0e12. The third region, a containment area, starts at -3.0e9, below the
    // smallest i32.
    CCharaAnimFile* file = regionFile("ch102.pxd", "102", 1,
        {{1, 0, kNaN, 0, 100, 100}, {2, 0, 0, 0, 40, 40, 0, 1.0e12f}, {1, 2, -3.0e9f, -50, 100, 100}});
    auto player = at(VW_CHARACTER_TYPE_PLAYER, 2000, 300, 300);
    g_charMgr->setMainPlayer(player->id, player);
    auto enemy = at(VW_CHARACTER_TYPE_ENEMY, 102, 300, 300);
    pose(*enemy, file, "102", 1);
    player->state = VW_CHARACTER_STATE_ACTIVE;
    EXPECT_FALSE(g_charMgr->isHitContactRange(enemy));
    // The state is checked as well as the result, since a circle that was wrongly kept would show
    // here as a death.
    EXPECT_EQ(player->state, VW_CHARACTER_STATE_ACTIVE);
    at(VW_CHARACTER_TYPE_GIMMICK, 500, 300, 300);
    EXPECT_FALSE(g_charMgr->checkContainToGimmick(enemy));
}

TEST_F(LightAndContact, TrianglesHoldPointsStrictlyInsideAndSkipTheExcludedNumber)
{
    auto a = at(VW_CHARACTER_TYPE_ENEMY, 7, 10, 10);
    // The character passed as excluded is an enemy too and stands on the corner (0, 0).
    auto self = at(VW_CHARACTER_TYPE_ENEMY, 9, 0, 0);
    const ContactPoint v0{0, 0}, v1{100, 0}, v2{0, 100};
    EXPECT_TRUE(g_charMgr->isCharacterInTriangle(VW_CHARACTER_TYPE_ENEMY, v0, v1, v2, self));
    a->x = 50; // on the edge from (100, 0) to (0, 100)
    a->y = 50;
    EXPECT_FALSE(g_charMgr->isCharacterInTriangle(VW_CHARACTER_TYPE_ENEMY, v0, v1, v2, self));
    a->x = 10;
    a->y = 10;
    // The exclusion goes by number and not by identity: a is another character, yet it is skipped
    // once it carries the number of self.
    a->resourceId = 9; // the excluded character's number
    EXPECT_FALSE(g_charMgr->isCharacterInTriangle(VW_CHARACTER_TYPE_ENEMY, v0, v1, v2, self));
    a->resourceId = 7;
    // The third corner (200, 0) puts all three on y 0, and a triangle without area has no inside.
    EXPECT_FALSE(g_charMgr->isCharacterInTriangle(VW_CHARACTER_TYPE_ENEMY, v0, v1, {200, 0}, self)) << "degenerate";
    EXPECT_FALSE(g_charMgr->isCharacterInTriangle(VW_CHARACTER_TYPE_GIMMICK, v0, v1, v2, self));
    a->x = kNaN;
    EXPECT_FALSE(g_charMgr->isCharacterInTriangle(VW_CHARACTER_TYPE_ENEMY, v0, v1, v2, self));
}

TEST_F(LightAndContact, AContainmentAreaHoldsGimmicksOfOtherNumbers)
{
    // The big area's node comes first in the instance's list.
    CCharaAnimFile* file = regionFile("ch103.pxd", "103", 1, {{1, 2, -50, -50, 100, 100}, {1, 2, 500, 500, 10, 10}});
    auto holder = at(VW_CHARACTER_TYPE_GIMMICK, 103, 300, 300);
    EXPECT_FALSE(g_charMgr->checkContainToGimmick(holder));
    pose(*holder, file, "103", 1);
    // The holder stands within its own area, but it does not count as contained.
    EXPECT_FALSE(g_charMgr->checkContainToGimmick(holder));
    auto inside = at(VW_CHARACTER_TYPE_GIMMICK, 103, 300, 280);
    EXPECT_FALSE(g_charMgr->checkContainToGimmick(holder)) << "same number";
    // The position is unchanged; the different number alone makes the gimmick count.
    inside->resourceId = 104;
    EXPECT_TRUE(g_charMgr->checkContainToGimmick(holder));
    inside->x = 805; // inside the second area only: the first decides
    inside->y = 805;
    EXPECT_FALSE(g_charMgr->checkContainToGimmick(holder));
}

TEST_F(LightAndContact, AMoverStopsAtTheRadiusBeforeASolidEdgeAndSlidesOnlyAcrossIt)
{
    // A box 100 x 50 about the gimmick at (200, 100): x 150 to 250, y 80 to 130.
    CCharaAnimFile* file = regionFile("ch104.pxd", "104", 1, {{1, 1, -50, -20, 100, 50}});
    auto g = at(VW_CHARACTER_TYPE_GIMMICK, 104, 200, 100);
    auto m = at(VW_CHARACTER_TYPE_PLAYER, 2000, 200, 60);
    // The full step would end at y 68, only 12 from the top edge at y 80. The mover's radius of 16
    // stops it at y 64, so 4 of the 8 remain.
    f32 dx = 0, dy = 8;
    EXPECT_FALSE(g_charMgr->checkHitContact(dx, dy, nullptr, m, g)) << "no instance";
    pose(*g, file, "104", 1);
    HitResult r;
    ASSERT_TRUE(g_charMgr->checkHitContact(dx, dy, &r, m, g));
    EXPECT_FLOAT_EQ(dx, 0);
    EXPECT_FLOAT_EQ(dy, 4);
    EXPECT_EQ(r.hit, 1);
    EXPECT_FLOAT_EQ(r.normalX, 0);
    EXPECT_FLOAT_EQ(r.normalY, -1);
    EXPECT_FLOAT_EQ(r.contactX, 200);
    EXPECT_FLOAT_EQ(r.contactY, 80);

    // Already at the slide point: stopped.
    m->y = 64;
    dx = 0;
    dy = 4;
    r = HitResult{};
    // Filled with a value that cannot be the answer, to prove that the slide is written as 0 and
    // not merely left alone.
    r.slideX = r.slideY = 9;
    ASSERT_TRUE(g_charMgr->checkHitContact(dx, dy, &r, m, g));
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
    EXPECT_EQ(r.slideX, 0);
    EXPECT_EQ(r.slideY, 0);
}

TEST_F(LightAndContact, AThrownObjectBouncesOffAGimmicksSolidArea)
{
    // The same box; the object flies straight down at its top edge.
    CCharaAnimFile* file = regionFile("ch104.pxd", "104", 1, {{1, 1, -50, -20, 100, 50}});
    auto g = at(VW_CHARACTER_TYPE_GIMMICK, 104, 200, 100);
    auto thrown = at(VW_CHARACTER_TYPE_ITEM, 10, 200, 40);
    thrown->hitRadius = 8;
    thrown->throwed = 1;
    {
        // This motion ends with its block, before a second one is made for the same object.
        CCharaMotion m(thrown);
        m.setMove(200, 78, 4, 10);
        m.applyPosition(200, 78, 4);
        EXPECT_FLOAT_EQ(thrown->y, 78) << "no instance, no solid area";
    }
    pose(*g, file, "104", 1);
    // The free flight above left the object at y 78, so it is put back to the start for the same
    // throw against the solid area.
    thrown->x = 200;
    thrown->y = 40;
    CCharaMotion m(thrown);
    m.setMove(200, 78, 4, 10);
    m.applyPosition(200, 78, 4);
    // Stopped at the radius before the edge (y 72), then 6 back up.
    EXPECT_FLOAT_EQ(thrown->x, 200);
    // The radius of 8 stops the object at 80 - 8 = 72. The 6 pixels still to go to 78 are turned
    // back: 72 - 6 = 66.
    EXPECT_FLOAT_EQ(thrown->y, 66);
    // The motion's end moves with the object, so it no longer aims at the point behind the edge.
    EXPECT_FLOAT_EQ(m.endY, 66);
}

TEST_F(LightAndContact, TheEdgeSweepNeedsAnEdgeALengthAndACrossingMovement)
{
    auto m = at(VW_CHARACTER_TYPE_PLAYER, 2000, 200, 70);
    struct Case {
        f32 dx, dy, x1, y1, x2, y2;
        bool hit;
    };
    // From (200, 70) the first case ends at y 74, 6 from the edge and within the radius of 16. In
    // the last one the same step stays 46 away.
    const Case cases[] = {
        {0, 4, 150, 80, 250, 80, true},
        {8, 0.001f, 150, 80, 250, 80, false}, // along the edge: |s| < 1
        {0, 4, 200, 80, 200, 80, false},      // no length
        {0, 10, 200, 80, 250, 80, false},     // the target on A
        {0, 4, 300, 80, 400, 80, false},      // beyond the edge's end
        {0, 4, 150, 120, 250, 120, false},    // farther than the radius
    };
    for (const Case& c : cases) {
        // Working copies, because the sweep changes the step in place and the table keeps the
        // values to compare with.
        f32 dx = c.dx, dy = c.dy;
        HitResult r;
        EXPECT_EQ(g_charMgr->sweepContactEdge(dx, dy, c.x1, c.y1, c.x2, c.y2, 16, &r, m), c.hit)
            << c.x1 << "," << c.y1 << " " << c.dx;
        // A miss must leave the step and the result as they were, so that a caller can go on with
        // them.
        if (!c.hit) {
            EXPECT_EQ(dx, c.dx);
            EXPECT_EQ(dy, c.dy);
            EXPECT_EQ(r.hit, 0);
        }
    }
    f32 dx = 0, dy = 4;
    // The same step and edge as the first case, which hits, so the missing mover is the only cause
    // of the refusal.
    EXPECT_FALSE(g_charMgr->sweepContactEdge(dx, dy, 150, 80, 250, 80, 16, nullptr, nullptr));
}

} // namespace
