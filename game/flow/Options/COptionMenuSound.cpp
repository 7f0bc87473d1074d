// The sound page: the music and effect levels (0-5), heard at once.
#include "flow/Options/COptionMenu.h"

#include "flow/Menu/MenuAnim.h"
#include "flow/Menu/MenuSound.h"
#include "flow/Options/OptionMenuShared.h"
#include "framework/Input/CMouseState.h"
#include "framework/Sound/CGameSoundMgr.h"

#include <algorithm>

using namespace menuanim;
using namespace optionmenu;

namespace {

constexpr i32 kPanel = 0;
constexpr i32 kMusic = 1;
constexpr i32 kEffects = 2;
constexpr i32 kRowMark = 3;
constexpr i32 kMaxLevel = 5;
constexpr i32 kFadeEnd = 16;
constexpr i32 kEffectSample = 335;
constexpr i32 kCloseSound = 23;

void applyLevels(i32 bgm, i32 se)
{
    if (!g_gameSoundMgr)
        return;
    g_gameSoundMgr->setBgmLevel(static_cast<u8>(bgm));
    g_gameSoundMgr->setSeLevel(static_cast<u8>(se));
}

f32 clamp01(f32 v) { return std::clamp(v, 0.0f, 1.0f); }

// Opaque white with the alpha a x 255, truncated.
u32 withAlpha(f32 a) { return static_cast<u32>(clamp01(a) * 255.0f) << 24 | 0x00FFFFFFu; }

} // namespace

void COptionMenu::setupSound()
{
    showTopFrame();
    const bool japanese = isJapanese();
    show(soundAnims[kPanel], japanese ? 1010 : 1013, kCentreX, kCentreY, 0.2f);
    show(soundAnims[kMusic], 1030 + bgmLevel, kCentreX, kCentreY, 0.1f);
    show(soundAnims[kEffects], 1040 + seLevel, kCentreX, kCentreY, 0.1f);
    show(soundAnims[kRowMark], 1020, kCentreX, kCentreY, 0.0f);
}

void COptionMenu::updateSound()
{
    // The closing animation plays to its end, then back to the top page.
    // The page remembers that it started the closing: without the file there
    // is no animation to ask, and the closing is over at once.
    const i32 panel = animationNumber(soundAnims[kPanel]);
    if (m_soundClosing || panel == 1012 || panel == 1015) {
        if (animationEnded(soundAnims[kPanel]))
            requestedPage = OPTION_PAGE_TOP;
        return;
    }
    // No input for a few frames after the page opened.
    if (holdOff > 0)
        --holdOff;
    const CMouseState& mouse = getMouseState();
    // The row.
    const i32 row = cursor;
    if (holdOff <= 0) {
        if (repeating(kActionUp)) {
            if (cursor == 1)
                lockRepeat();
            cursor = cursor == 1 ? 0 : 1;
        } else if (repeating(kActionDown)) {
            if (cursor == 0)
                lockRepeat();
            cursor = cursor == 0 ? 1 : 0;
        } else if (mouse.moved) {
            if (pointing(optionrect::kMusicRow))
                cursor = 0;
            else if (pointing(optionrect::kEffectRow))
                cursor = 1;
        }
    }
    // The level of the row.
    const i32 oldBgm = bgmLevel, oldSe = seLevel;
    if (cursor == row && holdOff <= 0) {
        i32& level = cursor == 0 ? bgmLevel : seLevel;
        if (repeating(kActionLeft) || (mouse.events & mouseevent::kWheelUp)) {
            level = std::max(level - 1, 0);
            if (level == 0)
                lockRepeat();
        } else if (repeating(kActionRight) || (mouse.events & mouseevent::kWheelDown)) {
            level = std::min(level + 1, kMaxLevel);
            if (level == kMaxLevel)
                lockRepeat();
        }
        if (bgmLevel == oldBgm && seLevel == oldSe && (leftPressed() || (leftHeld() && mouse.moved))) {
            bool found = false;
            for (i32 i = 0; i <= kMaxLevel && !found; ++i)
                if (pointing(optionrect::kMusicBox0 + i)) {
                    cursor = 0;
                    bgmLevel = i;
                    found = true;
                }
            for (i32 i = 0; i <= kMaxLevel && !found; ++i)
                if (pointing(optionrect::kEffectBox0 + i)) {
                    cursor = 1;
                    seLevel = i;
                    found = true;
                }
        }
    }
    // The cursor sound is heard at the new music level.
    if (bgmLevel != oldBgm) {
        applyLevels(bgmLevel, bgmLevel);
        playMenuSe(menuse::kCursor);
        applyLevels(bgmLevel, seLevel);
        holdOff = 6;
    }
    // A new effects level is applied and heard.
    if (seLevel != oldSe) {
        applyLevels(bgmLevel, seLevel);
        playMenuSe(kEffectSample);
        holdOff = 6;
    }
    // A new row ends the fade-in.
    if (cursor != row) {
        if (inputDelay < kFadeEnd)
            inputDelay = kFadeEnd - 1;
        setAnimation(soundAnims[kRowMark], 1020 + cursor);
        holdOff = 4;
        playMenuSe(menuse::kCursor);
    }
    fadeInSound();
    // The music level's gauge follows its level.
    if (bgmLevel != oldBgm)
        setAnimation(soundAnims[kMusic], 1030 + bgmLevel);
    if (seLevel != oldSe)
        setAnimation(soundAnims[kEffects], 1040 + seLevel);
    // Cancel, right-click or the back button close the page.
    if (repeating(kActionCancel) || rightPressed() || clicked(optionrect::kSoundBack)) {
        playMenuSe(kCloseSound);
        setAnimation(soundAnims[kPanel], isJapanese() ? 1012 : 1015);
        setShown(soundAnims[kMusic], false);
        setShown(soundAnims[kEffects], false);
        setShown(soundAnims[kRowMark], false);
        m_soundClosing = true;
    }
}

// The music level slides 17 units down into place over four frames, the
// effect level 15 units a little later, the row mark last.
void COptionMenu::fadeInSound()
{
    const i32 n = inputDelay;
    if (n >= kFadeEnd)
        return;
    inputDelay = n + 1;
    const f32 a = std::min((static_cast<f32>(n) - 3.0f) * 0.25f, 1.0f);
    setColour(soundAnims[kMusic], withAlpha(a));
    place(soundAnims[kMusic], kCentreX, kCentreY - (1.0f - a) * 17.0f, 0.1f);
    const f32 b = clamp01((static_cast<f32>(n) + 1.0f - 5.5f) * 0.25f);
    setColour(soundAnims[kEffects], withAlpha(b));
    place(soundAnims[kEffects], kCentreX, kCentreY - (1.0f - b) * 15.0f, 0.1f);
    const f32 c = clamp01((static_cast<f32>(n) + 1.0f - 7.5f) * 0.25f);
    setColour(soundAnims[kRowMark], withAlpha(c));
}

void COptionMenu::drawSound()
{
    drawActionIconAt(kActionCancel, 780.0f, 487.0f, 0.1f);
}
