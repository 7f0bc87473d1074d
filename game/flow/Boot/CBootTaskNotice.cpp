// The first-run notice: pages of object "6061" that time out on their own
// or go on with Decide or a click, and two two-choice prompts.
#include "flow/Boot/CBootTask.h"

#include "Core/Timer/VirtualVBlank.h"
#include "Pixie/PixieInstance.h"
#include "Pixie/PixieMgr.h"
#include "Pixie/PixieNameKey.h"
#include "Pixie/PixieSystem.h"
#include "flow/Menu/MenuSound.h"
#include "framework/Data/Language.h"
#include "framework/Input/CInputConfig.h"
#include "framework/Input/CMouseState.h"
#include "framework/Input/InputActions.h"
#include "framework/ResourceFiles/CCharaAnimFile.h"

namespace {

bool decidePressed() { return getInputConfig().isActionDown(kActionDecide); }
bool leftClicked() { return (getMouseState().events & mouseevent::kPrimaryPressed) != 0; }

} // namespace

void CBootTask::initPromptRects()
{
    // The first two areas belong to the first prompt and the last two to the second. Within each
    // pair the left area is choice 0 and the right one choice 1.
    promptRects[0] = {335, 282, 435, 322};
    promptRects[1] = {525, 282, 660, 322};
    promptRects[2] = {335, 347, 430, 387};
    promptRects[3] = {525, 347, 655, 387};
}

// Converts to frames at the rate in force now: at 60, seconds(20) is 1200. A later change of rate
// does not adjust a timer already running.
i32 CBootTask::seconds(i32 count) const { return count * i32(g_frameRate.load()); }

// A timer already at zero ends the wait without any input, which takeChoice() uses to pass
// straight through state 1.
bool CBootTask::noticeWait() const { return noticeTimer <= 0 || decidePressed() || leftClicked(); }

void CBootTask::showNoticePage(i32 japanese, i32 english)
{
    // Without an instance the page change is skipped, but the timers and prompts go on, so a
    // missing animation cannot stop the boot.
    if (PixieInstance* a = noticeAnim.get()) {
        a->setAnimation(u16(g_language == 0 ? english : japanese), false);
        a->control |= 1;
    }
}

void CBootTask::fadeNotice()
{
    // Alpha is the share of the fade still left: 30 of 60 frames gives 127. A length of zero gives
    // 0 instead of dividing by it.
    noticeAlpha = noticeFadeLength > 0 ? i32(f32(noticeFadeFrames) / f32(noticeFadeLength) * 255.0f) : 0;
    if (PixieInstance* a = noticeAnim.get())
        a->colour = u32(noticeAlpha) << 24 | 0x00FFFFFFu;
}

void CBootTask::takeChoice(bool first, i32 choice)
{
    if (first && choice == 0) {
        showNoticePage(40, 43);
        noticeTimer = seconds(10);
        noticeState = 5;
    } else if (first) {
        // Back to the second page: state 1's wait is over at once.
        noticeTimer = 0;
        noticeState = 1;
    } else if (choice == 0) {
        // The fade takes one second but the wait eleven, so about ten seconds pass with the notice
        // invisible unless Decide or a click ends them.
        noticeFadeLength = noticeFadeFrames = seconds(1);
        noticeTimer = seconds(11);
        noticeState = 7;
    } else {
        // This answer shows one more page first; state 8 then starts a one-second fade for state
        // 9.
        showNoticePage(50, 51);
        noticeTimer = seconds(20);
        noticeState = 8;
    }
}

void CBootTask::runPrompt(bool first)
{
    // The pages are laid out as base plus choice, with the English ones 3 higher. For the first
    // prompt that is 31 and 32 or 34 and 35, for the second 41 and 42 or 44 and 45.
    const i32 base = first ? 31 : 41;
    const PromptRect* rects = &promptRects[first ? 0 : 2];
    auto select = [&](i32 choice) {
        playMenuSe(menuse::kCursor);
        noticeCursor = choice;
        showNoticePage(base + choice, base + 3 + choice);
    };
    auto inRect = [&](i32 choice) {
        const PromptRect& r = rects[choice];
        return getMouseState().isInRectXY(r.left, r.top, r.right, r.bottom);
    };
    const CInputConfig& input = getInputConfig();
    // The chain takes one action per frame, and Decide wins over a cursor move made in the same
    // frame.
    if (decidePressed()) {
        playMenuSe(menuse::kDecide);
        takeChoice(first, noticeCursor);
    } else if (noticeCursor == 0 && input.isActionDown(kActionRight)) {
        select(1);
    } else if (noticeCursor == 1 && input.isActionDown(kActionLeft)) {
        select(0);
    } else if (leftClicked()) {
        // A click confirms only the choice already highlighted. Clicking the other one does
        // nothing, as the pointer must first select it by moving over it.
        if (inRect(noticeCursor)) {
            playMenuSe(menuse::kDecide);
            takeChoice(first, noticeCursor);
        }
    } else if (getMouseState().moved && inRect(1 - noticeCursor)) {
        select(1 - noticeCursor);
    }
}

bool CBootTask::runFirstRunNotice()
{
    switch (noticeState) {
    case 0:
        noticeAnim.reset();
        if (g_pixieMgr && noticeAnimFile && noticeAnimFile->loaded)
            g_pixieMgr->createInstance(&noticeAnim, noticeAnimFile->id, makeNameKey("6061"));
        if (PixieInstance* a = noticeAnim.get()) {
            a->ownerDriven = 0;
            a->scaleX = a->scaleY = 1.0f;
            // The centre of the 960 by 544 screen.
            a->x = 480.0f;
            a->y = 272.0f;
            a->depth = 0.0f;
            a->drawContext = drawContext;
        }
        showNoticePage(10, 11);
        noticeFadeFrames = 0;
        noticeTimer = seconds(20);
        noticeState = 1;
        break;
    case 1:
        if (noticeWait()) {
            showNoticePage(20, 21);
            noticeTimer = seconds(20);
            noticeState = 2;
        }
        break;
    case 2:
        if (noticeWait()) {
            showNoticePage(30, 33);
            noticeTimer = seconds(10);
            noticeState = 3;
        }
        break;
    case 3:
        if (noticeWait()) {
            showNoticePage(31, 34);
            // The cursor must agree with the page just shown, which highlights choice 0.
            noticeCursor = 0;
            noticeState = 4;
        }
        break;
    case 4: runPrompt(true); break;
    case 5:
        if (noticeWait()) {
            showNoticePage(41, 44);
            noticeCursor = 0;
            noticeState = 6;
        }
        break;
    case 6: runPrompt(false); break;
    case 7:
    case 9:
        // Both states fade the same way and differ only in their timer. In state 9 timer and fade
        // run out together, so the alpha is set to 0 in the same call that ends the wait.
        fadeNotice();
        if (noticeWait())
            noticeState = 10;
        break;
    case 8:
        if (noticeWait()) {
            noticeFadeLength = noticeFadeFrames = seconds(1);
            noticeTimer = seconds(1);
            noticeState = 9;
        }
        break;
    default:
        // State 10 ends the notice. It returns before the counters below and leaves noticeState
        // unchanged.
        if (PixieInstance* a = noticeAnim.get())
            a->enabled = 0;
        noticeAnim.reset();
        return true;
    }
    // Counted after the switch, so a timer set in this call already loses its first frame here.
    if (noticeTimer > 0)
        --noticeTimer;
    if (noticeFadeFrames > 0)
        --noticeFadeFrames;
    return false;
}
