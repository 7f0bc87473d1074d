/*
 * Checks the input script functions by setting keys, pad buttons, stick axes or the mouse for each
 * frame and reading the answers from one Lua report. Each case goes through one helper that builds
 * a fresh harness, so no held input carries over from the case before. Together the cases separate
 * the three sources of an action: the plain queries combine them, the "Just" queries look at the
 * bound pad button, and the reset takes away that button alone.
 */
#include "ScriptApiRows.h"

#include <gtest/gtest.h>

using namespace scriptapitest;

namespace {

// Runs `lua` over `frames` frames, `input` setting each frame's input
// first; the first report must hold `expected`.
void expectFrames(const char* what, const std::function<void(ScriptApiHarness&, int)>& input, const std::string& lua,
                  const std::vector<Expected>& expected, int frames = 1)
{
    SCOPED_TRACE(what);
    ScriptApiHarness world;
    // The input is applied before each frame's script step. A script that yields therefore sees
    // the next frame's input when it resumes, which is why such a case passes 2 frames.
    expectOneReport(world, lua, expected, frames, [&](int frame) { input(world, frame); });
}

} // namespace

TEST(PadFunctions, InputNumbersOutsideTheTableAndTheMissingArgument)
{
    // A missing argument reads as 0 and 0.9 is truncated to 0, and both reach the Decide action,
    // the one key held. Numbers 17 and -1 lie outside the table and answer 0 instead of reading
    // past it.
    expectFrames(
        "Decide key held down this frame", [](ScriptApiHarness& w, int) { w.pressKeyOf(kActionDecide); },
        "TestReport(VwPadIsDown(17), VwPadIsDown(-1), VwPadIsDown(), VwPadIsDown(VW_INPUT_OK), VwPadIsPress(0.9))",
        {num(0), num(0), num(1), num(1), num(1)});
}

TEST(PadFunctions, TheMouseStandsInForFourActionsAndNeverClearsAResult)
{
    // The left click stands in for the check and message actions but not for OK. The query without
    // the mouse and the "Just" query both ignore it.
    expectFrames(
        "a lone left click", [](ScriptApiHarness& w, int) { w.setMouse(100, 100, true); },
        "TestReport(VwPadIsDown(VW_INPUT_CHECK), VwPadIsDown(VW_INPUT_MESSAGE), VwPadIsDown(VW_INPUT_OK),"
        " VwPadIsDownNoMouse(VW_INPUT_CHECK), VwPadIsRepeat(VW_INPUT_CHECK), VwPadIsJustDown(VW_INPUT_CHECK),"
        " VwPadMouseIsLeftClick(), VwPadMouseIsLeftPress(), VwPadMouseIsRightClick())",
        {num(1), num(1), num(0), num(0), num(1), num(0), num(1), num(1), num(0)}); // a click comes held: 0x3
    // Frame 0 holds the left button, frame 1 adds a right click: w = 0x1A.
    expectFrames(
        "a right click while the left is held",
        [](ScriptApiHarness& w, int frame) { w.setMouse(100, 100, true, frame == 1); },
        "Yield()\nTestReport(VwPadIsDown(VW_INPUT_CANCEL), VwPadIsJustDown(VW_INPUT_CANCEL), VwPadIsPress(VW_INPUT_SKIP),"
        " VwPadIsJustPress(VW_INPUT_SKIP), VwPadIsDown(VW_INPUT_CHECK))",
        {num(1), num(0), num(1), num(0), num(0)}, 2);
    // The mouse can add a press but not take one away: a left click does not stand for cancel, yet
    // the pad's cancel still reads 1.
    expectFrames(
        "a pad press stays with a mouse word that does not match",
        [](ScriptApiHarness& w, int) {
            w.holdPadBinding(kActionCancel);
            w.setMouse(100, 100, true);
        },
        "TestReport(VwPadIsJustDown(VW_INPUT_CANCEL), VwPadIsDown(VW_INPUT_CANCEL))", {num(1), num(1)});
}

TEST(PadFunctions, ResetKeyConsumesOnlyTheBoundPadButton)
{
    // The reset returns no value, so the assigned variable is filled with nil, and the bound
    // button then reads 0 for the rest of the frame.
    expectFrames(
        "pad Decide", [](ScriptApiHarness& w, int) { w.holdPadBinding(kActionDecide); },
        "local before = VwPadIsDown(VW_INPUT_OK)  local r = VwPadResetKey(VW_INPUT_OK)\n"
        "TestReport(before, VwPadIsDown(VW_INPUT_OK), VwPadIsPress(VW_INPUT_OK), r)",
        {num(1), num(0), num(0), nil()});
    // The key reaches the action without the pad button, so the action stays down after the reset.
    expectFrames(
        "pad Decide with its key", [](ScriptApiHarness& w, int) {
            w.holdPadBinding(kActionDecide);
            w.pressKeyOf(kActionDecide);
        },
        "VwPadResetKey(VW_INPUT_OK)  TestReport(VwPadIsDown(VW_INPUT_OK))", {num(1)});
    // Up comes from two places here. The reset takes the bound button, so the "Just" query answers
    // 0, but the stick still holds the action pressed.
    expectFrames(
        "hat and stick up", [](ScriptApiHarness& w, int) {
            w.holdPadBinding(kActionUp);
            w.setPadAxis(1, -1000);
        },
        "VwPadResetKey(VW_INPUT_UP)  TestReport(VwPadIsPress(VW_INPUT_UP), VwPadIsJustPress(VW_INPUT_UP))",
        {num(1), num(0)});
    // The final call stands last in the argument list, where Lua passes on exactly as many values
    // as it returns. It returns none, so the report holds one value and not two.
    expectFrames(
        "numbers outside the table do nothing and push nothing", [](ScriptApiHarness& w, int) {
            w.holdPadBinding(kActionDecide);
        },
        "VwPadResetKey(17)  VwPadResetKey(-1)  TestReport(VwPadIsDown(VW_INPUT_OK), VwPadResetKey(VW_INPUT_CANCEL))",
        {num(1)});
}

TEST(PadFunctions, RightStickAndTheLightKeys)
{
    // The pad layer scales a full deflection (raw 1000) to 125 of 127.
    expectFrames(
        "stick right", [](ScriptApiHarness& w, int) { w.setPadAxis(3, 1000); },
        "TestReport(VwPadIsGetAnalogRightX(), VwPadIsGetAnalogRightY())", {num(double(125.0f / 127.0f)), num(0)});
    expectFrames(
        "stick fully up", [](ScriptApiHarness& w, int) { w.setPadAxis(4, -1000); },
        "TestReport(VwPadIsGetAnalogRightY())", {num(double(-125.0f / 127.0f))});
    // A key stands for a full deflection of exactly 1, without the scaling that a stick gets.
    expectFrames(
        "LightLeft key", [](ScriptApiHarness& w, int) { w.pressKeyOf(kActionLightLeft); },
        "TestReport(VwPadIsGetAnalogRightX())", {num(-1.0)});
    // Opposite keys cancel out to 0. The down key gives +1, matching the stick, where up is
    // negative.
    expectFrames(
        "LightLeft and LightRight keys", [](ScriptApiHarness& w, int) {
            w.pressKeyOf(kActionLightLeft);
            w.pressKeyOf(kActionLightRight);
            w.pressKeyOf(kActionLightDown);
        },
        "TestReport(VwPadIsGetAnalogRightX(), VwPadIsGetAnalogRightY())", {num(0), num(1.0)});
}

TEST(PadFunctions, CheckIconClicksWithBoundsIncluded)
{
    struct Case {
        i32 x, y;
        bool click;
        double hit;
    };
    // The icon spans x 840 to 900 and y 432 to 492. Both corners count as hits, one pixel outside
    // on either side in x misses, and a position inside without a click does not count.
    for (const Case c : {Case{840, 432, true, 1}, Case{900, 492, true, 1}, Case{901, 450, true, 0},
                         Case{850, 450, false, 0}, Case{839, 432, true, 0}}) {
        expectFrames(
            (std::to_string(c.x) + "," + std::to_string(c.y)).c_str(),
            [&](ScriptApiHarness& w, int) { w.setMouse(c.x, c.y, c.click); },
            "TestReport(VwPadMouseIsClickItemCheckIcon())", {num(c.hit)});
    }
}

TEST(PadFunctions, JustQueriesOfAnActionWithoutAPadButtonAnswerNothing)
{
    expectFrames(
        "Dash unbound, every button held",
        [](ScriptApiHarness& w, int) {
            // With this binding the action has no pad button. Six other buttons are held, so a
            // lookup that strayed onto one of them would show up as a 1.
            getInputConfig().padBinding[kActionDash] = 26;
            for (i32 a : {kActionDecide, kActionCancel, kActionMenu, kActionApply, kActionRevert, kActionPageLeft})
                w.holdPadBinding(a);
        },
        "TestReport(VwPadIsJustDown(VW_INPUT_DASH), VwPadIsJustPress(VW_INPUT_DASH), VwPadIsJustRepeat(VW_INPUT_DASH),"
        " VwPadIsDown(VW_INPUT_DASH))",
        {num(0), num(0), num(0), num(0)});
}

TEST(PadFunctions, MouseWordBits)
{
    expectFrames(
        "nothing pressed", [](ScriptApiHarness&, int) {},
        "TestReport(VwPadMouseIsLeftClick(), VwPadMouseIsRightPress(), VwPadMouseIsWheelClick(), VwPadMouseIsWheelUp(),"
        " VwPadMouseIsWheelDown())",
        {num(0), num(0), num(0), num(0), num(0)});
    // In the first frame a held right button reads as click and press at once, as the left one
    // does, and it leaves the left button's state alone.
    expectFrames(
        "right held", [](ScriptApiHarness& w, int) { w.setMouse(10, 10, false, true); },
        "TestReport(VwPadMouseIsRightClick(), VwPadMouseIsRightPress(), VwPadMouseIsLeftPress())",
        {num(1), num(1), num(0)});
}
