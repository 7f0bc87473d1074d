/*
 * Drives question windows from Lua and checks the decision, value, cursor and sounds that follow.
 * Typically a script puts a question in frame 0 and yields, the per-frame callback supplies the
 * input, and the resumed script calls VwDrawUpdateQuestion, which returns a decided flag and a
 * value. The last option doubles as the cancel answer and has the cancel sound. Questions are
 * addressed by their position in the manager's list, so a removal renumbers those behind it.
 */
#include "ScriptApiRows.h"

#include <gtest/gtest.h>

using namespace scriptapitest;

namespace {

constexpr i32 kSeOkMain = 11;
constexpr i32 kSeSelect = 12;
constexpr i32 kSeCancel = 13;

// A three-option question without animation (in cursor mode at once) whose
// cursor starts at `cursor`; frame 1 runs one update with the input.
const char* const kThreeOptionUpdate = "local q = VwDrawPutQuestionSimple(0, 400, 300, 0, 3, 'a', 'b', 'c')\n"
                                       "VwDrawSetQuestionCursor(q, CURSOR)\n"
                                       "Yield()\n"
                                       "local d, v = VwDrawUpdateQuestion(q)\n"
                                       "TestReport(d, v, VwDrawGetQuestionResult(q))";

std::string withCursor(i32 cursor)
{
    std::string lua = kThreeOptionUpdate;
    // The search is case sensitive, so it passes over the Cursor inside VwDrawSetQuestionCursor
    // and finds the placeholder in capitals, whose length is the 6.
    lua.replace(lua.find("CURSOR"), 6, std::to_string(cursor));
    return lua;
}

} // namespace

// A single step onto an end locks the repeat, as 1 to 0 and 1 to 2 do. A wrap does not, although 0
// to 2 also comes to rest on an end, and neither does 0 to 1. A cursor set to 7 lies past the last
// option, so a step right takes it to 0 like a wrap. Moving decides nothing, hence the two zeros
// before the cursor.
TEST(DrawQuestion, CursorMovesWrapAndLockTheRepeatOnlyOnLandingAtAnEnd)
{
    struct Case {
        const char* what;
        i32 action;
        bool stick; // the left stick instead of the key
        i32 from;
        i32 to;
        bool locked;
    };
    for (const Case c : {Case{"left from 0 wraps", kActionLeft, false, 0, 2, false},
                         Case{"left from 1 lands at 0", kActionLeft, false, 1, 0, true},
                         Case{"stick left from 1", kActionLeft, true, 1, 0, true},
                         Case{"right from 2 wraps", kActionRight, false, 2, 0, false},
                         Case{"right from 1 lands at the last", kActionRight, false, 1, 2, true},
                         Case{"stick right from 0", kActionRight, true, 0, 1, false},
                         Case{"right from a cursor set out of range", kActionRight, false, 7, 0, false}}) {
        SCOPED_TRACE(c.what);
        ScriptApiHarness world;
        expectOneReport(world, withCursor(c.from), {num(0), num(0), num(c.to)}, 2, [&](int frame) {
            // Frame 0 only puts the question; the update call that reads the input runs in frame
            // 1.
            if (frame != 1)
                return;
            if (c.stick)
                world.setPadAxis(0, c.action == kActionLeft ? -1000 : 1000);
            else
                world.pressKeyOf(c.action);
        });
        EXPECT_EQ(g_padState.repeatLocked != 0, c.locked);
        EXPECT_EQ(world.playing(kSeSelect), 1);
    }
}

// The decision and the choice come back from the same update call that saw the press. The first
// option plays the main OK sound unless flag 21 is set, while the third, being the last, plays the
// cancel sound even with the flag set.
TEST(DrawQuestion, DecideReportsAtOnceAndSoundsByTheChoice)
{
    struct Case {
        const char* what;
        i32 cursor;
        bool silentFlag;
        int okMain;
        int cancel;
    };
    for (const Case c : {Case{"first option", 0, false, 1, 0}, Case{"first option with flag 21", 0, true, 0, 0},
                         Case{"third option with flag 21", 2, true, 0, 1}}) {
        SCOPED_TRACE(c.what);
        ScriptApiHarness world;
        g_gameData->flags->set(21, c.silentFlag ? 1 : 0);
        expectOneReport(world, withCursor(c.cursor), {num(1), num(c.cursor), num(c.cursor)}, 2, [&](int frame) {
            if (frame == 1)
                world.holdPadBinding(kActionDecide);
        });
        EXPECT_EQ(world.playing(kSeOkMain), c.okMain);
        EXPECT_EQ(world.playing(kSeCancel), c.cancel);
        // The press is consumed for the rest of the frame.
        EXPECT_EQ(g_padState.triggered & getInputConfig().actionMask(kActionDecide), 0u);
    }
}

TEST(DrawQuestion, CancelReportsTheLastOptionOnceTheWindowHasEnded)
{
    // The manager takes the decision at the end of the cancel's frame; an
    // animated window then closes for seven frames, and the call after them
    // reports. A window without animation ends in that same frame.
    struct Case {
        const char* put;
        double updatesUntilEnded;
    };
    for (const Case c : {Case{"VwDrawPutQuestion", 8}, Case{"VwDrawPutQuestionSimple", 1}}) {
        SCOPED_TRACE(c.put);
        ScriptApiHarness world;
        // The fade-in is ended by hand because an opening window ignores input. The loop counts
        // the update calls after the cancel's own, which still returns 0, 0: seven closing frames
        // and the reporting call make 8. The bound of 30 lets a question that fails to end still
        // produce a report within the 40 frames allowed.
        const std::string lua = std::string("local q = ") + c.put + "(0, 400, 300, 0, 3, 'a', 'b', 'c')\n"
            "VwDrawQuestionFadeInEnd(q)\n"
            "Yield()\n"
            "local d0, v0 = VwDrawUpdateQuestion(q)\n"
            "local n, d, v = 0, 0, 0\n"
            "while d == 0 and n < 30 do Yield()  n = n + 1  d, v = VwDrawUpdateQuestion(q) end\n"
            "TestReport(d0, v0, n, d, v, VwDrawIsQustionEnd(q))";
        const std::vector<Expected> expected = {num(0), num(0), num(c.updatesUntilEnded), num(1), num(2), num(1)};
        expectOneReport(world, lua, expected, 40, [&](int frame) {
            if (frame == 1)
                world.pressKeyOf(kActionCancel);
        });
        EXPECT_EQ(world.playing(kSeCancel), 1);
    }
}

// The first update returns value 1 without the decision, and the next returns both. Two sounds
// play: select for the move to option 1, and cancel because option 1 is the last of two.
TEST(DrawQuestion, AClickOnAnOptionChoosesItAndReportsItTwice)
{
    ScriptApiHarness world;
    const std::string lua = "local q = VwDrawPutQuestionSimple(0, 400, 300, 0, 2, 'a', 'b')\n"
                            "Yield()\n"
                            "local d0, v0 = VwDrawUpdateQuestion(q)\n"
                            "Yield()\n"
                            "TestReport(d0, v0, VwDrawUpdateQuestion(q))";
    expectOneReport(world, lua, {num(0), num(1), num(1), num(1)}, 3, [&](int frame) {
        if (frame != 1)
            return;
        // Option 1 is the rightmost: its right edge is the window's x.
        CMessageWindowMgr& w = world.windows();
        // The click is aimed at the middle of the option, half its width left of the right edge
        // and half a line down, with sizes taken from the window so that no font measure is fixed
        // here.
        const i32 width = w.getQuestionLineWidth(0, 1);
        world.setMouse(w.getQuestionX(0) - width / 2, w.getQuestionY(0) + w.getQuestionLineHeight(0) / 2, true);
    });
    EXPECT_EQ(world.playing(kSeSelect), 1);
    EXPECT_EQ(world.playing(kSeCancel), 1);
}

// The pointer rests at (10, 10) from frame 0, so the right press in frame 2 comes without
// movement, and the two yields bring the first update into that frame. It returns 0, 0; the next
// returns the decision with the last option, 1.
TEST(DrawQuestion, ARightClickWithoutMovingCancels)
{
    ScriptApiHarness world;
    const std::string lua = "local q = VwDrawPutQuestionSimple(0, 400, 300, 0, 2, 'a', 'b')\n"
                            "Yield()  Yield()\n"
                            "local d0, v0 = VwDrawUpdateQuestion(q)\n"
                            "Yield()\n"
                            "TestReport(d0, v0, VwDrawUpdateQuestion(q))";
    expectOneReport(world, lua, {num(0), num(0), num(1), num(1)}, 4, [&](int frame) {
        world.setMouse(10, 10, false, frame == 2);
    });
}

// With a count of 0 the put returns -1 and makes no window, yet the animated form still drops the
// held left direction, which the script then reads as 0. The simple form leaves it at 1.
TEST(DrawQuestion, OnlyTheAnimatedPutClearsTheHatDirectionsEvenWithoutOptions)
{
    struct Case {
        const char* put;
        double stillHeld;
    };
    for (const Case c : {Case{"VwDrawPutQuestion", 0}, Case{"VwDrawPutQuestionSimple", 1}}) {
        SCOPED_TRACE(c.put);
        ScriptApiHarness world;
        const std::string lua = std::string("local q = ") + c.put + "(0, 400, 300, 0, 0, 'a')\n"
            "TestReport(q, VwPadIsPress(VW_INPUT_LEFT), VwDrawIsQuestionCursorMode(0))";
        expectOneReport(world, lua, {num(-1), num(c.stillHeld), num(0)}, 1,
                        [&](int) { world.holdPadBinding(kActionLeft); });
        EXPECT_TRUE(world.windows().questionWindows.empty());
    }
}

// The nil in second place ends the list, so 'no' is dropped although the count is 3. Adding true,
// or adding to number 4, changes nothing. In the second put the very first text is nil: unlike a
// count of 0, this still makes a window, with no lines.
TEST(DrawQuestion, OptionsEndAtTheFirstWithoutTextAndAnswersAreAdded)
{
    ScriptApiHarness world;
    world.run("local q = VwDrawPutQuestionSimple(0, 0, 0, 0, 3, 'yes', nil, 'no')\n"
              "VwDrawAddAnswer(q, 'maybe')  VwDrawAddAnswer(q, true)  VwDrawAddAnswer(4, 'x')\n"
              "VwDrawPutQuestion(0, 0, 0, 0, 2, nil, 'b')");
    ASSERT_EQ(world.windows().questionWindows.size(), 2u);
    const CQuestionWindow& q = world.windows().questionWindows[0];
    ASSERT_EQ(q.lines.size(), 2u);
    EXPECT_STREQ(q.lines[0].text, "yes");
    EXPECT_STREQ(q.lines[1].text, "maybe");
    EXPECT_EQ(world.windows().questionWindows[1].lines.size(), 0u);
}

// The animated window is still opening in frame 1, so the update must leave the press alone:
// nothing is decided or sounded, and VwPadIsDown still sees it afterwards.
TEST(DrawQuestion, NoInputIsReadWhileOpeningOrClosing)
{
    ScriptApiHarness world;
    const std::string lua = "local q = VwDrawPutQuestion(0, 400, 300, 0, 2, 'a', 'b')\n"
                            "Yield()\n"
                            "local d, v = VwDrawUpdateQuestion(q)\n"
                            "TestReport(d, v, VwDrawIsQuestionCursorMode(q), VwPadIsDown(VW_INPUT_OK))";
    expectOneReport(world, lua, {num(0), num(0), num(0), num(1)}, 2, [&](int frame) {
        if (frame == 1)
            world.holdPadBinding(kActionDecide);
    });
    EXPECT_EQ(world.windows().questionWindows[0].decided, 0);
    EXPECT_EQ(world.playing(kSeOkMain), 0);
}

// Once a is deleted, number 0 means b: with b's cursor at 1, number 0 returns 1 and number 1
// returns -1. Numbers without a question give -1 for the result and 0 for cursor mode and update.
TEST(DrawQuestion, NumbersMoveDownAfterADeleteAndInvalidNumbersGiveDefaults)
{
    ScriptApiHarness world;
    const std::string lua = "local a = VwDrawPutQuestionSimple(0, 0, 0, 0, 1, 'a')\n"
                            "local b = VwDrawPutQuestionSimple(0, 0, 0, 0, 2, 'b', 'c')\n"
                            "VwDrawSetQuestionCursor(b, 1)\n"
                            "VwDrawDeleteQuestion(a)\n"
                            "local ended = VwDrawIsQustionEnd(a)\n"
                            "Yield()\n"
                            "local now0 = VwDrawGetQuestionResult(0)\n"
                            "local now1 = VwDrawGetQuestionResult(1)\n"
                            "VwDrawDecideQuestion(0)\n"
                            "Yield()\n"
                            "local endedNow = VwDrawIsQustionEnd(0)\n"
                            "VwDrawDeleteAllQuestion()\n"
                            "TestReport(a, b, ended, now0, now1, endedNow, VwDrawGetQuestionResult(0),"
                            " VwDrawIsQuestionCursorMode(-1), VwDrawUpdateQuestion(9))";
    // The update call stands last in the script's report, so Lua keeps both its values and nine
    // arguments make ten values.
    expectOneReport(world, lua, {num(0), num(1), num(0), num(1), num(-1), num(1), num(-1), num(0), num(0), num(0)}, 3);
    EXPECT_TRUE(world.windows().questionWindows.empty());
}
