// The frame passes: the orders of the script passes, who runs during demos
// and occupations, far item icons, removal by countdown, characters made and
// removed mid-pass, and the bounds on scripts that never move on.
#include "../support/WorldTest.h"

#include <gtest/gtest.h>

using namespace worldtest;

namespace {

// Builds characters with the fixture's put, lets small scripts record marks, and compares those
// marks with the order and number of runs expected from the manager's passes. A mark holds the
// type, id, number and value of the character that left it, so one list shows both who ran and
// when. The tests share the global managers: they set state on the characters or on g_scriptMgr,
// call one pass or a whole frame, then read the marks. Marks pile up until cleared, so a test that
// runs a second pass clears them first.
class FramePasses : public WorldTest {
protected:
    // A character of the kind in the state with its script prepared.
    std::shared_ptr<CCharacter> ready(CharacterType type, i32 number, i32 state)
    {
        auto c = put(type, number);
        c->state = state;
        // This call prepares the script for the state set above without running its body: the
        // first marks come from the next pass. The state must therefore be set before it, or the
        // wrong function would be prepared.
        c->runScript();
        return c;
    }
    std::vector<i32> markedTypes() const
    {
        std::vector<i32> out;
        for (const ScriptMark& m : marks())
            out.push_back(m.type);
        return out;
    }
};

// Every kind's scripts mark and, when initializing, move on.
std::vector<tools::ScriptSource> markingScripts()
{
    std::vector<tools::ScriptSource> out;
    // The mark comes first, so a script is recorded even though it then moves to state 2 and stops
    // at its Yield.
    const char* body = "TestMark(0) TestSetState(2) Yield()";
    // The numbers are 100 plus the type, matching the characters put by the test. Types 6 and 7
    // have no chunk name of their own and run gimmick scripts, hence gimmick_106 and gimmick_107.
    for (const char* chunk : {"player", "enemy_101", "item_102", "gimmick_103", "gimmick_106", "gimmick_107"}) {
        std::string name = chunk;
        // The player's chunk carries no number but its functions do: chunk "player" holds
        // player_100_initialize and player_100_update.
        std::string prefix = name == "player" ? "player_100" : name;
        out.push_back({name, "function " + prefix + "_initialize() " + body + " end\n" + "function " + prefix +
                                 "_update() " + body + " end\n"});
    }
    // Demo actors share one initialize function whatever their number, and get no update function
    // here.
    out.push_back({"demo_common", std::string("function demo_character_initialize() ") + body + " end"});
    out.push_back({"fx", std::string("function fx() ") + body + " end"});
    return out;
}

TEST_F(FramePasses, ScriptPassesTakeTheKindsInTheirOrders)
{
    installScripts(markingScripts());
    for (i32 type = 0; type < CCharacterMgr::kTypeCount; ++type) {
        auto c = put(CharacterType(type), 100 + type);
        if (type == VW_CHARACTER_TYPE_EFFECT) {
            // No script is prepared for an effect by its number, so it gets a context by hand,
            // started on function fx of chunk fx.
            c->script = g_scriptHost->createContext();
            c->script->start("fx", "fx");
        }
    }
    g_charMgr->runInitScripts();
    // Initialization runs in type order except that item icons (7) come right after gimmicks (3),
    // ahead of demo actors, effects and type 6.
    EXPECT_EQ(markedTypes(), (std::vector<i32>{0, 1, 2, 3, 7, 4, 5, 6}));

    g_charMgr->runScripts(); // the yields return and the update scripts are prepared
    // Actors only initialize, and effects never get another script.
    g_charMgr->get(VW_CHARACTER_TYPE_DEMO, 0)->state = CHARACTER_STATE_INIT;
    // The actor is back in the initial state, so this prepares its initialize function again and
    // gives it something to mark in the next pass.
    g_charMgr->get(VW_CHARACTER_TYPE_DEMO, 0)->runScript();
    marks().clear();
    g_charMgr->runScripts();
    // The regular pass has another order: gimmicks and item icons go before enemies (1) and items
    // (2). Type 5, the effect, is absent because its one script has ended.
    EXPECT_EQ(markedTypes(), (std::vector<i32>{0, 3, 7, 1, 2, 4, 6}));
}

TEST_F(FramePasses, DemosAndOccupationsHoldBackActiveCharacters)
{
    // Both functions loop around a Yield, so a character marks once per pass for as long as it is
    // allowed to run, whichever state it is in.
    installScripts({{"gimmick_1", R"(
function gimmick_1_initialize() while true do TestMark(0) Yield() end end
function gimmick_1_update() while true do TestMark(0) Yield() end end
)"}});
    // Ids are handed out in order of creation: plain 0, inDemos 1, initial 2, booted 3, occupier
    // 4. The case table below refers to them.
    auto plain = ready(VW_CHARACTER_TYPE_GIMMICK, 1, 2);
    auto inDemos = ready(VW_CHARACTER_TYPE_GIMMICK, 1, 2);
    inDemos->demoActivation = 1;
    auto initial = ready(VW_CHARACTER_TYPE_GIMMICK, 1, 1);
    auto booted = ready(VW_CHARACTER_TYPE_GIMMICK, 1, 2);
    booted->booted = 1;
    auto occupier = ready(VW_CHARACTER_TYPE_GIMMICK, 1, 2);

    struct Case {
        i32 demoState;
        bool occupied;
        std::vector<i32> ran; // ids
    };
    // A running demo lets through the character with demoActivation and the one still in state 1,
    // occupied or not. An occupation lets through state 1, the booted one and the occupier, but
    // not the one with demoActivation. An ended demo holds nobody back by itself.
    const Case cases[] = {
        {CScriptMgr::kDemoIdle, false, {0, 1, 2, 3, 4}},
        {CScriptMgr::kDemoRunning, false, {1, 2}},
        {CScriptMgr::kDemoRunning, true, {1, 2}},
        {CScriptMgr::kDemoIdle, true, {2, 3, 4}},
        {CScriptMgr::kDemoEnded, true, {2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.demoState * 10 + c.occupied);
        g_scriptMgr->demoState = c.demoState;
        g_scriptMgr->setOccupied(c.occupied);
        g_scriptMgr->setOccupation(occupier);
        marks().clear();
        g_charMgr->runScripts();
        std::vector<i32> ran;
        for (const ScriptMark& m : marks())
            ran.push_back(m.id);
        EXPECT_EQ(ran, c.ran);
    }
}

TEST_F(FramePasses, PutItemIconsHideBeyond1024PixelsOfThePlayerAndThenRunNoScript)
{
    installScripts({{"gimmick_6001", R"(
function gimmick_6001_update() while true do TestMark(0) Yield() end end
)"}});
    CCharaAnimFile* file = loadAnimationFile("ch6001.pxd", {"6001"}, {1});
    auto player = putMainPlayer();
    struct Spot {
        f32 x, y;
        u8 hidden;
    };
    // The limit is judged on each axis by itself and includes 1024: the third spot is about 1448
    // pixels away in a straight line and still shows, while 1024.5 on one axis hides.
    const Spot spots[] = {{1024.0f, 0, 0}, {0, -1024.0f, 0}, {-1024.0f, 1024.0f, 0}, {1024.5f, 0, 1}, {0, -1024.5f, 1}};
    std::vector<std::shared_ptr<CCharacter>> icons;
    for (const Spot& s : spots) {
        auto icon = ready(VW_CHARACTER_TYPE_ITEMICON, CCharacterMgr::kPutItemIcon, 2);
        icon->x = s.x;
        icon->y = s.y;
        // The distance check acts on icons that have an animation instance, so each of these needs
        // one.
        g_pixieMgr->createInstance(&icon->pixie, file->id, makeNameKey("6001"));
        icons.push_back(icon);
    }
    // Without an instance nothing is hidden.
    auto bare = ready(VW_CHARACTER_TYPE_ITEMICON, CCharacterMgr::kPutItemIcon, 2);
    bare->x = 5000.0f;

    // The hidden flag is set here and read by the later script pass, so update has to come first.
    g_charMgr->update();
    for (size_t i = 0; i < icons.size(); ++i)
        EXPECT_EQ(icons[i]->hiddenByDistance, spots[i].hidden ? 1 : 0) << i;
    EXPECT_EQ(bare->hiddenByDistance, 0);

    marks().clear();
    g_charMgr->runScripts();
    std::vector<i32> ran;
    for (const ScriptMark& m : marks())
        ran.push_back(m.id);
    // Ids 3 and 4 are hidden and skipped. Id 5 is the bare icon, which runs although it is 5000
    // pixels away.
    EXPECT_EQ(ran, (std::vector<i32>{0, 1, 2, 5}));

    // The player now stands level with icon 3, and the next update clears its flag again: hiding
    // is not permanent.
    player->x = 1024.5f;
    g_charMgr->update();
    EXPECT_EQ(icons[3]->hiddenByDistance, 0);
}

TEST_F(FramePasses, ACountdownAtZeroRemovesUnlessDeleteCancelIsSet)
{
    auto going = put(VW_CHARACTER_TYPE_ITEM, 3001);
    auto staying = put(VW_CHARACTER_TYPE_ITEM, 3001);
    going->deleteCountdown = 0;
    staying->deleteCountdown = 0;
    // Both countdowns stand at zero, so this flag is the one difference between the two items.
    staying->deleteCancel = 1;
    // Several frames are played because the kept item stays at zero and must survive each of them,
    // not just the first.
    for (int frame = 0; frame < 3; ++frame) {
        playFrame();
        EXPECT_FALSE(g_charMgr->get(VW_CHARACTER_TYPE_ITEM, going->id));
        EXPECT_EQ(g_charMgr->get(VW_CHARACTER_TYPE_ITEM, staying->id), staying);
    }
}

TEST_F(FramePasses, ACharacterPutMidPassWithAHigherIdRunsInThatPass)
{
    // TestCount returns 1 on a character's first call, so the icon puts one item and a later run
    // would not put another.
    installScripts({{"gimmick_6001", R"(
function gimmick_6001_initialize() TestMark(0) TestSetState(2) end
function gimmick_6001_update()
  TestMark(1)
  if TestCount() == 1 then TestPutItem(3001, 1, 0, 0) end
  Yield()
end
)"}});
    ready(VW_CHARACTER_TYPE_ITEMICON, CCharacterMgr::kPutItemIcon, 2);
    g_charMgr->runScripts();
    // Id 0 marks 1 from its update script and puts the item, whose icon becomes id 1. The pass is
    // still walking upwards, so it reaches id 1 and runs its initialize script, which marks 0.
    EXPECT_EQ(marks(), (std::vector<ScriptMark>{{7, 0, 6001, 1}, {7, 1, 6001, 0}}));
}

TEST_F(FramePasses, ScriptsRemovingThemselvesOthersOrChangingTheirNumberLeaveNoContextBehind)
{
    // Values 99 and 98 stand after a Yield that must not return, because by then the character is
    // removed or has another number. Exit() gives 0 while the script may go on and 1 once it has
    // to end.
    installScripts({
        {"gimmick_1", "function gimmick_1_update() TestMark(Exit()) TestRemoveSelf() TestMark(Exit()) Yield() "
                      "TestMark(99) end"},
        {"gimmick_2", "function gimmick_2_update() TestRemove(3, 2) TestMark(7) Yield() end"},
        {"gimmick_3", "function gimmick_3_update() Wait(1000) TestMark(Exit()) end"},
        {"enemy_4", "function enemy_4_update() TestChangeResourceId(5) TestMark(Exit()) Yield() TestMark(98) end"},
        {"enemy_5", "function enemy_5_initialize() TestMark(50) TestSetState(2) end\n"
                    "function enemy_5_update() TestMark(51) Yield() end"},
    });
    ready(VW_CHARACTER_TYPE_GIMMICK, 1, 2);
    ready(VW_CHARACTER_TYPE_GIMMICK, 2, 2);
    ready(VW_CHARACTER_TYPE_GIMMICK, 3, 2);
    ready(VW_CHARACTER_TYPE_ENEMY, 4, 2);
    g_scriptHost->cleanup();
    // One context for each prepared script, and none left over from before.
    ASSERT_EQ(contexts(), 4u);

    playFrame();
    // Gimmick 1 sees Exit() change from 0 to 1 around its own removal. Gimmick 3 marks before
    // gimmick 2 marks 7, so its script is run out inside TestRemove, past its long Wait. The
    // enemy's new initialize script marks 50 before the old script goes on and marks its Exit() as
    // 1, already under number 5.
    EXPECT_EQ(marks(), (std::vector<ScriptMark>{{3, 0, 1, 0}, {3, 0, 1, 1}, {3, 2, 3, 1}, {3, 1, 2, 7},
                           {1, 0, 5, 50}, {1, 0, 5, 1}}));
    EXPECT_FALSE(g_charMgr->get(VW_CHARACTER_TYPE_GIMMICK, 0));
    EXPECT_FALSE(g_charMgr->get(VW_CHARACTER_TYPE_GIMMICK, 2));
    // Gimmick 2 and the renumbered enemy remain, with one context each.
    EXPECT_EQ(contexts(), 2u);

    marks().clear();
    playFrame();
    playFrame();
    // In the first frame the enemy's update marks 51 while gimmick 2 returns from its Yield and
    // ends. In the second, gimmick 2 starts over, asks again to remove the id that is gone, and
    // marks 7.
    EXPECT_EQ(marks(), (std::vector<ScriptMark>{{1, 0, 5, 51}, {3, 1, 2, 7}}));
    EXPECT_EQ(contexts(), 2u);
    g_charMgr->removeAll();
    g_scriptHost->cleanup();
    EXPECT_EQ(contexts(), 0u);
}

TEST_F(FramePasses, AnInitializeScriptThatNeverMovesOnEndsTheWalksAtTheBoundAndRunsOnLater)
{
    installScripts({{"gimmick_9", "function gimmick_9_initialize() while true do TestCount() Yield() end end"}});
    auto stuck = put(VW_CHARACTER_TYPE_GIMMICK, 9);
    // The init pass repeats its walk while characters are still initializing. This bound ends it
    // when a script stays in the initial state, which would otherwise hang the pass.
    g_charMgr->initScriptWalkLimit = 5;
    g_charMgr->runInitScripts();
    // TestCount keeps its count in the character's variable 0, so five walks leave 5 there.
    EXPECT_EQ(stuck->getVariable(0), 5);
    // A normal frame runs the script one more time: reaching the bound neither removes the
    // character nor stops its script.
    playFrame();
    EXPECT_EQ(stuck->getVariable(0), 6);
    EXPECT_EQ(stuck->state, CHARACTER_STATE_INIT);
}

TEST_F(FramePasses, UpdateAllCopiesTheCameraValuesIntoEveryCharacter)
{
    auto a = put(VW_CHARACTER_TYPE_ENEMY, 1);
    auto b = put(VW_CHARACTER_TYPE_EVENT, 1);
    // A value other than zero, so that the reset of scrollZ can be seen; the camera values have no
    // z to copy.
    b->scrollZ = 7.0f;
    // In order: scroll x and y, camera offset x and y, shake x and y.
    g_charMgr->cameraValues = {1, 2, 3, 4, 5, 6};
    g_charMgr->updateAll();
    for (const auto& c : {a, b}) {
        EXPECT_EQ(c->scrollX, 1.0f);
        EXPECT_EQ(c->scrollY, 2.0f);
        EXPECT_EQ(c->scrollZ, 0.0f);
        EXPECT_EQ(c->cameraOffsetX, 3.0f);
        EXPECT_EQ(c->cameraOffsetY, 4.0f);
        EXPECT_EQ(c->shakeX, 5.0f);
        EXPECT_EQ(c->shakeY, 6.0f);
    }
}

} // namespace
