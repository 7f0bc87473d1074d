/*
 * Runs the script functions that move characters and checks what they do to position, height and
 * the list of motions. A test builds a ScriptApiWorld, places characters, sets the fields a rule
 * depends on, and then runs a Lua chunk with one character as the current object. Values the chunk
 * passes to TestReport come back as reports, while lasting effects are read from the character. A
 * mover with a duration leaves an entry in motions that later frames play out, and with a duration
 * of zero it changes the character at once. The step functions only return an x and y step. The
 * manager behind g_charMgr is shared state, and the tests touch it only after the world has been
 * constructed.
 */
#include "CharacterMoveFixture.h"

#include "framework/Data/CCharacterDataBase.h"
#include "framework/Data/TableStrides.h"
#include "world/Light/CGhostLight.h"
#include "writers/CharacterTableRows.h"
#include "writers/TableWriter.h"

#include <gtest/gtest.h>

#include <cstdint>

using scriptapitest::approx;
using scriptapitest::expectReport;
using scriptapitest::num;
using scriptapitest::placeCharacter;
using scriptapitest::Report;
using scriptapitest::runOn;
using scriptapitest::ScriptApiWorld;
using scriptapitest::stepBetween;

namespace {

// Values for the player's liftType in the pushing and pulling test. Push and pull carry the held
// block along by a push length, while hold leaves the move a plain one.
constexpr i32 kLiftPush = 0, kLiftHold = 1, kLiftPull = 3;
// Numbers of the enemies placed by the tests. 702 is deliberately left out of the table
// loadEnemyTable writes, so a lookup for it finds nothing.
constexpr i32 kSlowEnemy = 700, kPlainEnemy = 701, kEnemyWithoutRecord = 702;
constexpr i32 kSalt = 3003;
constexpr i32 kFlowerTalisman = 9;

// The character's task of that kind; null when it has none.
const CCharaMotion* task(const CCharacter& c, CharaMotionType kind)
{
    // Gives the first motion of the kind. The character keeps ownership, so the pointer is good
    // only until that motion ends and leaves the list: read it before running more frames.
    for (const std::unique_ptr<CCharaMotion>& m : c.motions)
        if (m->type == kind)
            return m.get();
    return nullptr;
}

// Enemy 700 has the record word that salt and the light slow down; 701 has
// a record without it.
void loadEnemyTable(ScriptApiWorld& world)
{
    // The two rows differ in slowable as well as in number, so a difference in speed between 700
    // and 701 comes from that word and not from a missing record.
    tools::CharacterRow slow;
    slow.number = kSlowEnemy;
    slow.slowable = 1;
    tools::CharacterRow plain;
    plain.number = kPlainEnemy;
    // The file has to be in place before loadCharacterDB starts reading it. The helper returns
    // void because the ASSERT macros below need that.
    world.writeData("CharacterDataBase.dat", tools::writeTable(kCharacterTableStride, {slow.record(), plain.record()}));
    g_charMgr->loadCharacterDB();
    // Loading ends some frames later. Waiting for failure too lets a broken table end the wait
    // early, and the next assertion then tells the two outcomes apart.
    ASSERT_TRUE(world.framesUntil([] { return g_charMgr->characterDB->loaded || g_charMgr->characterDB->failed(); }));
    ASSERT_TRUE(g_charMgr->characterDB->loaded);
}

// The main player at the origin; its light, when on, points down at (0, 100).
std::shared_ptr<CCharacter> playerWithLight(ScriptApiWorld& world, bool lightOn)
{
    auto player = placeCharacter(world, VW_CHARACTER_TYPE_PLAYER, 2000, 0.0f, 0.0f);
    // Being placed as a player is not relied on here: the functions that chase or test the light
    // look for the registered main player, so id and pointer are both handed over.
    g_charMgr->setMainPlayer(player->id, player);
    player->ghostLight = std::make_unique<CGhostLight>(CGhostLight::kAimed);
    // The light exists in both cases and only its active field differs, so an unlit case tests a
    // light that is off and not a player without one.
    player->ghostLight->active = lightOn ? 1 : 0;
    player->ghostLight->angle = 0.0f;
    return player;
}

// Only one plain move can be under way. The second call still returns 1, so the result says that
// there was a step to take and not that a motion was started.
TEST(CharacterMovementFunctions, AMoveRunsOverItsFramesAndAnotherGivenMeanwhileChangesNothing)
{
    ScriptApiWorld world;
    auto player = placeCharacter(world, VW_CHARACTER_TYPE_PLAYER, 2000, 100.0f, 200.0f);
    const std::vector<Report>& reports =
        runOn(world, player, "TestReport(VwCharacterMove(5, 0, 8))\nTestReport(VwCharacterMove(0, 7, 8))");
    ASSERT_EQ(reports.size(), 2u);
    expectReport(reports[0], {num(1)});
    expectReport(reports[1], {num(1)});
    // The list holds the first call's motion alone. Had the second been queued or merged, y would
    // end at 207 instead of the 200 checked below.
    ASSERT_EQ(player->motions.size(), 1u);
    // Eight script frames are sixteen game frames at 60 per second.
    for (int frame = 1; frame < 16; ++frame)
        world.frame();
    // Fifteen of the sixteen frames have passed, so x must lie strictly between start and end.
    // This also shows that runOn itself uses up none of the motion's frames.
    EXPECT_GT(player->x, 100.0f);
    EXPECT_LT(player->x, 105.0f);
    // The sixteenth frame lands exactly on 100 + 5 and takes the motion out of the list in the
    // same frame, which frees the character for its next move.
    world.frame();
    EXPECT_FLOAT_EQ(player->x, 105.0f);
    EXPECT_FLOAT_EQ(player->y, 200.0f);
    EXPECT_TRUE(player->motions.empty());
}

// A step of (0, 0) returns 0, yet the call is not without effect: with duration zero the character
// is still placed, and placing writes a z of 0.
TEST(CharacterMovementFunctions, NoStepReturnsZeroAndADurationOfZeroPlacesAtOnceWithZOfZero)
{
    ScriptApiWorld world;
    auto player = placeCharacter(world, VW_CHARACTER_TYPE_PLAYER, 2000, 100.0f, 200.0f);
    // Starts away from zero so that the reset of z can be seen at the end.
    player->z = 7.0f;
    const std::vector<Report>& reports = runOn(world, player, "TestReport(VwCharacterMove(0, 0, 0))");
    ASSERT_EQ(reports.size(), 1u);
    expectReport(reports[0], {num(0)});
    EXPECT_TRUE(player->motions.empty());
    EXPECT_FLOAT_EQ(player->x, 100.0f);
    EXPECT_FLOAT_EQ(player->y, 200.0f);
    EXPECT_EQ(player->z, 0.0f);
}

// A motion with a duration that is not a number or infinite would stay in the list and, as the
// first test shows, keep later moves out. Such durations are therefore taken as zero.
TEST(CharacterMovementFunctions, ADurationThatIsNoNumberOrInfiniteActsAsZeroAndBlocksNoLaterMove)
{
    ScriptApiWorld world;
    auto player = placeCharacter(world, VW_CHARACTER_TYPE_PLAYER, 2000, 100.0f, 200.0f);
    // 1e39 is past a float's range: it reads as infinity.
    const std::vector<Report>& reports = runOn(world, player,
        "TestReport(VwCharacterMove(1, 0, 0/0), VwCharacterMove(1, 0, 1e39))\n"
        "TestReport(VwCharacterMove(1, 0, 4))");
    ASSERT_EQ(reports.size(), 2u);
    expectReport(reports[0], {num(1), num(1)});
    expectReport(reports[1], {num(1)});
    // The first two calls were placed at once, 100 to 101 to 102, and the third has only been
    // started.
    EXPECT_FLOAT_EQ(player->x, 102.0f);
    ASSERT_EQ(player->motions.size(), 1u);
    // The third move counts from the place the first two led to, 102 + 1, and its 4 script frames
    // make 8 game frames.
    EXPECT_FLOAT_EQ(player->motions.front()->endX, 103.0f);
    EXPECT_FLOAT_EQ(player->motions.front()->duration, 8.0f);
}

// The scroll direction uses the codes of a number pad: 9 goes up and right, 1 goes down and left.
// Only the two edges the scroll heads for stop a player, and the axes are cut separately.
TEST(CharacterMovementFunctions, OnAnAutomaticallyScrollingMapAPlayerStopsAtTheEdgesAhead)
{
    struct Case {
        const char* name;
        CharacterType type;
        i32 scrollDirection;
        f32 x, y; // on the screen: the scroll stands at the origin
        const char* step;
        double result;
        f32 endX, endY;
    };
    for (const Case& c : {
             // At x 1020 the step of 3 to the right is dropped, but y still goes from 100 to 98,
             // so the result is 1. In the next case y 20 is stopped as well, nothing is left of
             // the step, and the result is 0.
             Case{"right edge ahead, top not reached", VW_CHARACTER_TYPE_PLAYER, 9, 1020, 100, "3, -2", 1, 1020, 98},
             Case{"right and top edges ahead", VW_CHARACTER_TYPE_PLAYER, 9, 1020, 20, "3, -2", 0, 1020, 20},
             Case{"left and bottom edges ahead", VW_CHARACTER_TYPE_PLAYER, 1, -60, 600, "-3, 2", 0, -60, 600},
             Case{"edges behind the scroll", VW_CHARACTER_TYPE_PLAYER, 1, 1020, 20, "3, -2", 1, 1023, 18},
             Case{"a scroll direction of no diagonal", VW_CHARACTER_TYPE_PLAYER, 2, 1020, 20, "3, -2", 1, 1023, 18},
             Case{"not a player", VW_CHARACTER_TYPE_ENEMY, 9, 1020, 20, "3, -2", 1, 1023, 18},
         }) {
        // Names the failing case in the test output. A new world is built per case, so motions and
        // camera settings do not carry over.
        SCOPED_TRACE(c.name);
        ScriptApiWorld world;
        ASSERT_TRUE(scriptapitest::loadWallArea(world));
        // The map exists only after loadWallArea, so the camera is set after it. The move mode is
        // the same for all six cases; what differs is direction, kind of character and place.
        world.map->camera.moveMode = 2;
        world.map->camera.autoScrollDirection = c.scrollDirection;
        auto mover = placeCharacter(world, c.type, 2000, c.x, c.y);
        const std::vector<Report>& reports =
            runOn(world, mover, std::string("TestReport(VwCharacterMove(") + c.step + ", 4))");
        ASSERT_EQ(reports.size(), 1u);
        expectReport(reports[0], {num(c.result)});
        const CCharaMotion* move = task(*mover, kMotionMove);
        // A motion is expected even where the result is 0: since the duration is not zero, a step
        // cut to nothing still starts a motion, one that ends where it began.
        ASSERT_NE(move, nullptr);
        EXPECT_FLOAT_EQ(move->endX, c.endX);
        EXPECT_FLOAT_EQ(move->endY, c.endY);
    }
}

// With a block held for pushing or pulling, the step given to VwCharacterMove only picks the
// direction. Its size and duration are replaced: a whole push is 64 pixels in 72 game frames,
// which is 1.125 frames a pixel, and a shorter or longer way keeps that pace. Player and block get
// the same motion.
TEST(CharacterMovementFunctions, PushingAndPullingMoveBothByWholePushesCutAtTheBounds)
{
    // Marks a bound that is not to be set at all. It can be neither 0, which one case uses as a
    // real bound, nor -1, which is what an unset variable reads as.
    constexpr i32 kUnset = INT32_MIN;
    struct Case {
        const char* name;
        i32 liftType, facing, pushDirection;
        f32 blockX, blockY;
        i32 boundX, boundY;
        const char* move;
        double result;
        CharaMotionType kind; // finished: both placed at once
        f32 dx, dy;
        f32 gameFrames;
    };
    for (const Case& c : {
             // The way is measured from the block, not from the player at 900: 1000 - 960 = 40
             // pixels, and 40 * 1.125 = 45 game frames. The step's 2 pixels and 8 script frames
             // play no part.
             Case{"a push to the bound", kLiftPush, 6, 6, 960, 300, 1000, kUnset, "2, 0, 8", 1, kMotionMovePlayer, 40, 0,
                 45},
             Case{"a block that goes the other way", kLiftPush, 6, 4, 960, 300, 1000, kUnset, "2, 0, 8", 0,
                 kMotionFinished, 0, 0, 0},
             Case{"a push against its facing", kLiftPush, 6, 6, 960, 300, 1000, kUnset, "-2, 0, 8", 0,
                 kMotionFinished, 0, 0, 0},
             Case{"pulling back from facing 6", kLiftPull, 6, 4, 960, 300, 0, kUnset, "-2, 0, 8", 1, kMotionMovePlayer,
                 -64, 0, 72},
             Case{"pulling with a step aside", kLiftPull, 6, 4, 960, 300, 0, kUnset, "-2, 1, 8", 0, kMotionFinished, 0,
                 0, 0},
             Case{"pulling toward the facing", kLiftPull, 6, 6, 960, 300, 2000, kUnset, "2, 0, 8", 0, kMotionFinished,
                 0, 0, 0},
             Case{"a diagonal push bounded on both axes", kLiftPush, 3, 3, 960, 480, 1000, 500, "1, 1, 8", 1,
                 kMotionMovePlayer, 40, 20, 45},
             // An unset bound reads -1 and bounds the push like any other.
             Case{"an unset bound", kLiftPush, 6, 6, 960, 300, kUnset, kUnset, "2, 0, 8", 1, kMotionMovePlayer, -961, 0,
                 1081.125f},
             Case{"a bound a sixty-fourth away", kLiftPush, 6, 6, 999.984375f, 300, 1000, kUnset, "2, 0, 8", 1,
                 kMotionFinished, 0.015625f, 0, 0},
             Case{"held: the same plain move", kLiftHold, 6, 5, 960, 300, kUnset, kUnset, "5, 0, 8", 1, kMotionMove, 5,
                 0, 16},
         }) {
        // A push needs facing, pushDirection and step to agree. A pull needs the step and
        // pushDirection to go straight back from the facing, so both a step aside and a step
        // forward are refused with 0.
        SCOPED_TRACE(c.name);
        ScriptApiWorld world;
        auto player = placeCharacter(world, VW_CHARACTER_TYPE_PLAYER, 2000, 900, 300);
        auto block = placeCharacter(world, VW_CHARACTER_TYPE_GIMMICK, 500, c.blockX, c.blockY);
        // The link runs from player to block. The script runs on the player alone, and the block
        // has to follow through this field.
        player->lifted = block;
        player->liftType = c.liftType;
        player->direction = c.facing;
        block->pushDirection = c.pushDirection;
        // Variables 1 and 2 of the block hold its bounds in x and y. Left unset they read -1, so
        // the way to the right becomes -1 - 960 = -961 pixels in 961 * 1.125 = 1081.125 frames.
        if (c.boundX != kUnset)
            block->setVariable(1, c.boundX);
        if (c.boundY != kUnset)
            block->setVariable(2, c.boundY);
        const std::vector<Report>& reports = runOn(world, player, std::string("TestReport(VwCharacterMove(") + c.move + "))");
        ASSERT_EQ(reports.size(), 1u);
        expectReport(reports[0], {num(c.result)});
        // Pairs a character with the place it started from, so that one set of checks serves both.
        // It only refers to the character, which the shared pointers above keep alive.
        struct Moved {
            const char* who;
            const CCharacter& c;
            f32 x, y;
        };
        for (const Moved& m : {Moved{"player", *player, 900, 300}, Moved{"block", *block, c.blockX, c.blockY}}) {
            SCOPED_TRACE(m.who);
            // Covers refused moves, where dx and dy are 0, and the way of 1/64 pixel. That one is
            // too short for a single frame (0.015625 * 1.125 is about 0.018), so it is applied at
            // once and still returns 1.
            if (c.kind == kMotionFinished) {
                EXPECT_TRUE(m.c.motions.empty());
                EXPECT_FLOAT_EQ(m.c.x, m.x + c.dx);
                EXPECT_FLOAT_EQ(m.c.y, m.y + c.dy);
                continue;
            }
            // Both must have exactly one motion with equal way and duration, or the player and the
            // block would drift apart while pushing. In the diagonal case the longer way of 40
            // sets the 45 frames, not the 20 in y.
            ASSERT_EQ(m.c.motions.size(), 1u);
            const CCharaMotion& move = *m.c.motions.front();
            EXPECT_EQ(move.type, c.kind);
            EXPECT_FLOAT_EQ(move.endX, m.x + c.dx);
            EXPECT_FLOAT_EQ(move.endY, m.y + c.dy);
            EXPECT_FLOAT_EQ(move.duration, c.gameFrames);
        }
    }
}

// Two separate slowdowns that multiply, shown on a step of 8: nearby salt leaves a quarter, 2, and
// the main player's light with the flower talisman leaves half, 4. Together they leave 1. Both
// need the enemy's record to carry the slowable word.
TEST(CharacterMovementFunctions, SaltAndTheFlowerTalismansLightSlowMarkedEnemies)
{
    struct Case {
        const char* name;
        i32 number;
        f32 saltDistance; // no salt below 0
        bool lit;
        i32 talisman;
        f32 moved;
    };
    for (const Case& c : {
             // Nearness is strict: 95 pixels count and 96 do not.
             Case{"salt at 95 pixels", kSlowEnemy, 95, false, 0, 2},
             Case{"salt at 96 pixels is not near", kSlowEnemy, 96, false, 0, 8},
             Case{"near salt, lit, with the flower", kSlowEnemy, 95, true, kFlowerTalisman, 1},
             Case{"lit with the flower", kSlowEnemy, -1, true, kFlowerTalisman, 4},
             Case{"lit without the flower", kSlowEnemy, -1, true, 0, 8},
             Case{"the flower in the dark", kSlowEnemy, -1, false, kFlowerTalisman, 8},
             Case{"a record without the word", kPlainEnemy, 95, true, kFlowerTalisman, 8},
             Case{"no record", kEnemyWithoutRecord, 95, true, kFlowerTalisman, 8},
         }) {
        SCOPED_TRACE(c.name);
        ScriptApiWorld world;
        loadEnemyTable(world);
        // The enemy placed below stands at (0, 100), right where this light points, so the lit
        // field alone decides whether it is in the light.
        playerWithLight(world, c.lit);
        g_charMgr->equipTalisman = c.talisman;
        auto enemy = placeCharacter(world, VW_CHARACTER_TYPE_ENEMY, c.number, 0, 100);
        // The salt lies at the enemy's own height on the map, so saltDistance is the whole
        // distance between them.
        if (c.saltDistance >= 0)
            placeCharacter(world, VW_CHARACTER_TYPE_ITEM, kSalt, c.saltDistance, 100);
        // With duration zero and a start at x 0, the x afterwards is the slowed step itself. The
        // result stays 1, as slowing does not count as being stopped.
        const std::vector<Report>& reports = runOn(world, enemy, "TestReport(VwCharacterMove(8, 0, 0))");
        ASSERT_EQ(reports.size(), 1u);
        expectReport(reports[0], {num(1)});
        EXPECT_FLOAT_EQ(enemy->x, c.moved);
    }
}

// Two movers learn of the light in different ways. VwCharacterMoveTo reads the mark ghostLightHit
// left on the enemy, while VwCharacterMoveDirection tests the light as it is now. They disagree
// whenever mark and light are out of step, and both cases set up such a moment.
TEST(CharacterMovementFunctions, MoveToAsksTheLightPassWhereMoveDirectionTestsTheLight)
{
    struct Case {
        const char* name;
        bool lightOn;
        u8 lightPassHit;
        f32 moveToStep, directionStep;
    };
    for (const Case& c : {Case{"in the light, not yet marked", true, 0, 8, 4},
                          Case{"marked, the light off since", false, 1, 4, 8}}) {
        SCOPED_TRACE(c.name);
        ScriptApiWorld world;
        loadEnemyTable(world);
        playerWithLight(world, c.lightOn);
        g_charMgr->equipTalisman = kFlowerTalisman;
        auto chaser = placeCharacter(world, VW_CHARACTER_TYPE_ENEMY, kSlowEnemy, 0, 100);
        // Both enemies share number, place and mark, so a difference in their steps can only come
        // from the function called.
        auto walker = placeCharacter(world, VW_CHARACTER_TYPE_ENEMY, kSlowEnemy, 0, 100);
        chaser->ghostLightHit = walker->ghostLightHit = c.lightPassHit;
        runOn(world, chaser, "VwCharacterMoveTo(8)");
        // Direction 8 is up, toward smaller y, which is also the way to the player at the origin.
        // Duration zero applies the step at once, so the walker is checked by position and the
        // chaser by its motion.
        runOn(world, walker, "VwCharacterMoveDirection(8, 8, 0)");
        // One script frame toward the player.
        const CCharaMotion* move = task(*chaser, kMotionMove);
        ASSERT_NE(move, nullptr);
        EXPECT_FLOAT_EQ(move->endY, 100 - c.moveToStep);
        EXPECT_FLOAT_EQ(move->endX, 0);
        // VwCharacterMoveTo takes no duration: it covers its step in one script frame, which is
        // two game frames.
        EXPECT_FLOAT_EQ(move->duration, 2);
        EXPECT_FLOAT_EQ(walker->y, 100 - c.directionStep);
    }
}

// Without a main player there is nothing to chase and no motion starts. On the player's own spot a
// motion does start, but it ends where the enemy stands: the distance of 0 must not turn the end
// into something that is no number.
TEST(CharacterMovementFunctions, MoveToWithoutAMainPlayerOrOnItsSpotStaysPut)
{
    ScriptApiWorld world;
    auto enemy = placeCharacter(world, VW_CHARACTER_TYPE_ENEMY, kEnemyWithoutRecord, 30, 40);
    runOn(world, enemy, "VwCharacterMoveTo(8)");
    EXPECT_TRUE(enemy->motions.empty());
    auto player = placeCharacter(world, VW_CHARACTER_TYPE_PLAYER, 2000, 30, 40);
    g_charMgr->setMainPlayer(player->id, player);
    runOn(world, enemy, "VwCharacterMoveTo(8)");
    const CCharaMotion* move = task(*enemy, kMotionMove);
    ASSERT_NE(move, nullptr);
    EXPECT_FLOAT_EQ(move->endX, 30);
    EXPECT_FLOAT_EQ(move->endY, 40);
}

// Movers whose goal is given in other ways: an offset from another character, a point on the map,
// or a change of height. They return nothing, so the checks read the character. Heights are
// relative, 10 + 12 = 22, while points are absolute.
TEST(CharacterMovementFunctions, TheOtherMoversAimAtACharacterAPointOrAHeight)
{
    struct Case {
        const char* name;
        const char* lua;
        CharaMotionType kind; // finished: applied at once
        f32 x, y, height;     // the end, or where it stands
        f32 gameFrames;
    };
    // The mover stands at (100, 200) with height 10; gimmick 0 at (300, 400).
    for (const Case& c : {
             // The last two arguments name the character by kind and id, here gimmick 0: 300 + 5
             // and 400 - 5 give the end. With id 9 there is no such character and the mover stays
             // where it is.
             Case{"beside a character", "VwCharacterMoveBaseCharacter(5, -5, 4, 3, 0)", kMotionMove, 305, 395, 10, 8},
             Case{"beside no character", "VwCharacterMoveBaseCharacter(5, -5, 4, 3, 9)", kMotionFinished, 100, 200, 10,
                 0},
             Case{"to a point at once", "VwCharacterMoveAbsolute(-30, 60, 0)", kMotionFinished, -30, 60, 10, 0},
             Case{"to a point", "VwCharacterMoveAbsolute(-30, 60, 1.5)", kMotionMove, -30, 60, 10, 3},
             Case{"up at once", "VwCharacterMoveHeight(12, 0)", kMotionFinished, 100, 200, 22, 0},
             Case{"down over frames", "VwCharacterMoveHeight(-4, 3)", kMotionHeight, 100, 200, 6, 6},
         }) {
        SCOPED_TRACE(c.name);
        ScriptApiWorld world;
        placeCharacter(world, VW_CHARACTER_TYPE_GIMMICK, 500, 300, 400);
        auto mover = placeCharacter(world, VW_CHARACTER_TYPE_ENEMY, kEnemyWithoutRecord, 100, 200);
        mover->height = 10;
        // The empty TestReport at the end shows that the chunk ran through. An error in the mover
        // would leave no report.
        const std::vector<Report>& reports = runOn(world, mover, std::string(c.lua) + "\nTestReport()");
        ASSERT_EQ(reports.size(), 1u);
        if (c.kind == kMotionFinished) {
            EXPECT_TRUE(mover->motions.empty());
            EXPECT_FLOAT_EQ(mover->x, c.x);
            EXPECT_FLOAT_EQ(mover->y, c.y);
            EXPECT_FLOAT_EQ(mover->height, c.height);
            continue;
        }
        const CCharaMotion* t = task(*mover, c.kind);
        ASSERT_NE(t, nullptr);
        // Script frames are doubled before any rounding: 1.5 script frames give 3 game frames.
        EXPECT_FLOAT_EQ(t->duration, c.gameFrames);
        // A height motion leaves x and y out of its end, so only endHeight is compared. The plain
        // moves end at a z of 0.
        if (c.kind == kMotionHeight) {
            EXPECT_FLOAT_EQ(t->endHeight, c.height);
        } else {
            EXPECT_FLOAT_EQ(t->endX, c.x);
            EXPECT_FLOAT_EQ(t->endY, c.y);
            EXPECT_EQ(t->endZ, 0.0f);
        }
    }
}

// Directions again follow the number pad, with -1 standing for the character's own facing. 5 lies
// in the middle and has no direction, whether given as a code or taken from the facing, and 0 and
// 10 lie outside.
TEST(CharacterMovementFunctions, MoveDirectionGoesTheCodesWayAndACodeWithoutOneMovesNothing)
{
    struct Case {
        const char* name;
        i32 facing;
        const char* lua;
        bool moves;
        f32 dx, dy;
        f32 gameFrames; // 0: placed at once
    };
    for (const Case& c : {
             // Facing 3 is down and right. The length of 10 is split over both axes, 10 * 0.7071 =
             // 7.071 each, so a diagonal step is no longer than a straight one.
             Case{"its own facing 3 at once", 3, "-1, 10, 0", true, 7.071f, 7.071f, 0},
             Case{"left over frames", 3, "4, 10, 2", true, -10, 0, 4},
             Case{"code 5", 3, "5, 10, 0", false, 0, 0, 0},
             Case{"code 0", 3, "0, 10, 0", false, 0, 0, 0},
             Case{"code 10", 3, "10, 10, 0", false, 0, 0, 0},
             Case{"its own facing 5", 5, "-1, 10, 0", false, 0, 0, 0},
         }) {
        SCOPED_TRACE(c.name);
        ScriptApiWorld world;
        auto mover = placeCharacter(world, VW_CHARACTER_TYPE_ENEMY, kEnemyWithoutRecord, 100, 200);
        mover->direction = c.facing;
        runOn(world, mover, std::string("VwCharacterMoveDirection(") + c.lua + ")\nTestReport()");
        // A mover that did not move and one placed at once are checked alike, as dx and dy are 0
        // for the first. The tolerance is there because 7.071 is a rounded figure.
        if (!c.moves || c.gameFrames == 0) {
            EXPECT_TRUE(mover->motions.empty());
            EXPECT_NEAR(mover->x, 100 + c.dx, 1e-3);
            EXPECT_NEAR(mover->y, 200 + c.dy, 1e-3);
            if (!c.moves) {
                // A code without a direction must leave the facing alone too.
                EXPECT_EQ(mover->direction, c.facing);
            }
            continue;
        }
        const CCharaMotion* move = task(*mover, kMotionMove);
        ASSERT_NE(move, nullptr);
        EXPECT_FLOAT_EQ(move->endX, 100 + c.dx);
        EXPECT_FLOAT_EQ(move->endY, 200 + c.dy);
        EXPECT_FLOAT_EQ(move->duration, c.gameFrames);
    }
}

// Returns the step toward the character that carries the light, without taking it. The way from
// (0, 100) to (30, 140) is (30, 40), 50 pixels long. Speed 4 gives 4/50 of it, (2.4, 3.2), and
// speed 0 stands for the whole way.
TEST(CharacterMovementFunctions, TheGhostLightStepIsTheWholeWayAtSpeedZeroAndNothingWithoutItsCarrier)
{
    ScriptApiWorld world;
    auto carrier = placeCharacter(world, VW_CHARACTER_TYPE_GIMMICK, 500, 30, 140);
    CGhostLight* light = carrier->makeGhostLight(CGhostLight::kGlow);
    // The light needs its carrier for a place to go to. Further down the binding is taken away
    // again while the light itself stays.
    light->bindCharacter(carrier);
    auto enemy = placeCharacter(world, VW_CHARACTER_TYPE_ENEMY, kEnemyWithoutRecord, 0, 100);
    const std::string id = std::to_string(carrier->ghostLightId);
    const std::vector<Report>& reports = runOn(world, enemy,
        "TestReport(VwCharacterMoveToGhostLight(" + id + ", 0))\n"
        "TestReport(VwCharacterMoveToGhostLight(" + id + ", 4))\n"
        "TestReport(VwCharacterMoveToGhostLight(" + id + " + 1, 4))");
    ASSERT_EQ(reports.size(), 3u);
    expectReport(reports[0], {num(30), num(40)});
    // Also shows that the first call moved nothing: the step is still reckoned from (0, 100).
    expectReport(reports[1], {approx(2.4), approx(3.2)});
    expectReport(reports[2], {num(0), num(0)});
    EXPECT_EQ(g_charMgr->lights.size(), 1u) << "a missing id adds no entry";
    light->bindCharacter(nullptr);
    // The id is still known, but without a carrier the step is (0, 0). Reading the report at 0
    // works because a run starts its own list of reports.
    expectReport(runOn(world, enemy, "TestReport(VwCharacterMoveToGhostLight(" + id + ", 4))").at(0),
        {num(0), num(0)});
}

// The target is a pair of kind and id. For a player the id is ignored and the main player is
// taken, so id 77 still gives (0, -4) toward the origin. Other kinds are looked up by id. Unlike
// the step toward a light, speed 0 here gives no step.
TEST(CharacterMovementFunctions, TheDiscoveryTargetStepTakesTheMainPlayerForAnyPlayerId)
{
    struct Case {
        const char* name;
        bool mainPlayer;
        i32 type;
        bool itemId; // the item's id; else id 77
        const char* speed;
        std::vector<scriptapitest::Expected> step;
    };
    for (const Case& c : {
             Case{"a player of another id", true, VW_CHARACTER_TYPE_PLAYER, false, "4", {num(0), num(-4)}},
             Case{"an item", true, VW_CHARACTER_TYPE_ITEM, true, "5", {approx(3), approx(4)}},
             Case{"a missing item", true, VW_CHARACTER_TYPE_ITEM, false, "5", {num(0), num(0)}},
             Case{"speed 0", true, VW_CHARACTER_TYPE_PLAYER, false, "0", {num(0), num(0)}},
             Case{"no main player", false, VW_CHARACTER_TYPE_ITEM, true, "5", {num(0), num(0)}},
         }) {
        SCOPED_TRACE(c.name);
        ScriptApiWorld world;
        if (c.mainPlayer)
            playerWithLight(world, false);
        auto item = placeCharacter(world, VW_CHARACTER_TYPE_ITEM, 3001, 30, 140);
        auto enemy = placeCharacter(world, VW_CHARACTER_TYPE_ENEMY, kEnemyWithoutRecord, 0, 100);
        enemy->discoveryTarget = {c.type, c.itemId ? item->id : 77};
        expectReport(
            runOn(world, enemy, std::string("TestReport(VwCharacterMoveToDiscoveryTarget(") + c.speed + "))").at(0),
            c.step);
    }
}

// The way is (30, 40) with length 50, so speed 5 gives (3, 4). On the point itself the length is 0
// and the step must be plain zeros. No motion starts, as moving is left to the script.
TEST(CharacterMovementFunctions, MoveToSpeedStepsTowardThePointAndZeroOnIt)
{
    ScriptApiWorld world;
    auto enemy = placeCharacter(world, VW_CHARACTER_TYPE_ENEMY, kEnemyWithoutRecord, 0, 100);
    const std::vector<Report>& reports = runOn(world, enemy,
        "TestReport(VwCharacterMoveToSpeed(30, 140, 5))\nTestReport(VwCharacterMoveToSpeed(0, 100, 5))");
    ASSERT_EQ(reports.size(), 2u);
    expectReport(reports[0], {approx(3), approx(4)});
    expectReport(reports[1], {num(0), num(0)});
    EXPECT_TRUE(enemy->motions.empty());
}

// Chooses between the straight way and a stored route. A clear line wins and empties the route. If
// the line is blocked, the character follows a route that leads to the target or plans a new one,
// unless the target is too far off or the hit radius is 0.
TEST(CharacterMovementFunctions, RoutePlanningGoesStraightInClearLineElseAlongTheTrailRoute)
{
    using Route = std::vector<RoutePoint>;
    struct Case {
        const char* name;
        bool map;
        f32 hitRadius;
        f32 x, y;
        Route route;
        f32 targetX, targetY;
        f32 aimX, aimY; // the step goes toward this point
        Route routeAfter;
    };
    // The route expected from planning around the wall to (150, 60). Its last point is the target
    // itself.
    const Route trail = {{150, 300, 0}, {150, 60, 0}};
    for (const Case& c : {
             // The call that plans a route still steps straight at the target, which is why aim
             // and target agree there. The new points guide the step only from the next call on.
             Case{"clear line", true, 16, 50, 50, {{10, 10, 0}}, 60, 120, 60, 120, {}},
             Case{"blocked and 1000 pixels away", true, 16, 50, 50, {}, 1050, 50, 1050, 50, {}},
             Case{"blocked: planned", true, 16, 50, 50, {}, 150, 60, 150, 60, trail},
             Case{"blocked with no hit radius", true, 0, 50, 50, {}, 150, 60, 150, 60, {}},
             Case{"a stale route planned anew", true, 16, 50, 50, {{10, 10, 0}}, 150, 60, 150, 60, trail},
             Case{"along the route", true, 16, 50, 50, {{50, 200, 0}, {150, 60, 0}}, 150, 60, 50, 200,
                 {{50, 200, 0}, {150, 60, 0}}},
             Case{"a reached point gives way to the next", true, 16, 60, 155,
                 {{65, 160, 0}, {150, 170, 0}, {150, 60, 0}}, 150, 60, 150, 170, {{150, 170, 0}, {150, 60, 0}}},
             Case{"no map: straight on", false, 16, 50, 50, {}, 150, 60, 150, 60, {}},
             Case{"no map: along the route", false, 16, 50, 50, {{50, 200, 0}, {150, 60, 0}}, 150, 60, 50, 200,
                 {{50, 200, 0}, {150, 60, 0}}},
         }) {
        SCOPED_TRACE(c.name);
        ScriptApiWorld world;
        if (c.map) {
            ASSERT_TRUE(scriptapitest::loadWallArea(world));
        }
        scriptapitest::playerBehindTheWall(world);
        auto enemy = placeCharacter(world, VW_CHARACTER_TYPE_ENEMY, kEnemyWithoutRecord, c.x, c.y);
        enemy->hitRadius = c.hitRadius;
        // Gives the character the route it would have kept from an earlier call. Here the route is
        // input, and after the run it is output.
        enemy->routePoints.assign(c.route.begin(), c.route.end());
        const std::vector<Report>& reports = runOn(world, enemy,
            "TestReport(VwCharacterMoveToSpeedByRoutePlanning(" + std::to_string(c.targetX) + ", " +
                std::to_string(c.targetY) + ", 4))");
        ASSERT_EQ(reports.size(), 1u);
        expectReport(reports[0], stepBetween(c.x, c.y, c.aimX, c.aimY, 4));
        // The route is compared in the cases without planning as well, since a kept, shortened or
        // emptied route steers the next call.
        scriptapitest::expectRoute(*enemy, c.routeAfter);
    }
}

// Without a current object the movers must neither fail nor fall back on someone else. The two
// functions given a point return that point itself, not a step of zero, so the defaults differ
// between the functions.
TEST(CharacterMovementFunctions, WithoutACurrentObjectMoversDoNothingAndStepsPushTheirDefaults)
{
    ScriptApiWorld world;
    // There is a main player on purpose, so the zeros reported below come from the missing current
    // object and not from a missing player.
    auto player = playerWithLight(world, false);
    world.removeCurrentObject();
    const std::vector<Report>& reports = world.run(
        "TestReport(VwCharacterMove(5, 0, 0))\n"
        "VwCharacterMoveBaseCharacter(5, 0, 0, 0, 0)\n"
        "VwCharacterMoveAbsolute(5, 0, 0)\n"
        "VwCharacterMoveTo(5)\n"
        "VwCharacterMoveHeight(5, 0)\n"
        "VwCharacterMoveDirection(6, 5, 0)\n"
        "TestReport(VwCharacterMoveToGhostLight(0, 4))\n"
        "TestReport(VwCharacterMoveToDiscoveryTarget(4))\n"
        "TestReport(VwCharacterMoveToSpeed(7, 9, 4))\n"
        "TestReport(VwCharacterMoveToSpeedByRoutePlanning(7, 9, 4))");
    // Five of the ten calls report. All five being present also shows that the silent movers in
    // between raised no error, since that would have ended the chunk.
    ASSERT_EQ(reports.size(), 5u);
    expectReport(reports[0], {num(0)});
    expectReport(reports[1], {num(0), num(0)});
    expectReport(reports[2], {num(0), num(0)});
    // The target goes back as it came.
    expectReport(reports[3], {num(7), num(9)});
    expectReport(reports[4], {num(7), num(9)});
    // The main player must not be moved in place of the missing current object.
    EXPECT_EQ(player->x, 0.0f);
}

} // namespace
