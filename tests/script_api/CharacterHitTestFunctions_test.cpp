#include "HitBoxCharacters.h"
#include "ScriptApiRows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace scriptapitest;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// One block: cell (0, 0) solid; a wall of every mover at x = 100 (stops
// movers going right) meeting one at y = 120 (stops movers going down) in
// a corner, a wall of walkers only at x = 200 (stops movers going right),
// and a short wall of every mover from (140, 0) to (140, 45).
tools::AreaDescription wallArea()
{
    tools::AreaDescription a;
    a.width = 1;
    a.height = 1;
    a.blocks.resize(1);
    a.blocks[0].image.file = tools::solidBlockImage(0xFF102030u, 4, 4);
    a.blocks[0].cells[0].flags = 2;
    a.blocks[0].walls = {areaWall(1, 1, 100, 0, 100, 200), areaWall(1, 0, 0, 120, 100, 120),
                         areaWall(0, 1, 200, 0, 200, 250), areaWall(1, 1, 140, 0, 140, 45)};
    return a;
}

class CharacterHitTests : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(loadAreaWithBlocks(world, "walls.vlwk", wallArea())); }

    // The current object: an enemy at (x, y) with the hit radius, in place
    // of the one before.
    std::shared_ptr<CCharacter> mover(f32 x, f32 y, f32 radius)
    {
        if (current)
            g_charMgr->remove(current->type, current->id);
        current = other(VW_CHARACTER_TYPE_ENEMY, x, y, radius);
        g_scriptMgr->resetCurrentObject(current);
        return current;
    }
    std::shared_ptr<CCharacter> other(CharacterType type, f32 x, f32 y, f32 radius, i32 number = 100)
    {
        std::shared_ptr<CCharacter> c = world.put(type, number, CHARACTER_STATE_NONE);
        c->x = x;
        c->y = y;
        c->hitRadius = radius;
        return c;
    }
    void expect(const std::string& call, const std::vector<Expected>& expected)
    {
        SCOPED_TRACE(call);
        expectOneReport(world, "TestReport(" + call + ")", expected);
        EXPECT_EQ(world.map->lastHitSegment, nullptr) << "a wall is remembered past the call";
    }

    ScriptApiWorld world;
    std::shared_ptr<CCharacter> current;
};

TEST_F(CharacterHitTests, TheProbeIsTheStepLengthenedByTheRadiusAndNoLengthForNoStep)
{
    struct Case {
        f32 x;
        const char* step;
        double solid;
    };
    for (const Case& c : {Case{80, "0, 0", 0}, Case{80, "-5, 0", 0}, Case{80, "-10, 0", 1}, Case{60, "0, 0", 1},
                          // A step that is no number probes no cell, not the own position.
                          Case{32, "0, 0", 1}, Case{32, "0/0, 0", 0}, Case{32, "1e39, 0", 0}}) {
        SCOPED_TRACE(std::to_string(c.x) + ": " + c.step);
        mover(c.x, 32, 10);
        expect(std::string("VwCharacterCheckHitMap(") + c.step + ")", {num(c.solid)});
    }
}

TEST_F(CharacterHitTests, AStepSlidesAlongTheFirstWallAndStopsInACornerOrAtAWallsEnd)
{
    mover(50, 100, 10);
    expect("VwCharacterCheckHitMapLine(60, 0)", {num(40), num(0)});
    expect("VwCharacterCheckHitMapLine(30, 0)", {num(30), num(0)});
    expect("VwCharacterIsHitMapLine(60, 0)", {num(1)});
    expect("VwCharacterIsHitMapLine(30, 0)", {num(0)});
    expect("VwCharacterIsHitMapLineLong(60, 0)", {num(1)});
    expect("VwCharacterIsHitMapLineLong(49, 0)", {num(0)});
    // Along the first wall down into the second: stopped.
    mover(80, 100, 10);
    expect("VwCharacterCheckHitMapLine(30, 30)", {num(0), num(0)});
    // Within the radius of the short wall's end: pushed out from it, no
    // further than the step.
    mover(120, 50, 10);
    const double px = 20 + 5 * 10 / std::sqrt(50.0), py = -5 + 5 * 10 / std::sqrt(50.0);
    const double k = 25 / std::sqrt(px * px + py * py);
    expect("VwCharacterCheckHitMapLine(25, 0)", {approx(px * k, 1e-4), approx(py * k, 1e-4)});
    // The throw test has no corner test.
    expect("VwCharacterCheckHitMapLineThrow(25, 0, 0)", {num(25), num(0)});
}

TEST_F(CharacterHitTests, ACharacterHoldingAnotherIsWiderByItsRadius)
{
    struct Case {
        i32 liftType;
        double dx;
    };
    for (const Case& c : {Case{1, 35}, Case{0, 40}, Case{2, 40}}) {
        SCOPED_TRACE(c.liftType);
        std::shared_ptr<CCharacter> m = mover(50, 100, 10);
        m->lifted = other(VW_CHARACTER_TYPE_ITEM, 0, 0, 5);
        m->liftType = c.liftType;
        expect("VwCharacterCheckHitMapLine(60, 0)", {num(c.dx), num(0)});
        // The line test and the throw test take the own radius alone.
        expect("VwCharacterCheckHitMapLineThrow(60, 0, 0)", {num(40), num(0)});
    }
}

TEST_F(CharacterHitTests, AThrownCharacterPassesWallsOfWalkersAndTheThrowTestAlwaysDoes)
{
    struct Case {
        u8 throwed;
        double lineDx, isHit;
    };
    for (const Case& c : {Case{0, 40, 1}, Case{1, 60, 0}}) {
        SCOPED_TRACE(int(c.throwed));
        mover(150, 100, 10)->throwed = c.throwed;
        expect("VwCharacterCheckHitMapLine(60, 0)", {num(c.lineDx), num(0)});
        expect("VwCharacterIsHitMapLine(60, 0)", {num(c.isHit)});
        expect("VwCharacterCheckHitMapLineThrow(60, 0, 0)", {num(60), num(0)});
        // The straight line meets every wall.
        expect("VwCharacterIsHitMapLineLong(60, 0)", {num(1)});
    }
    // The throw test's radius argument when above 0, else the own radius.
    mover(50, 100, 10);
    expect("VwCharacterCheckHitMapLineThrow(60, 0, 5)", {num(45), num(0)});
    expect("VwCharacterCheckHitMapLineThrow(60, 0, -5)", {num(40), num(0)});
}

TEST_F(CharacterHitTests, WithoutRadiusObjectOrMapEachTestAnswersItsDefault)
{
    struct Case {
        const char* call;
        std::vector<Expected> noRadius, noObject, noMap;
    };
    const Case cases[] = {
        {"VwCharacterCheckHitMap(-10, 0)", {num(0)}, {num(0)}, {num(0)}},
        {"VwCharacterCheckHitMapLine(60, 0)", {num(60), num(0)}, {num(0), num(0)}, {num(0), num(0)}},
        {"VwCharacterCheckHitMapLineThrow(60, 0, 0)", {num(0), num(0)}, {num(0), num(0)}, {num(0), num(0)}},
        {"VwCharacterCheckHitMapLineThrow(60, 0, 10)", {num(40), num(0)}, {num(0), num(0)}, {num(0), num(0)}},
        {"VwCharacterCheckHitContactGimmick(60, 0, 0)", {num(60), num(0)}, {num(60), num(0)}, {num(60), num(0)}},
        {"VwCharacterIsHitMapLine(60, 0)", {num(0)}, {num(0)}, {num(0)}},
        {"VwCharacterIsHitMapLineLong(60, 0)", {num(0)}, {num(0)}, {num(0)}},
        {"VwCharacterCheckHitCharacter(60, 0)", {num(60), num(0)}, {num(60), num(0)}, {num(60), num(0)}},
    };
    other(VW_CHARACTER_TYPE_PLAYER, 110, 100, 16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // Cell (0, 0) is 50 to the left of the step's probe.
        mover(50, 32, 0);
        expect(c.call, c.noRadius);
        world.removeCurrentObject();
        expect(c.call, c.noObject);
        mover(50, 32, 10);
        g_scriptMgr->setCurrentMap({});
        expectOneReport(world, std::string("TestReport(") + c.call + ")", c.noMap);
        g_scriptMgr->setCurrentMap(world.map);
    }
}

TEST_F(CharacterHitTests, AStepThatIsNoNumberOrTooLargeTouchesNoWall)
{
    mover(50, 100, 10);
    expect("VwCharacterCheckHitMapLine(1e39, 0)", {num(kInf), num(0)});
    expect("VwCharacterIsHitMapLine(0/0, 0)", {num(0)});
    expect("VwCharacterIsHitMapLineLong(-1e39, 0)", {num(0)});
    expect("VwCharacterCheckHitMapLineThrow(3e9, 0, 0)", {num(3e9), num(0)});
}

// Where the current object (radius 10 at (300, 300)) ends a step of (4, 0)
// next to one other character of radius 16 at (320, 300): just touching it,
// (-6, 0), when the step is kept out.
TEST(CharacterHitTestFunctions, EachKindOfCharacterKeepsTheStepOutOfItsCircleByItsOwnRules)
{
    using Ref = std::shared_ptr<CCharacter>;
    struct Case {
        const char* name;
        CharacterType moverType;
        i32 moverNumber;
        CharacterType otherType;
        i32 otherNumber;
        std::function<void(const Ref& self, const Ref& other)> arrange;
        double dx;
    };
    const auto none = [](const Ref&, const Ref&) {};
    const auto mainPlayer = [](const Ref& s, const Ref&) { g_charMgr->setMainPlayer(s->id, s); };
    const CharacterType player = VW_CHARACTER_TYPE_PLAYER, enemy = VW_CHARACTER_TYPE_ENEMY,
                        item = VW_CHARACTER_TYPE_ITEM, gimmick = VW_CHARACTER_TYPE_GIMMICK;
    const Case cases[] = {
        {"player", enemy, 100, player, 2000, none, -6},
        {"hidden player", enemy, 100, player, 2000, [](const Ref&, const Ref& o) { o->hidden = 1; }, 4},
        {"invisible player", enemy, 100, player, 2000, [](const Ref&, const Ref& o) { o->visible = 0; }, 4},
        {"player without radius", enemy, 100, player, 2000, [](const Ref&, const Ref& o) { o->hitRadius = 0; }, 4},
        {"a player carrying the mover", enemy, 100, player, 2000, [](const Ref& s, const Ref& o) { o->lifted = s; }, 4},
        {"an item passes players", item, 3001, player, 2000, none, 4},
        {"a follower passes players", gimmick, 49022, player, 2000, none, 4},
        {"42190 passes players", enemy, 42190, player, 2000, none, 4},
        {"an item is kept out of enemies", item, 3001, enemy, 100, none, -6},
        {"hidden enemy", enemy, 100, enemy, 100, [](const Ref&, const Ref& o) { o->hidden = 1; }, 4},
        {"invisible enemy", enemy, 100, enemy, 100, [](const Ref&, const Ref& o) { o->visible = 0; }, 4},
        {"an item is kept out of gimmicks", item, 3001, gimmick, 4000, none, -6},
        {"hidden and invisible gimmicks count", enemy, 100, gimmick, 4000,
         [](const Ref&, const Ref& o) { o->hidden = 1, o->visible = 0; }, -6},
        {"a gimmick without radius", enemy, 100, gimmick, 4000, [](const Ref&, const Ref& o) { o->hitRadius = 0; }, 4},
        {"the main player passes a follower gimmick", player, 2000, gimmick, 49251, mainPlayer, 4},
        {"another player does not", player, 2000, gimmick, 49251, none, -6},
        {"the main player passes the gimmick it carries", player, 2000, gimmick, 4000,
         [&](const Ref& s, const Ref& o) { mainPlayer(s, o), s->lifted = o; }, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptApiWorld fresh;
        const Ref self = fresh.put(c.moverType, c.moverNumber, CHARACTER_STATE_NONE);
        const Ref o = fresh.put(c.otherType, c.otherNumber, CHARACTER_STATE_NONE);
        self->x = self->y = o->y = 300;
        o->x = 320;
        self->hitRadius = 10;
        o->hitRadius = 16;
        c.arrange(self, o);
        g_scriptMgr->resetCurrentObject(self);
        expectOneReport(fresh, "TestReport(VwCharacterCheckHitCharacter(4, 0))", {num(c.dx), num(0)});
    }
}

TEST_F(CharacterHitTests, PassesFollowOneAnotherAndOnACentreTheStepIsNone)
{
    // Exactly on a player's centre: no direction to leave in.
    std::shared_ptr<CCharacter> p = other(VW_CHARACTER_TYPE_PLAYER, 300, 300, 16);
    mover(300, 300, 10);
    expect("VwCharacterCheckHitCharacter(0, 0)", {num(0), num(0)});
    expect("VwCharacterCheckHitCharacter(5, 0)", {num(26), num(0)});
    // Out of the player to the right, then back out of an enemy there: each
    // pass starts where the one before left the step.
    p->x = 290;
    other(VW_CHARACTER_TYPE_ENEMY, 330, 300, 10);
    expect("VwCharacterCheckHitCharacter(0, 0)", {num(10), num(0)});
}

TEST_F(CharacterHitTests, SolidBoxesCorrectTheStepInPlaceOfTheCircle)
{
    // A box x 150 to 250, y 80 to 130 about its owner at (200, 100).
    CCharaAnimFile* file = loadRegionFile(world, "ch104.pxd", "104", {{1, 1, -50, -20, 100, 50}});
    ASSERT_NE(file, nullptr);
    struct Case {
        CharacterType type;
        f32 radius;
    };
    for (const Case& c : {Case{VW_CHARACTER_TYPE_ENEMY, 40}, Case{VW_CHARACTER_TYPE_GIMMICK, 40},
                          Case{VW_CHARACTER_TYPE_GIMMICK, 0}}) {
        SCOPED_TRACE(std::to_string(c.type) + " radius " + std::to_string(c.radius));
        std::shared_ptr<CCharacter> box = other(c.type, 200, 100, c.radius, 104);
        ASSERT_TRUE(poseRegions(*box, *file, "104"));
        // Pushed out of the circle it would end at (0, -16); the box stops
        // the radius-16 mover 4 further down, at its top edge.
        mover(200, 60, 16);
        expect("VwCharacterCheckHitCharacter(0, 8)", {num(0), num(4)});
        expect(std::string("VwCharacterCheckHitContactGimmick(0, 8, 0)"),
               {num(0), num(c.type == VW_CHARACTER_TYPE_GIMMICK ? 4 : 8)});
        g_charMgr->remove(box->type, box->id);
    }
    // The radius argument only switches the box test on: it tests the own
    // radius, 0 here, which never comes within reach of the edge (a radius
    // of 5 would stop the step at (0, 15)).
    std::shared_ptr<CCharacter> box = other(VW_CHARACTER_TYPE_GIMMICK, 200, 100, 0, 104);
    ASSERT_TRUE(poseRegions(*box, *file, "104"));
    mover(200, 60, 0);
    expect("VwCharacterCheckHitContactGimmick(0, 24, 5)", {num(0), num(24)});
    current->hitRadius = 5;
    expect("VwCharacterCheckHitContactGimmick(0, 24, 0)", {num(0), num(15)});
    // The only gimmick testing itself: nothing to run into.
    box->hitRadius = 16;
    box->y = 60;
    g_scriptMgr->resetCurrentObject(box);
    expect("VwCharacterCheckHitContactGimmick(0, 8, 0)", {num(0), num(8)});
}

} // namespace
