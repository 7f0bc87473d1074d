// The options sound page: levels by keys, wheel and mouse, heard at once and
// kept in the settings; the fade-in; the closing back to the top page.
#include "flow/support/OptionTestWorld.h"

#include <cmath>

namespace {

using namespace menutest;

// Opens the sound page at chosen levels. The page starts with a fade and a hold-off, so a test
// that sends input waits for the hold-off or clears it.
class OptionSound : public OptionWorld {
protected:
    COptionMenu& openSound(u8 bgm, u8 se)
    {
        // The settings are written before opening because the page takes its starting levels from
        // them. Only one frame runs, which leaves the fade still under way.
        getSettingsData().BgmVolume = bgm;
        getSettingsData().SeVolume = se;
        COptionMenu& m = open(false);
        m.requestedPage = OPTION_PAGE_SOUND;
        frame();
        takeSounds();
        return m;
    }
    // Frames until the hold-off after a change is over.
    void waitHoldOff(COptionMenu& m)
    {
        // The limit of 8 is above the longest hold-off seen here, 6 frames, and keeps a counter
        // that never falls from hanging the test.
        for (int i = 0; i < 8 && m.holdOff > 0; ++i)
            frame();
    }
    // The level a menu sound plays at under effect level `step`.
    u8 levelAt(u8 step)
    {
        // Plays the cursor sound under the given step, reads its level back and restores the old
        // step. The list of sounds must be empty beforehand, since at(0) would otherwise return an
        // earlier sound.
        const u8 kept = g_gameSoundMgr->getSeLevel();
        g_gameSoundMgr->setSeLevel(step);
        g_gameSoundMgr->playSe(12, 255);
        const u8 level = takeSoundsWithLevels().at(0).level;
        g_gameSoundMgr->setSeLevel(kept);
        return level;
    }
};

// The alpha is the top byte of the 32-bit colour.
u8 alphaOf(const RefPtr<PixieInstance>& a) { return u8(a->colour >> 24); }

} // namespace

TEST_F(OptionSound, KeysAndTheWheelChangeTheLevelOfTheRow)
{
    // Row 0 is the music with sound 12, row 1 the effects with sound 335. The wheel runs down to
    // raise and up to lower. The repeat locks when a key reaches level 5 or presses on at 0, and
    // in the latter case nothing is played.
    struct Case {
        const char* what;
        u8 bgm, se;
        i32 row;
        std::function<void()> input;
        u8 bgmAfter, seAfter;
        std::vector<i32> sounds;
        bool locked;
    } cases[] = {
        {"Right raises the music", 3, 3, 0, [] { repeat(kActionRight); }, 4, 3, {12}, false},
        {"to the top locks", 4, 3, 0, [] { repeat(kActionRight); }, 5, 3, {12}, true},
        {"Left lowers the effects", 3, 3, 1, [] { repeat(kActionLeft); }, 3, 2, {335}, false},
        {"Left at 0 stays silent and locks", 0, 3, 0, [] { repeat(kActionLeft); }, 0, 3, {}, true},
        {"the wheel down raises", 3, 1, 1, [] { mouseEvent(mouseevent::kWheelDown); }, 3, 2, {335}, false},
        {"the wheel up lowers", 2, 1, 0, [] { mouseEvent(mouseevent::kWheelUp); }, 1, 1, {12}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        COptionMenu& m = openSound(c.bgm, c.se);
        // The hold-off left by opening has to run out first, or it could swallow the input under
        // test.
        waitHoldOff(m);
        m.cursor = c.row;
        c.input();
        g_padState.repeatLocked = 0;
        g_menuMgr->update();
        EXPECT_EQ(g_padState.repeatLocked != 0, c.locked);
        clearFrameInput();
        EXPECT_EQ(m.bgmLevel, c.bgmAfter);
        EXPECT_EQ(m.seLevel, c.seAfter);
        EXPECT_EQ(getSettingsData().BgmVolume, c.bgmAfter) << "the settings hold the live levels";
        EXPECT_EQ(getSettingsData().SeVolume, c.seAfter);
        // The level picks the animation: music at 4 shows 1034, effects at 2 show 1042.
        EXPECT_EQ(m.soundAnims[1]->animationId, u32(1030 + c.bgmAfter));
        EXPECT_EQ(m.soundAnims[2]->animationId, u32(1040 + c.seAfter));
        EXPECT_EQ(takeSounds(), c.sounds);
        // Only a real change starts the six-frame hold-off, so the silent case leaves it
        // unchecked.
        if (!c.sounds.empty())
            EXPECT_EQ(m.holdOff, 6);
    }
}

TEST_F(OptionSound, TheCursorSoundOfAMusicChangeIsHeardAtTheNewMusicLevel)
{
    COptionMenu& m = openSound(2, 1);
    waitHoldOff(m);
    // The levels for steps 3 and 1 must differ, or the test could not tell the new music level
    // from the effect level.
    const u8 expected = levelAt(3);
    ASSERT_NE(expected, levelAt(1));
    repeat(kActionRight);
    frame();
    ASSERT_EQ(m.bgmLevel, 3);
    const auto played = takeSoundsWithLevels();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].id, 12);
    EXPECT_EQ(played[0].level, expected);
    EXPECT_EQ(g_gameSoundMgr->getSeLevel(), 1) << "the effect level is its own again";
}

TEST_F(OptionSound, TheMouseSetsALevelByItsBoxAndDragsBoxByBox)
{
    COptionMenu& m = openSound(3, 3);
    waitHoldOff(m);
    click(385, 247); // music box 0
    frame();
    EXPECT_EQ(m.bgmLevel, 0);
    EXPECT_EQ(takeSounds(), std::vector<i32>{12});
    // A drag obeys the hold-off as well, so each move onto a new box waits for it.
    waitHoldOff(m);
    // Held and moved onto the effect row's box 4: the row follows the box.
    pointAt(710, 420);
    mouseEvent(mouseevent::kPrimaryHeld);
    frame();
    EXPECT_EQ(m.cursor, 1);
    EXPECT_EQ(m.seLevel, 4);
    waitHoldOff(m);
    // From x 710 to 790 the pointer goes from box 4 to box 5 in the same row, and the level
    // follows with the button still held.
    pointAt(790, 420);
    mouseEvent(mouseevent::kPrimaryHeld);
    frame();
    EXPECT_EQ(m.seLevel, 5);
    // Without the button a moved pointer only picks the row.
    waitHoldOff(m);
    pointAt(200, 200);
    frame();
    EXPECT_EQ(m.cursor, 0);
    EXPECT_EQ(m.bgmLevel, 0);
}

TEST_F(OptionSound, TheLevelsFadeInAndARowChangeCompletesTheFade)
{
    getSettingsData().BgmVolume = getSettingsData().SeVolume = 3;
    COptionMenu& m = open(false);
    m.requestedPage = OPTION_PAGE_SOUND;
    // The page's counter starts at 4. In the first frame a is 0.25, so the music level has alpha
    // 63 and y 259.25, while b and c are still 0. The three are complete from n = 7, 9 and 11, one
    // after the other.
    for (i32 n = 4; n < 16; ++n) {
        SCOPED_TRACE(n);
        frame();
        const f32 a = std::min((f32(n) - 3.0f) * 0.25f, 1.0f);
        const f32 b = std::clamp((f32(n) + 1.0f - 5.5f) * 0.25f, 0.0f, 1.0f);
        const f32 c = std::clamp((f32(n) + 1.0f - 7.5f) * 0.25f, 0.0f, 1.0f);
        EXPECT_EQ(alphaOf(m.soundAnims[1]), u8(a * 255.0f));
        EXPECT_FLOAT_EQ(m.soundAnims[1]->y, 272.0f - (1.0f - a) * 17.0f);
        EXPECT_EQ(alphaOf(m.soundAnims[2]), u8(b * 255.0f));
        EXPECT_FLOAT_EQ(m.soundAnims[2]->y, 272.0f - (1.0f - b) * 15.0f);
        EXPECT_EQ(alphaOf(m.soundAnims[3]), u8(c * 255.0f));
    }
    EXPECT_EQ(m.inputDelay, 16);

    // Leaving and entering again restarts the fade. After two frames the third instance is not yet
    // opaque, which the ASSERT makes sure of before the row change.
    m.requestedPage = OPTION_PAGE_TOP;
    frame();
    m.requestedPage = OPTION_PAGE_SOUND;
    frame();
    frame();
    takeSounds();
    ASSERT_LT(alphaOf(m.soundAnims[3]), 255);
    // Clears the hold-off directly, because waiting for it would let the fade advance by itself.
    m.holdOff = 0;
    repeat(kActionDown);
    frame();
    EXPECT_EQ(m.cursor, 1);
    EXPECT_EQ(m.soundAnims[3]->animationId, 1021u);
    EXPECT_EQ(takeSounds(), std::vector<i32>{12});
    // A row change holds input for 4 frames, a level change for 6.
    EXPECT_EQ(m.holdOff, 4);
    for (i32 i = 1; i <= 3; ++i)
        EXPECT_EQ(alphaOf(m.soundAnims[i]), 255) << i;
}

TEST_F(OptionSound, CancelPlaysTheClosingAnimationThenReturnsToTheTop)
{
    COptionMenu& m = openSound(3, 3);
    EXPECT_EQ(m.soundAnims[0]->animationId, 1013u);
    repeat(kActionCancel);
    frame();
    EXPECT_EQ(takeSounds(), std::vector<i32>{23});
    EXPECT_EQ(m.soundAnims[0]->animationId, 1015u);
    for (i32 i = 1; i <= 3; ++i)
        EXPECT_EQ(m.soundAnims[i]->enabled, 0);
    // The frame that took Cancel has started the closing. The page must stay for all but the last
    // of its frames, and the loop after this one allows a few more for the change to the top page.
    for (u32 i = 0; i < kClosingFrames - 1; ++i) {
        frame();
        EXPECT_EQ(m.page, OPTION_PAGE_SOUND);
    }
    for (int i = 0; i < 4 && m.page != OPTION_PAGE_TOP; ++i)
        frame();
    EXPECT_EQ(m.page, OPTION_PAGE_TOP);
    EXPECT_EQ(m.cursor, 0);
    EXPECT_EQ(m.soundAnims[0]->enabled, 0);
}
