// The top page: sound, language, display, controls and, from the title
// menu, deleting the save data.
#include "flow/Options/COptionMenu.h"

#include "flow/Menu/CMenuMgr.h"
#include "flow/Menu/MenuSound.h"
#include "flow/Options/OptionMenuShared.h"
#include "framework/Data/Language.h"
#include "framework/Input/CMouseState.h"

using namespace optionmenu;

namespace {

// Row 1 holds both language names side by side, so it is worked with left, right and clicks on the
// names instead of opening a page.
constexpr i32 kLanguageItem = 1;
constexpr u8 kEnglish = 0;
constexpr u8 kJapanese = 1;

} // namespace

void COptionMenu::navigateTop(const Steps& s)
{
    // Row 4 can be reached just from the title; the limit serves both the stepping and the mouse
    // loop below.
    const i32 last = fromTitle ? 4 : 3;
    if (s.v != 0) {
        selectItem(stepList(cursor, s.v, last), 0.3f);
        return;
    }
    if (cursor == kLanguageItem && s.h != 0) {
        // Taken even when the language on that side is already set, so a held direction counts
        // once.
        lockRepeat();
        if (s.h < 0 && g_language == kEnglish)
            setLanguage(kJapanese);
        else if (s.h > 0 && g_language != kEnglish)
            setLanguage(kEnglish);
        return;
    }
    if (cursor == kLanguageItem && g_language != kEnglish && clicked(optionrect::kEnglish)) {
        setLanguage(kEnglish);
        return;
    }
    if (cursor == kLanguageItem && g_language == kEnglish && clicked(optionrect::kJapanese)) {
        setLanguage(kJapanese);
        return;
    }
    // A resting pointer must not select, or it would pull the cursor back after a key step.
    if (!getMouseState().moved)
        return;
    for (i32 row = 0; row <= last; ++row)
        if (pointing(optionrect::kTopRow0 + row)) {
            selectItem(row, 0.3f);
            return;
        }
}

// The new language is stored first, because what follows is laid out by it: the Back rectangle,
// for one, ends at 915 in English and 925 in Japanese.
void COptionMenu::setLanguage(u8 language)
{
    g_language = language;
    playMenuSe(menuse::kCursor);
    showTopFrame();
    moveCursorInstance(0.3f);
    buildHitRects();
}

void COptionMenu::updateTop()
{
    navigate();
    // navigate() has run, so the click is tested against the row the cursor holds now. The
    // language row is left out because its clicks belong to the two names.
    const bool onRow = cursor != kLanguageItem && clicked(optionrect::kTopRow0 + cursor);
    if (pressed(kActionDecide) || clicked(optionrect::kTopDecide) || onRow) {
        playMenuSe(menuse::kDecide);
        switch (cursor) {
        case 0: requestedPage = OPTION_PAGE_SOUND; break;
        case 2: requestedPage = OPTION_PAGE_DISPLAY; break;
        case 3: requestedPage = OPTION_PAGE_CONTROLS; break;
        case 4:
            if (g_menuMgr)
                g_menuMgr->result = 2;
            break;
        // Deciding on the language row ends here: the sound plays and no page is requested.
        default: break;
        }
        return;
    }
    if (pressed(kActionCancel) || rightPressed() || clicked(optionrect::kBack)) {
        playMenuSe(menuse::kCancel);
        if (g_menuMgr)
            g_menuMgr->result = 1;
    }
}

void COptionMenu::drawTop()
{
    drawGuideIcon(kActionDecide, isJapanese() ? 650.0f : 665.0f, 0.1f);
    drawGuideIcon(kActionCancel, 830.0f, 0.1f);
}
