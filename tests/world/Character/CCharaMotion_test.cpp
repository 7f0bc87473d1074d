// Motion tasks: straight moves, the player's scripted move, height, colour
// and alpha fades, curves, footsteps by ground and area, thrown objects at a
// wall, and durations and numbers that scripts get wrong.
#include "../support/WorldTest.h"

#include "Core/Random/CRandom.h"
#include "framework/ScriptMgr/CScriptMgr.h"
#include "world/Character/CCharaMotion.h"
#include "world/Map/CMap.h"
#include "world/Map/MapTables.h"
#include "writers/AreaWriter.h"
#include "writers/MapTableWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace worldtest;
using Plum::Sound::g_sndMgr;

namespace {

// Stands for a duration that a script computed wrongly. It compares unequal to everything, itself
// included.
constexpr f32 kNaN = std::numeric_limits<f32>::quiet_NaN();

// Adds to the world fixture the three steps these tests share: making a character, giving it a
// motion, and loading a one-block map as the current one.
class CharaMotion : public WorldTest {
protected:
    // Creates the character through the manager and sets its resource number afterwards. The
    // number can matter to a motion: 3003 behaves differently at a wall in the thrown-object test.
    std::shared_ptr<CCharacter> make(CharacterType type = VW_CHARACTER_TYPE_ENEMY, i32 number = 10)
    {
        auto c = g_charMgr->get(type, g_charMgr->create(type));
        c->resourceId = number;
        return c;
    }

    template <class Set>
    CCharaMotion* add(const std::shared_ptr<CCharacter>& c, Set&& set)
    {
        // The motion is set up before it is handed over, so the setter already acts on the
        // character here, and addMotion sees the final type.
        auto m = std::make_unique<CCharaMotion>(c);
        set(*m);
        CCharaMotion* raw = m.get();
        // A refused motion shows only in the list not growing. The returned pointer does not own
        // the motion, which stays with the character; it must not be used once the motion has
        // ended or the list was cleared.
        const size_t before = c->motions.size();
        c->addMotion(std::move(m));
        return c->motions.size() > before ? raw : nullptr;
    }

    // An area of one block: its walls and the surface of cell (0, 0).
    std::shared_ptr<CMap> loadMap(const std::vector<tools::AreaWall>& walls, i32 surface = 0)
    {
        // Builds the area file in memory, writes it as test data and loads it step by step, as
        // CMap does not finish loading in a single call.
        tools::AreaDescription a;
        a.width = a.height = 1;
        a.blocks.resize(1);
        a.blocks[0].image.file = tools::solidBlockImage(0xFF000000u, 4, 4);
        a.blocks[0].walls = walls;
        a.blocks[0].cells[0].surface[0] = surface;
        const tools::Bytes bytes = tools::writeArea(a);
        writeData("test.vlwk", std::vector<u8>(bytes.begin(), bytes.end()));
        g_gameData->exists = 1;
        auto map = std::make_shared<CMap>();
        map->setFile("test.vlwk");
        EXPECT_TRUE(stepUntil([&] {
            map->loadStep();
            return map->loadState == kMapRunning;
        }));
        // Blocks are asked for only once the map is running. The second wait then ends when no
        // load request is left, so the walls and surfaces are there for the test.
        map->loadBlock(0, 0);
        EXPECT_TRUE(stepUntil([&] {
            map->loadStep();
            return map->loadRequests.empty();
        }));
        // The map becomes the current one after its block has loaded, so no character is moved on
        // a half-loaded map.
        g_mapHolder->currentMap = map;
        g_scriptMgr->setCurrentMap(map);
        return map;
    }
};

TEST_F(CharaMotion, AMoveTakesTwoGameFramesPerScriptFrameAndLandsOnTarget)
{
    auto c = make();
    c->x = 10;
    CCharaMotion* move = add(c, [](CCharaMotion& m) { m.setMove(70, -30, 3, 30); });
    ASSERT_TRUE(move);
    // 30 script frames are 60 game frames, and each update is one of them.
    EXPECT_EQ(move->duration, 60.0f);
    // The refused motion is destroyed inside addMotion, so the running move keeps its target.
    EXPECT_FALSE(add(c, [](CCharaMotion& m) { m.setMove(0, 0, 0, 5); })) << "one move at a time";
    // After 59 updates the move must still be listed and short of its target; the 60th both sets
    // the exact target and removes it.
    for (int frame = 1; frame < 60; ++frame) {
        c->update();
        ASSERT_FALSE(c->motions.empty());
    }
    EXPECT_NE(c->x, 70.0f);
    c->update();
    EXPECT_EQ((std::array<f32, 3>{c->x, c->y, c->z}), (std::array<f32, 3>{70, -30, 3}));
    EXPECT_TRUE(c->motions.empty());
    EXPECT_TRUE(add(c, [](CCharaMotion& m) { m.setMove(0, 0, 0, 5); }));
    // Takes out a move that has not run its 10 game frames yet.
    c->removeMoveMotions();
    EXPECT_TRUE(c->motions.empty());
}

TEST_F(CharaMotion, ZeroOrBrokenDurationsApplyAtOnceAndLeaveRoomForTheNext)
{
    // 1e39 lies above the largest float, about 3.4e38, and becomes infinity, so the list covers
    // zero, not a number and both infinities.
    for (f32 frames : {0.0f, kNaN, f32(1e39), -std::numeric_limits<f32>::infinity()}) {
        SCOPED_TRACE(frames);
        auto c = make();
        auto first = std::make_unique<CCharaMotion>(c);
        first->setMove(5, 6, 7, frames);
        // The setter has already put the character on its target and marked the motion finished,
        // before any list or update is involved.
        EXPECT_EQ(first->type, kMotionFinished);
        EXPECT_EQ(c->x, 5);
        c->addMotion(std::move(first));
        c->update();
        EXPECT_TRUE(c->motions.empty());
        // A leftover finished motion must not block this move, which needs two updates for its one
        // script frame.
        EXPECT_TRUE(add(c, [](CCharaMotion& m) { m.setMove(9, 9, 9, 1); }));
        c->update();
        c->update();
        EXPECT_EQ(c->x, 9);
    }
    // A finished task is listed only while no other finished one is; kind 7 does nothing.
    auto c = make();
    // A newly made motion counts as finished, so the second of these two is turned away and the
    // list stays at one.
    c->addMotion(std::make_unique<CCharaMotion>(c));
    c->addMotion(std::make_unique<CCharaMotion>(c));
    EXPECT_EQ(c->motions.size(), 1u);
    auto unused = std::make_unique<CCharaMotion>(c);
    unused->type = kMotionUnused;
    unused->duration = 2;
    c->addMotion(std::move(unused));
    c->x = 3;
    c->update();
    // The update removed the finished motion and kept the unused one, whose duration of 2 is not
    // used up by a single update.
    EXPECT_EQ(c->motions.size(), 1u);
    EXPECT_EQ(c->motions.front()->type, kMotionUnused);
    EXPECT_EQ(c->x, 3);
    c->motions.clear();
    CCharaMotion colour(c);
    // Alpha comes first among the four values, ahead of red, green and blue. With a duration of 0
    // they are all set at once.
    colour.setColorFade(0.1f, 0.2f, 0.3f, 0.4f, 0);
    EXPECT_EQ((std::array<f32, 4>{c->alpha, c->red, c->green, c->blue}), (std::array<f32, 4>{0.1f, 0.2f, 0.3f, 0.4f}));
    // None of these is added to the character: with no usable duration the setters write straight
    // to it.
    CCharaMotion height(c), rotation(c), alpha(c), steps(c);
    height.setHeight(12, 0);
    rotation.setRotation(90, kNaN);
    alpha.setAlphaFade(0.5f, 0, 2);
    EXPECT_EQ(c->height, 12);
    EXPECT_EQ(c->rotation, 90);
    EXPECT_EQ(c->alpha, 0.5f);
    // Footsteps have no end value to apply, so a duration of zero or infinity is answered with
    // false instead.
    EXPECT_FALSE(steps.setFootsteps(0, 255));
    EXPECT_FALSE(steps.setFootsteps(f32(1e39), 255));
    EXPECT_TRUE(steps.setFootsteps(3, 255));
}

TEST_F(CharaMotion, FadesMoveTheirChannelsTogether)
{
    auto c = make();
    // 15 script frames make 30 updates, and the first takes away 1/30 of the way from 1 to 0.
    add(c, [](CCharaMotion& m) { m.setAlphaFade(0, 15, 0); });
    c->update();
    EXPECT_FLOAT_EQ(c->alpha, 29.0f / 30.0f);
    c->motions.clear();

    c->alpha = 1;
    // Over 20 updates a channel going from 1 to 0 loses 0.05 each time, while red, which stops at
    // 0.5, loses 0.025. All four arrive on the same update.
    add(c, [](CCharaMotion& m) { m.setColorFade(0, 0.5f, 0, 0, 10); });
    c->update();
    EXPECT_FLOAT_EQ(c->alpha, 0.95f);
    EXPECT_FLOAT_EQ(c->red, 0.975f);
    EXPECT_FLOAT_EQ(c->green, 0.95f);
    EXPECT_FLOAT_EQ(c->blue, 0.95f);
    for (int i = 0; i < 19; ++i)
        c->update();
    EXPECT_EQ((std::array<f32, 4>{c->alpha, c->red, c->green, c->blue}), (std::array<f32, 4>{0, 0.5f, 0, 0}));
    EXPECT_TRUE(c->motions.empty());

    // Eased fades stay numbers: a negative base, and a long one whose power
    // overflows a float.
    for (auto [base, frames] : {std::pair{-3.0f, 10.0f}, std::pair{1.0f, 700.0f}, std::pair{-1.0f, 5.0f}}) {
        // The previous fade ended at 0, so alpha is put back to give the next one some way to go.
        c->alpha = 1;
        add(c, [&](CCharaMotion& m) { m.setAlphaFade(0, frames, base); });
        // Runs the fade for its full length, two updates per script frame, and looks at each value
        // on the way. With base 1 and 700 script frames the formula below holds 2^700, far beyond
        // a float's limit near 2^128, yet the fade must still end at exactly 0.
        for (int i = 0; i < 2 * int(frames); ++i) {
            c->update();
            ASSERT_TRUE(std::isfinite(c->alpha)) << base << " " << i;
        }
        EXPECT_EQ(c->alpha, 0.0f);
    }
    // base 1: b = 2, alpha = (1 - 2^(e/2)) / (1 - 2^(d/2)) of the way.
    c->alpha = 1;
    // Two script frames give d = 4, and after one update e = 1. The share done is (1 - 1.414) / (1
    // - 4) = 0.138, so alpha is about 0.862, where an even fade would be at 0.75.
    add(c, [&](CCharaMotion& m) { m.setAlphaFade(0, 2, 1); });
    c->update();
    EXPECT_FLOAT_EQ(c->alpha, 1.0f - (1.0f - std::sqrt(2.0f)) / (1.0f - 4.0f));
}

TEST_F(CharaMotion, ThePlayersScriptedMoveHoldsTheFlagUntilArrivalAndSettles)
{
    auto player = make(VW_CHARACTER_TYPE_PLAYER, 2000);
    add(player, [](CCharaMotion& m) { m.setMovePlayer(100, 0, 0, 5); });
    // The flag is up as soon as the motion has been added, before the first update.
    EXPECT_EQ(g_scriptMgr->scriptMove, 1);
    // Five script frames take ten updates: the flag holds through nine, and the tenth places the
    // player and clears it.
    for (int i = 0; i < 9; ++i)
        player->update();
    EXPECT_EQ(g_scriptMgr->scriptMove, 1);
    player->update();
    EXPECT_EQ(player->x, 100);
    EXPECT_EQ(g_scriptMgr->scriptMove, 0);
    // After arrival the motion stays for a while to hold the player in place. Each round disturbs
    // the flag and the position, and the update must put both back.
    for (int i = 0; i < 14; ++i) {
        g_scriptMgr->scriptMove = 1;
        player->x = 50;
        player->update();
        EXPECT_EQ(g_scriptMgr->scriptMove, 0);
        EXPECT_EQ(player->x, 100);
        ASSERT_FALSE(player->motions.empty()) << i;
    }
    player->update();
    EXPECT_TRUE(player->motions.empty()) << "ends at 10 + 15 frames";
}

TEST_F(CharaMotion, CurvesStepTheirParameterAndStayFinite)
{
    auto c = make();
    // The curve runs from x = 0 to 100 in 5 script frames, with its control point at 50 percent of
    // the way and 20 pixels to the side.
    CCharaMotion* curve = add(c, [](CCharaMotion& m) { m.setBSpline(100, 0, 0, 5, 50, 0, 20, 0); });
    ASSERT_TRUE(curve);
    ASSERT_EQ(curve->curveActive, 1);
    // Halfway along, pushed 20 pixels along (u.y, -u.x) = (0, -1).
    EXPECT_EQ(curve->curveP1[0], 50);
    EXPECT_EQ(curve->curveP1[1], -20);
    // Set to 1 beforehand, so the 0 read for a curve that has not stepped yet must come from the
    // call.
    f32 vx = 1, vy = 1;
    c->getBSplineVelocity(&vx, &vy);
    EXPECT_EQ(vx, 0);
    for (int i = 1; i <= 10; ++i) {
        c->update();
        // Ten updates move the parameter by 0.1 each. The tenth ends the motion and destroys it,
        // so curve may be read only before that.
        if (i < 10)
            EXPECT_FLOAT_EQ(curve->curveT, i / 10.0f);
    }
    EXPECT_EQ(c->x, 100) << "the end places the character";
    EXPECT_TRUE(c->motions.empty());

    // The curve itself moves nothing; its velocity is per script frame.
    curve = add(c, [](CCharaMotion& m) { m.setBSpline(0, 0, 0, 5, 50, 90, 0, 0); });
    c->update();
    // (1 - t)^2 100 + 2t(1 - t) 50 at t = 0.1.
    EXPECT_FLOAT_EQ(curve->curvePoint[0], 90);
    // The point went from 100 to 90 in one game frame, so the velocity is 2 * -10 = -20 for a
    // script frame, while the character itself stays at 100.
    c->getBSplineVelocity(&vx, &vy);
    EXPECT_FLOAT_EQ(vx, 2 * (curve->curvePoint[0] - 100));
    EXPECT_EQ(c->x, 100);
    c->motions.clear();

    // Start on the end, one or two frames with asymmetry, folded asymmetries.
    struct Case {
        f32 toX, frames;
        i32 asymmetry;
    };
    // The durations include half a script frame and lengths of 1e30 with either sign, which must
    // give usable steps as well. The position is set back each time because an ended curve leaves
    // the character at its target.
    for (const Case& k : {Case{100, 5, 30}, Case{20, 0.5f, 50}, Case{20, 1, -40}, Case{20, 1e30f, 200},
             Case{20, -1e30f, 0}, Case{-20, 10, -100}, Case{-20, 10, 100}}) {
        SCOPED_TRACE(k.asymmetry);
        c->x = 100;
        c->y = 0;
        curve = add(c, [&](CCharaMotion& m) { m.setBSpline(k.toX, 0, 0, k.frames, 50, 45, 10, k.asymmetry); });
        ASSERT_TRUE(curve);
        // With start and end in one place there is no direction to push the control point along,
        // so neither the 10 pixels nor the asymmetry may move it.
        if (k.toX == 100) {
            EXPECT_EQ(curve->curveP1[0], 100) << "a curve of no length keeps its control on the start";
            EXPECT_EQ(curve->curveP1[1], 0);
        }
        // The limit of 30 updates is needed because a curve of extreme length does not end in any
        // reasonable time.
        for (int i = 0; i < 30 && !c->motions.empty(); ++i) {
            c->update();
            // The update may have ended and destroyed the motion, so this check must come before
            // curve is read.
            if (c->motions.empty())
                break;
            for (f32 v : {curve->curveT, curve->curveSpeed, curve->curveAccel, curve->curvePoint[0],
                     curve->curvePoint[1], curve->curveVelocity[0]})
                ASSERT_TRUE(std::isfinite(v));
            c->getBSplineVelocity(&vx, &vy);
            ASSERT_TRUE(std::isfinite(vx) && std::isfinite(vy));
        }
        // Removes a curve that is still running, so that it can't stand in the way of the next
        // case.
        c->motions.clear();
    }
}

TEST_F(CharaMotion, SpeedFoldsByAsymmetry)
{
    auto c = make();
    struct Case {
        i32 asymmetry;
        f32 speed, accel;
    };
    // n = 10, dt = 0.1, h = 4.
    const Case cases[] = {{30, 0.07f, 0.0075f}, {-30, 0.13f, -0.0075f}, {100, 0.2f, -0.025f}, {150, 0.2f, -0.025f}};
    // For 30 the speed is 0.1 * (1 - 0.3) = 0.07, and the acceleration is (0.1 - 0.07) / 4 =
    // 0.0075; for -30 it is 0.13 and -0.0075. 100 would give a speed of 0 this way, but it is
    // folded to what -100 gives: 0.1 * 2 = 0.2 and -0.1 / 4 = -0.025. 150 ends at the same values.
    for (const Case& k : cases) {
        CCharaMotion m(c);
        m.setBSpline(10, 0, 0, 5, 50, 0, 0, k.asymmetry);
        EXPECT_FLOAT_EQ(m.curveSpeed, k.speed) << k.asymmetry;
        EXPECT_FLOAT_EQ(m.curveAccel, k.accel) << k.asymmetry;
    }
}

TEST_F(CharaMotion, AThrownObjectStopsOrTurnsAtAWallOfTheMap)
{
    // A vertical wall at x = 100 that reaches from y = 0 to 250, long enough for all the contacts
    // below.
    tools::AreaWall wall;
    wall.layer = 1;
    wall.side = 1;
    wall.x1 = 100;
    wall.y1 = 0;
    wall.x2 = 100;
    wall.y2 = 250;
    auto map = loadMap({wall});
    ASSERT_EQ(map->loadState, kMapRunning);

    // atX and atY are where the character must stand after the step; endX and endY are the target
    // the motion must have from then on.
    struct Case {
        const char* what;
        i32 number;
        u8 thrown;
        f32 toX, toY;
        f32 atX, atY, endX, endY;
    };
    // From (50, 100) with radius 8; the wall's foot point is the contact.
    const f32 r2 = std::sqrt(0.5f);
    // The foot point is that of the target: (150, 200) meets the wall at (100, 200). Going back 8
    // along the diagonal gives the contact, about (94.34, 194.34).
    const f32 cx = 100 - 8 * r2, cy = 200 - 8 * r2;
    // The step is 141.42 long and 104.24 of it lead to the contact, so 37.18 remain. They are
    // walked with x turned round, to about (68.05, 220.63).
    const f32 rest = std::sqrt(2.0f) * 100 - std::hypot(cx - 50, cy - 100);
    // The same is done for the target: the 55.94 from the contact to the old end are laid off in
    // the turned direction, giving about (54.78, 233.90).
    const f32 left = std::hypot(150 - cx, 200 - cy);
    const Case cases[] = {
        {"walker", 10, 0, 150, 100, 150, 100, 150, 100},
        {"salt", 3003, 1, 150, 100, 50, 100, 50, 100},
        {"head on", 10, 1, 150, 100, 92 - 58, 100, 92 - 58, 100},
        {"aslant", 10, 1, 150, 200, cx - rest * r2, cy + rest * r2, cx - left * r2, cy + left * r2},
        {"short of it", 10, 1, 80, 100, 80, 100, 80, 100},
    };
    // Head on, the contact is at 92 and 58 of the 100 pixels remain, so the object ends at 34.
    // Number 3003 stays at its start and has its target moved there. A character that is not
    // thrown passes the wall, and a target of 80 with radius 8 does not touch it.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto c = make(VW_CHARACTER_TYPE_ITEM, k.number);
        c->x = 50;
        c->y = 100;
        c->hitRadius = 8;
        c->throwed = k.thrown;
        CCharaMotion m(c);
        m.setMove(k.toX, k.toY, 4, 10);
        // Called directly with the whole way as one step, so the wall is met at once and no
        // updates are needed.
        m.applyPosition(k.toX, k.toY, 4);
        EXPECT_NEAR(c->x, k.atX, 1e-3);
        EXPECT_NEAR(c->y, k.atY, 1e-3);
        EXPECT_NEAR(m.endX, k.endX, 1e-3);
        EXPECT_NEAR(m.endY, k.endY, 1e-3);
    }
}

TEST_F(CharaMotion, FootstepsSoundOnTheLandingFramesByGroundAndArea)
{
    // Footsteps depend on the area, so the tests need the names that belong to the map ids. The
    // list loads over several steps and must be there before the first footstep.
    writeData("MapListDataBase.dat",
        tools::writeMapList({{1000, 0, "town"}, {1001, 0, "cave"}, {1002, 0, "library"}, {1003, 0, "forest"}}));
    loadMapListDataBase();
    ASSERT_TRUE(stepUntil([] { return mapListDataBaseLoaded(); }));
    auto map = loadMap({}, 0);

    const std::vector<u8> sound = soundtest::ogg(441);
    auto preload = [&](i32 id) {
        // Puts the same short sound under the given id. The sounds can't be told apart, so a test
        // learns which id was asked for only by choosing which ones are present.
        RefPtr<Plum::Sound::CSndRes> res;
        g_sndMgr->createFromHandle(res, soundtest::residentHandle(sound), 0);
        g_gameSoundMgr->preloaded[id] = {res, {}};
    };
    // Counts the players that are busy and stops them, so that the next count starts from zero.
    auto plays = [] {
        int n = 0;
        for (u32 i = 0; i < g_sndMgr->playerCount; ++i)
            if (g_sndMgr->players[i].isBusy()) {
                ++n;
                g_sndMgr->players[i].stop();
            }
        return n;
    };

    auto c = make(VW_CHARACTER_TYPE_PLAYER, 2000);
    c->animeId = 6001;
    // The animation file has to be loaded before set() is called, as the footsteps read their
    // frame from the pixie it provides.
    loadAnimationFile("ch6001.pxd", {"6001"}, {22});
    c->set();
    ASSERT_TRUE(c->pixie);
    c->animation = 3;
    g_mapMgr->mapId = 1000;
    // All three sounds of the town's set are present, so a landing is heard whichever one the
    // random pick takes.
    for (i32 id = 800; id <= 802; ++id)
        preload(id);
    // Long enough to last through all the updates of this test, which keeps the pointer valid to
    // the end.
    CCharaMotion* steps = add(c, [](CCharaMotion& m) { m.setFootsteps(100, 255); });
    ASSERT_TRUE(steps);
    for (f32 frame : {0.0f, 3.9f, 4.0f, 4.7f, 5.0f, 18.0f, 27.99f, 28.5f, 29.0f}) {
        c->pixie->frame = frame;
        c->update();
        // The fraction of the frame is cut off, so 4.0 and 4.7 both sound, while 3.9, 5.0 and
        // 27.99 are silent.
        const bool lands = std::trunc(frame) == 4 || std::trunc(frame) == 28;
        EXPECT_EQ(plays(), lands ? 1 : 0) << frame;
    }

    // The pick decides the sound: each case plays only when its id is the one chosen.
    struct Case {
        i32 animation;
        f32 frame;
        i32 mapId;
        i32 surface;
        i32 firstSound; // -1 none
    };
    // The first three rows take the sets of town, cave and library, with a landing frame of three
    // different animations. The forest has no sound, and surface 2 changes the town's set from 800
    // to 803. The last row shows that landing frames belong to the animation: frame 4 sounds for
    // animation 3 but not for 4.
    const Case cases[] = {
        {4, 18, 1000, 0, 800},
        {217, 70, 1001, 0, 812},
        {503, 4, 1002, 0, 842},
        {3, 28, 1003, 0, -1},
        {3, 4, 1000, 2, 803},
        {4, 4, 1000, 0, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.animation);
        // Sounds of the previous case must go, or a wrong pick could still be heard.
        g_gameSoundMgr->preloaded.clear();
        auto m2 = loadMap({}, k.surface);
        g_mapMgr->mapId = k.mapId;
        c->animation = k.animation;
        c->pixie->frame = k.frame;
        // The twin has the same seed and so foretells the draw the footstep will make. Seeding
        // comes after the map has loaded, so loading can't use up a number in between.
        g_random.seed(77);
        CRandom twin(77);
        // Scales a 32-bit draw to 0, 1 or 2 by taking the high half of the product: a draw of 2^31
        // times 3 is 1.5 * 2^32, which gives 1.
        const i32 pick = i32((u64(twin.random()) * 3) >> 32);
        // Where a sound is due, only the foretold id is present, so another pick stays silent and
        // fails. Where silence is due, nine ids are present, so silence can't come from a missing
        // sound.
        if (k.firstSound >= 0)
            preload(k.firstSound + pick);
        else
            for (i32 id : {800, 801, 802, 812, 813, 814, 842, 843, 844})
                preload(id);
        c->update();
        EXPECT_EQ(plays(), k.firstSound >= 0 ? 1 : 0);
        if (k.firstSound >= 0)
            EXPECT_EQ(steps->footstepPick, pick);
    }
}

} // namespace
