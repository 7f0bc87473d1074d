/*
 * Checks the script calls that move a character along a curve, along a planned route around walls
 * and between wander points, along with the distance and speed reads. Movement calls mostly report
 * a velocity or step for the script to use and leave the position alone; a curve places the
 * character itself only when it ends. The state under test lives on the character: its motions,
 * routePoints and moveAboutPoints. runCurve plays a curve over many frames, while the other tests
 * place a character and run one script on it with runOn.
 */
#include "CharacterMoveFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using scriptapitest::approx;
using scriptapitest::boolean;
using scriptapitest::expectReport;
using scriptapitest::num;
using scriptapitest::placeCharacter;
using scriptapitest::Report;
using scriptapitest::runOn;
using scriptapitest::ScriptApiWorld;
using scriptapitest::stepBetween;

namespace {

constexpr i32 kEnemy = 702; // no record

// One curve task over 30 script frames, read through VwCharacterMoveBSpline
// and VwCharacterIsActiveBSpline once per play frame by the character's own
// script, before the frame's update steps the task. Answers the reports
// (frame 1 first) and where the character stood after each frame.
struct CurveRun {
    std::vector<Report> reports;
    std::vector<f32> x, y;
};

CurveRun runCurve(ScriptApiWorld& world, const char* arguments, int frames)
{
    CurveRun run;
    // The script yields after each report, so one report is made per play frame. This call plays
    // frame 1, including its update, which is why the first position is stored before the loop
    // below.
    world.runAsCharacter(std::string("VwCharacterSetBSpline(") + arguments +
                             ")\n"
                             "for i = 1, " +
                             std::to_string(frames) +
                             " do\n"
                             "  local vx, vy = VwCharacterMoveBSpline()\n"
                             "  TestReport(vx, vy, VwCharacterIsActiveBSpline())\n"
                             "  Yield()\n"
                             "end",
        1);
    const std::shared_ptr<CCharacter> c = world.rowCharacter;
    run.x.push_back(c->x);
    run.y.push_back(c->y);
    // Frame 1 is already played, so frames - 1 calls remain: 61 frames take 60 more.
    for (int frame = 1; frame < frames; ++frame) {
        world.frame();
        run.x.push_back(c->x);
        run.y.push_back(c->y);
    }
    run.reports = ScriptApiWorld::reports();
    return run;
}

TEST(CharacterCurveRouteFunctions, ACurveReportsItsVelocityAndMovesTheCharacterOnlyAtItsEnd)
{
    ScriptApiWorld world;
    // 30 script frames are 60 game frames; the control point lies 40 pixels
    // above the middle of a move 100 pixels to the right.
    const CurveRun run = runCurve(world, "100, 0, 30, 50, 0, 40, 0", 61);
    // The 61st report is needed to see the state after the end, since a report is made before its
    // own frame's step.
    ASSERT_EQ(run.reports.size(), 61u);
    for (size_t frame = 0; frame < 61; ++frame) {
        SCOPED_TRACE(frame + 1);
        const Report& r = run.reports[frame];
        ASSERT_EQ(r.size(), 3u);
        ASSERT_EQ(r[2].type, LUA_TBOOLEAN);
        // The report of frame k reads the task after k - 1 steps.
        const size_t steps = frame;
        // The task counts as active up to and including the report after 59 steps; the 60th step
        // ends it.
        EXPECT_EQ(r[2].boolean, steps < 60);
        // Before the first step there is no movement to report, and after the last there is no
        // task, so both ends read exactly zero.
        if (steps == 0 || steps == 60) {
            EXPECT_EQ(r[0].number, 0.0);
            EXPECT_EQ(r[1].number, 0.0);
            continue;
        }
        EXPECT_GT(r[0].number, 0.0);
        // Y grows downward, so the rise to the control point gives a negative y velocity. The
        // report after step 30 still belongs to the rising half; from step 31 on the curve comes
        // down again.
        if (steps <= 30) {
            EXPECT_LT(r[1].number, 0.0);
        } else {
            EXPECT_GT(r[1].number, 0.0);
        }
    }
    // Index 58 is frame 59, the last one before the end. The character stays at 0 until then and
    // stands at 100 after frame 60, so a script that wants to see it travel has to apply the
    // reported velocity.
    for (size_t frame = 0; frame < 59; ++frame)
        EXPECT_EQ(run.x[frame], 0.0f) << "after frame " << frame + 1;
    EXPECT_FLOAT_EQ(run.x[59], 100.0f);
    EXPECT_FLOAT_EQ(run.y[59], 0.0f);
}

TEST(CharacterCurveRouteFunctions, ACurveThatEndsWhereItStartsHasNoVelocityAndNoNaN)
{
    ScriptApiWorld world;
    // Start and end are the same point, so the move has no length to divide by. The zeros expected
    // here would not match a NaN, and the task must still run its full 60 steps.
    const CurveRun run = runCurve(world, "0, 0, 30, 50, 0, 40, 0", 61);
    ASSERT_EQ(run.reports.size(), 61u);
    for (size_t frame = 0; frame < 61; ++frame) {
        SCOPED_TRACE(frame + 1);
        expectReport(run.reports[frame], {num(0), num(0), boolean(frame < 60)});
        EXPECT_EQ(run.x[std::min<size_t>(frame, 59)], 0.0f);
        EXPECT_EQ(run.y[std::min<size_t>(frame, 59)], 0.0f);
    }
}

TEST(CharacterCurveRouteFunctions, ACurveOfNoDurationPlacesTheCharacterAtOnce)
{
    // In Lua 0/0 is NaN, and 1e39 is above the largest 32-bit float, about 3.4e38. Both are
    // treated like a duration of 0 and must not leave a task that never ends.
    for (const char* frames : {"0", "0/0", "1e39"}) {
        SCOPED_TRACE(frames);
        ScriptApiWorld world;
        auto enemy = placeCharacter(world, VW_CHARACTER_TYPE_ENEMY, kEnemy, 10, 20);
        const std::vector<Report>& reports = runOn(world, enemy,
            std::string("VwCharacterSetBSpline(100, -50, ") + frames +
                ", 50, 0, 40, 0)\n"
                "TestReport(VwCharacterIsActiveBSpline(), VwCharacterMoveBSpline())");
        ASSERT_EQ(reports.size(), 1u);
        // The velocity call stands last in the argument list so that Lua passes on both of its
        // values; earlier in the list it would be cut to one.
        expectReport(reports[0], {boolean(false), num(0), num(0)});
        EXPECT_TRUE(enemy->motions.empty());
        // The target is an offset from where the character stands: 10 + 100 gives 110 and 20 - 50
        // gives -30.
        EXPECT_FLOAT_EQ(enemy->x, 110.0f);
        EXPECT_FLOAT_EQ(enemy->y, -30.0f);
    }
}

TEST(CharacterCurveRouteFunctions, EasingSetsTheFirstSpeedAgainstTheMeanSpeed)
{
    struct Case {
        i32 ease;
        double ofMean;
    };
    // 100 pixels over 30 script frames.
    const double mean = 100.0 / 30.0;
    for (const Case& c : {Case{0, 1.0}, Case{50, 0.5}, Case{-50, 1.5}, Case{100, 2.0}, Case{-100, 2.0},
                          Case{150, 2.0}}) {
        SCOPED_TRACE(c.ease);
        ScriptApiWorld world;
        auto enemy = placeCharacter(world, VW_CHARACTER_TYPE_ENEMY, kEnemy, 0, 0);
        runOn(world, enemy, "VwCharacterSetBSpline(100, 0, 30, 50, 0, 0, " + std::to_string(c.ease) + ")");
        // One step has to be made first, because a curve that has not been stepped reports zero
        // velocity.
        world.frame();
        const std::vector<Report>& reports =
            runOn(world, enemy, "TestReport(VwCharacterIsActiveBSpline(), VwCharacterMoveBSpline())");
        ASSERT_EQ(reports.size(), 1u);
        expectReport(reports[0], {boolean(true), approx(mean * c.ofMean, 1e-4), num(0)});
    }
}

TEST(CharacterCurveRouteFunctions, TheRouteSearchWaitsWhileItPlansThenFollowsTheRoute)
{
    using Route = std::vector<RoutePoint>;
    // Player and Item name characters that exist in the world; MissingItem is a key that no
    // character has.
    enum Target { Player, Item, MissingItem };
    struct Case {
        const char* name;
        bool map;
        f32 hitRadius;
        f32 x, y;
        Route route;
        Target target;
        bool waits; // (0, 0)
        f32 aimX, aimY;
        Route routeAfter;
    };
    // The main player stands at (150, 60) behind the wall.
    const Route trail = {{150, 300, 0}, {150, 60, 0}};
    // The trail leads down to (150, 300), round the wall, and up to the player at (150, 60). A
    // call that plans answers (0, 0), and the route is followed from a later call. A point counts
    // as reached from a little more than one step of 4 away: from (148, 296) the first point is
    // 4.47 away and is dropped, and from (145, 55) the last is 4.24 away, dropped too but still
    // aimed at. In clear line a stale route is ignored, yet left in place.
    for (const Case& c : {
             Case{"walled: planned, waiting", true, 16, 50, 50, {}, Player, true, 0, 0, trail},
             Case{"along the planned route", true, 16, 50, 50, trail, Player, false, 150, 300, trail},
             Case{"a reached point gives way to the next", true, 16, 148, 296, trail, Player, false, 150, 60,
                 {{150, 60, 0}}},
             Case{"the last point reached is still aimed at", true, 16, 145, 55, {{148, 58, 0}}, Player, false, 148, 58,
                 {}},
             Case{"a stale route, walled: planned anew", true, 16, 50, 50, {{10, 10, 0}}, Player, true, 0, 0, trail},
             // The route's end, not the enemy, is too far from the player to plan.
             Case{"a stale route ending far away", true, 16, 50, 50, {{1200, 60, 0}}, Player, true, 0, 0,
                 {{1200, 60, 0}}},
             Case{"a stale route in clear line", true, 16, 120, 200, {{10, 10, 0}}, Player, false, 150, 60,
                 {{10, 10, 0}}},
             Case{"clear line", true, 16, 120, 200, {}, Player, false, 150, 60, {}},
             Case{"no hit radius", true, 0, 50, 50, {}, Player, false, 150, 60, {}},
             Case{"no map", false, 16, 50, 50, {}, Player, false, 150, 60, {}},
             Case{"an item, straight through the wall", true, 16, 50, 50, {}, Item, false, 130, 90, {}},
             Case{"a missing item", true, 16, 50, 50, {}, MissingItem, true, 0, 0, {}},
         }) {
        SCOPED_TRACE(c.name);
        ScriptApiWorld world;
        if (c.map) {
            ASSERT_TRUE(scriptapitest::loadWallArea(world));
        }
        scriptapitest::playerBehindTheWall(world);
        auto item = placeCharacter(world, VW_CHARACTER_TYPE_ITEM, 3001, 130, 90);
        auto enemy = placeCharacter(world, VW_CHARACTER_TYPE_ENEMY, kEnemy, c.x, c.y);
        // The wall matters only with a map and a hit radius above 0. Without either of them the
        // enemy heads straight for the player and plans nothing.
        enemy->hitRadius = c.hitRadius;
        enemy->routePoints.assign(c.route.begin(), c.route.end());
        // A found player is the main player, whatever id was recorded.
        enemy->discoveryTarget = c.target == Player ? CharacterKey{VW_CHARACTER_TYPE_PLAYER, 77}
                                 : c.target == Item ? CharacterKey{VW_CHARACTER_TYPE_ITEM, item->id}
                                                    : CharacterKey{VW_CHARACTER_TYPE_ITEM, 77};
        // One call with speed 4 both answers the step and changes the route, so each case checks
        // the two together.
        const std::vector<Report>& reports = runOn(world, enemy, "TestReport(VwCharacterMoveToTargetByRoutSearch(4))");
        ASSERT_EQ(reports.size(), 1u);
        if (c.waits) {
            expectReport(reports[0], {num(0), num(0)});
        } else {
            // The expected step goes from the enemy's position toward the aimed point at speed 4,
            // so the case table only needs to name the point.
            expectReport(reports[0], stepBetween(c.x, c.y, c.aimX, c.aimY, 4));
        }
        // The route is checked for waiting cases too, since the same (0, 0) can mean a new plan, a
        // plan not made or a missing target.
        scriptapitest::expectRoute(*enemy, c.routeAfter);
    }
}

TEST(CharacterCurveRouteFunctions, WanderPointsStepTowardAPointWithoutPassingIt)
{
    ScriptApiWorld world;
    auto enemy = placeCharacter(world, VW_CHARACTER_TYPE_ENEMY, kEnemy, 100, 100);
    const std::vector<Report>& reports = runOn(world, enemy,
        "VwCharacterAddMoveAbout(103, 100)\n"
        "VwCharacterAddMoveAbout(100, 130)\n"
        "TestReport(VwCharacterGetMoveAboutNum())\n"
        "TestReport(VwCharacterGetMoveAbout(0, 5))\n"
        "TestReport(VwCharacterGetMoveAbout(1, 5))\n"
        "TestReport(VwCharacterGetMoveAbout(1, 0))\n"
        "TestReport(VwCharacterGetMoveAbout(2, 5))\n"
        "TestReport(VwCharacterGetMoveAbout(-1, 5))\n"
        "TestReport(VwCharacterGetMoveAboutXy(1))\n"
        "TestReport(VwCharacterGetMoveAboutXy(2))\n"
        "VwCharacterOverWriteMoveAbout(7, 8, 1)\n"
        "VwCharacterOverWriteMoveAbout(9, 9, 2)\n"
        "VwCharacterOverWriteMoveAbout(9, 9, -1)\n"
        "TestReport(VwCharacterGetMoveAboutNum(), VwCharacterGetMoveAboutXy(0))\n"
        "TestReport(VwCharacterGetMoveAboutXy(1))");
    ASSERT_EQ(reports.size(), 10u);
    expectReport(reports[0], {num(2)});
    // Nearer than the speed: the whole offset.
    expectReport(reports[1], {num(3), num(0)});
    // The point is 30 pixels below and the speed is 5, so the step is cut to 5 along that line.
    expectReport(reports[2], {num(0), num(5)});
    // Speed 0: the whole offset too.
    expectReport(reports[3], {num(0), num(30)});
    // Index 2 is one past the end and -1 lies before the start; both give zeros instead of reading
    // outside the list.
    expectReport(reports[4], {num(0), num(0)});
    expectReport(reports[5], {num(0), num(0)});
    expectReport(reports[6], {num(100), num(130)});
    expectReport(reports[7], {num(0), num(0)});
    // The count is still 2 after writes to indexes 2 and -1: overwriting never adds a point. Point
    // 0 keeps its place, and only point 1 has changed.
    expectReport(reports[8], {num(2), num(103), num(100)});
    expectReport(reports[9], {num(7), num(8)});
    ASSERT_EQ(enemy->moveAboutPoints.size(), 2u);
    // The third argument of the overwrite call is the index, 1 here, and must not end up as the
    // point's height.
    EXPECT_EQ(enemy->moveAboutPoints[1].z, 0.0f);
}

TEST(CharacterCurveRouteFunctions, TheDistanceIsToACharacterOfTheKeyAndTheSpeedAConstant)
{
    ScriptApiWorld world;
    auto gimmick = placeCharacter(world, VW_CHARACTER_TYPE_GIMMICK, 500, 33, 44);
    auto enemy = placeCharacter(world, VW_CHARACTER_TYPE_ENEMY, kEnemy, 30, 40);
    // The key is a kind and an id, not the character's number: the gimmick has number 500 but is
    // found by its id. Its offset of (3, 4) gives the distance 5, and a key that finds nothing
    // gives -1. The speed is 0.5 although this enemy has no record.
    const std::vector<Report>& reports = runOn(world, enemy,
        "TestReport(VwCharacterGetDistance(3, " + std::to_string(gimmick->id) +
            "), VwCharacterGetDistance(3, 9), VwCharacterGetDistance(9, 0), VwCharacterGetMoveSpeed())");
    ASSERT_EQ(reports.size(), 1u);
    expectReport(reports[0], {approx(5), num(-1), num(-1), num(0.5)});
}

TEST(CharacterCurveRouteFunctions, WithoutACurrentObjectOrMainPlayerEachPushesItsDefaults)
{
    ScriptApiWorld world;
    world.removeCurrentObject();
    // The first three calls have nothing to act on and must return quietly, or the reports after
    // them would not be made. The reads still push as many values as usual, so scripts that unpack
    // two results keep working.
    const std::vector<Report>& reports = world.run(
        "VwCharacterSetBSpline(100, 0, 30, 50, 0, 40, 0)\n"
        "VwCharacterAddMoveAbout(1, 2)\n"
        "VwCharacterOverWriteMoveAbout(1, 2, 0)\n"
        "TestReport(VwCharacterMoveBSpline())\n"
        "TestReport(VwCharacterIsActiveBSpline())\n"
        "TestReport(VwCharacterMoveToTargetByRoutSearch(4))\n"
        "TestReport(VwCharacterGetMoveAboutNum(), VwCharacterGetMoveAbout(0, 4))\n"
        "TestReport(VwCharacterGetMoveAboutXy(0))\n"
        "TestReport(VwCharacterGetDistance(1, 0), VwCharacterGetMoveSpeed())");
    ASSERT_EQ(reports.size(), 6u);
    expectReport(reports[0], {num(0), num(0)});
    expectReport(reports[1], {boolean(false)});
    expectReport(reports[2], {num(0), num(0)});
    expectReport(reports[3], {num(0), num(0), num(0)});
    expectReport(reports[4], {num(0), num(0)});
    expectReport(reports[5], {num(-1), num(0.5)});

    // A found player without a main player.
    auto enemy = placeCharacter(world, VW_CHARACTER_TYPE_ENEMY, kEnemy, 50, 50);
    // The recorded target is of the player kind, which leads to the main player. As there is none,
    // the enemy gets no step and stays where it is.
    enemy->discoveryTarget = {VW_CHARACTER_TYPE_PLAYER, 0};
    expectReport(runOn(world, enemy, "TestReport(VwCharacterMoveToTargetByRoutSearch(4))").at(0), {num(0), num(0)});
}

} // namespace
