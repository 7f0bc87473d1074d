// Question windows for scripts: a row of options with a cursor, put up here,
// driven once a frame by VwDrawUpdateQuestion (which reads the input itself,
// moves the cursor, plays the menu sounds and reports the choice) and taken
// down again. The manager lays them out and runs their animations.
#include "script_api/DrawQuestionFunctions.h"

#include "Core/Input/PadState.h"
#include "framework/GameData/CGameData.h"
#include "framework/Input/CInputConfig.h"
#include "framework/Input/CMouseState.h"
#include "framework/Sound/CGameSoundMgr.h"
#include "framework/Text/CMessageWindowMgr.h"
#include "script_api/ScriptArgs.h"
#include "script_api/ScriptMessageWindows.h"

namespace {

constexpr i32 kSeOkMain = 11; // VW_SYSTEM_SE_OK_MAIN: the first option chosen
constexpr i32 kSeSelect = 12; // VW_SYSTEM_SE_SELECT: a cursor move
constexpr i32 kSeCancel = 13; // VW_SYSTEM_SE_CHANCEL: another option, or cancel
constexpr i32 kSeVolume = 255;
// While set, choosing the first option is silent.
constexpr i32 kSilentFirstChoiceFlag = 21;
// A direction still held when a question goes up must not move its cursor.
constexpr u32 kHatLeftRight = padbits::kHatLeft | padbits::kHatRight;
// How far outside an option a mouse click still hits it.
constexpr i64 kHitSlack = 5;

void playSe(i32 id)
{
    if (g_gameSoundMgr)
        g_gameSoundMgr->playSe(id, kSeVolume);
}

void playChoiceSe(i32 choice)
{
    if (choice != 0)
        playSe(kSeCancel);
    else if (!(g_gameData && g_gameData->flags->get(kSilentFirstChoiceFlag)))
        playSe(kSeOkMain);
}

int putQuestion(lua_State* L, bool animated)
{
    const i32 alignment = argInt(L, 1);
    const i32 x = argInt(L, 2);
    const i32 y = argInt(L, 3);
    const i32 depth = argInt(L, 4);
    const i32 count = argInt(L, 5);
    const std::vector<std::string> texts = count > 0 ? argTexts(L, 6, count) : std::vector<std::string>();
    lua_settop(L, 0);
    i32 question = -1;
    CMessageWindowMgr* mgr = scriptWindows();
    if (count > 0 && mgr) {
        const std::vector<const char*> lines = windowLines(texts);
        question = mgr->putQuestion(animated, alignment, lines.data(), f32(x), f32(y), f32(depth));
    }
    if (animated)
        g_padState.clearButtons(kHatLeftRight);
    pushNumber(L, question);
    return 1;
}

int pushResult(lua_State* L, bool decided, i64 value)
{
    pushFlag(L, decided);
    pushNumber(L, double(value));
    return 2;
}

i32 lastOption(const CQuestionWindow& q) { return i32(q.lines.size()) - 1; }

// The choice goes to the last option; the window's end reports it.
void cancel(CQuestionWindow& q)
{
    q.cursor = lastOption(q);
    q.decided = 1;
    playSe(kSeCancel);
}

// The option under the mouse, tried from the last (rightmost) to the first;
// -1 for none.
i32 optionUnderMouse(const CMessageWindowMgr& mgr, i32 question, i32 mx, i32 my, i32 last)
{
    const f32 h = f32(mgr.getQuestionLineHeight(question));
    const f32 qy = f32(mgr.getQuestionY(question));
    const i64 top = truncToI32(double(qy - h * 0.5f));
    const i64 bottom = truncToI32(double(qy + h + h * 0.5f));
    const i64 pitch = mgr.getQuestionLinePitch(question);
    i64 right = mgr.getQuestionX(question);
    for (i32 j = last; j >= 0; --j) {
        const i64 width = mgr.getQuestionLineWidth(question, j);
        if (right - width - kHitSlack <= mx && mx <= right + kHitSlack && top <= my && my <= bottom)
            return j;
        right -= width + pitch;
    }
    return -1;
}

int VwDrawPutQuestion(lua_State* L) noexcept { return putQuestion(L, true); }
int VwDrawPutQuestionSimple(lua_State* L) noexcept { return putQuestion(L, false); }

int VwDrawAddAnswer(lua_State* L) noexcept
{
    const i32 question = argInt(L, 1);
    const std::optional<std::string> text = argText(L, 2);
    lua_settop(L, 0);
    if (CQuestionWindow* q = scriptQuestion(question); q && text)
        q->addAnswer(text->c_str());
    return 0;
}

int VwDrawSetQuestionCursor(lua_State* L) noexcept
{
    const i32 question = argInt(L, 1);
    const i32 cursor = argInt(L, 2);
    lua_settop(L, 0);
    if (CQuestionWindow* q = scriptQuestion(question))
        q->cursor = cursor; // any value: the input steps wrap it back
    return 0;
}

int VwDrawDecideQuestion(lua_State* L) noexcept
{
    const i32 question = argInt(L, 1);
    lua_settop(L, 0);
    if (CQuestionWindow* q = scriptQuestion(question))
        q->decided = 1;
    return 0;
}

int VwDrawGetQuestionResult(lua_State* L) noexcept
{
    const i32 question = argInt(L, 1);
    lua_settop(L, 0);
    const CQuestionWindow* q = scriptQuestion(question);
    pushNumber(L, q ? q->cursor : -1);
    return 1;
}

int VwDrawIsQuestionCursorMode(lua_State* L) noexcept
{
    const i32 question = argInt(L, 1);
    lua_settop(L, 0);
    const CQuestionWindow* q = scriptQuestion(question);
    pushFlag(L, q && (q->state == kQuestionWaiting || q->state == kQuestionStatic));
    return 1;
}

int VwDrawIsQustionEnd(lua_State* L) noexcept
{
    const i32 question = argInt(L, 1);
    lua_settop(L, 0);
    const CQuestionWindow* q = scriptQuestion(question);
    pushFlag(L, q && q->state == kQuestionEnded);
    return 1;
}

int VwDrawDeleteQuestion(lua_State* L) noexcept
{
    const i32 question = argInt(L, 1);
    lua_settop(L, 0);
    if (CQuestionWindow* q = scriptQuestion(question)) {
        q->visible = 0;
        q->state = kQuestionRemoved; // the manager removes it at its next update
    }
    return 0;
}

int VwDrawDeleteAllQuestion(lua_State* L) noexcept
{
    lua_settop(L, 0);
    if (CMessageWindowMgr* mgr = scriptWindows())
        mgr->questionWindows.clear();
    return 0;
}

int VwDrawQuestionFadeInEnd(lua_State* L) noexcept
{
    const i32 question = argInt(L, 1);
    lua_settop(L, 0);
    if (CQuestionWindow* q = scriptQuestion(question); q && q->state == kQuestionOpening) {
        q->state = kQuestionWaiting;
        q->counter = 0;
    }
    return 0;
}

// One frame of input for a question: results (decided, value). A choice by
// Decide is reported at once as (1, c); a cancel or a mouse click as (0, ...)
// now and as (1, cursor) by every call once the window has ended.
int VwDrawUpdateQuestion(lua_State* L) noexcept
{
    const i32 question = argInt(L, 1);
    lua_settop(L, 0);
    CMessageWindowMgr* mgr = scriptWindows();
    CQuestionWindow* q = scriptQuestion(question);
    if (!q)
        return pushResult(L, false, 0);
    if (q->state != kQuestionWaiting && q->state != kQuestionStatic) {
        if (q->state == kQuestionEnded)
            return pushResult(L, true, q->cursor);
        return pushResult(L, false, 0);
    }

    const CInputConfig& input = getInputConfig();
    const i32 last = lastOption(*q);
    if (input.isActionDown(kActionDecide)) {
        q->decided = 1;
        const i32 choice = q->cursor;
        g_padState.clearButtons(input.actionMask(kActionDecide));
        playChoiceSe(choice);
        return pushResult(L, true, choice);
    }
    if (input.isActionDown(kActionCancel)) {
        cancel(*q);
        return pushResult(L, false, 0);
    }
    // Landing on an end of the row stops a held direction from repeating.
    if (input.isActionDown(kActionLeft)) {
        const i64 cursor = i64(q->cursor) - 1;
        q->cursor = cursor < 0 ? last : i32(cursor);
        if (q->cursor == 0)
            g_padState.repeatLocked = 1;
        playSe(kSeSelect);
        return pushResult(L, false, 0);
    }
    if (input.isActionDown(kActionRight)) {
        const i64 cursor = i64(q->cursor) + 1;
        q->cursor = cursor > last ? 0 : i32(cursor);
        if (q->cursor == last)
            g_padState.repeatLocked = 1;
        playSe(kSeSelect);
        return pushResult(L, false, 0);
    }

    const CMouseState& mouse = getMouseState();
    const bool clicked = (mouse.events & mouseevent::kPrimaryPressed) != 0;
    if (!clicked && !mouse.moved) {
        if (mouse.events & mouseevent::kSecondaryPressed)
            cancel(*q);
        return pushResult(L, false, 0);
    }
    const i32 hit = optionUnderMouse(*mgr, question, mouse.getX(), mouse.getY(), last);
    if (hit < 0)
        return pushResult(L, false, 0);
    if (hit != q->cursor)
        playSe(kSeSelect);
    q->cursor = hit;
    if (!clicked)
        return pushResult(L, false, 0);
    q->decided = 1;
    playChoiceSe(q->cursor);
    return pushResult(L, false, q->cursor);
}

constexpr ScriptFunctionEntry kDrawQuestionFunctions[] = {
    {"VwDrawPutQuestion", &VwDrawPutQuestion},
    {"VwDrawPutQuestionSimple", &VwDrawPutQuestionSimple},
    {"VwDrawAddAnswer", &VwDrawAddAnswer},
    {"VwDrawSetQuestionCursor", &VwDrawSetQuestionCursor},
    {"VwDrawDecideQuestion", &VwDrawDecideQuestion},
    {"VwDrawGetQuestionResult", &VwDrawGetQuestionResult},
    {"VwDrawIsQuestionCursorMode", &VwDrawIsQuestionCursorMode},
    {"VwDrawIsQustionEnd", &VwDrawIsQustionEnd},
    {"VwDrawDeleteQuestion", &VwDrawDeleteQuestion},
    {"VwDrawDeleteAllQuestion", &VwDrawDeleteAllQuestion},
    {"VwDrawQuestionFadeInEnd", &VwDrawQuestionFadeInEnd},
    {"VwDrawUpdateQuestion", &VwDrawUpdateQuestion},
};

} // namespace

ScriptFunctionTable drawQuestionFunctions() { return kDrawQuestionFunctions; }
