// The diary: pages unlocked by progress flags, a script's single page, the
// turns switching the page part-way, the arrows and the close sounds.
#include "flow/support/MenuGameWorld.h"

#include "Pixie/PixieInstance.h"
#include "flow/Diary/CDiaryMenu.h"
#include "flow/Menu/MenuAnim.h"
#include "framework/Data/Language.h"
#include "framework/GameData/CGameData.h"
#include "framework/GameData/SaveBlocks.h"

namespace {

using namespace menutest;

// Each test drives one diary screen by hand: loadDiary() supplies the animations, open() replaces
// whatever screen is up, toReading() waits out the opening, and step() advances one frame. `diary`
// is a typed view of the same object as the base's `screen`, so a pointer kept from before open()
// must not be used afterwards.
class Diary : public MenuGameWorld {
protected:
    void open(i32 page)
    {
        endScreen();
        screen = diary = new CDiaryMenu(page);
    }
    // Pages 1-9 with 12-frame turns and 3-frame openings, played once.
    void loadDiary()
    {
        std::vector<TestAnimation> animations = {{100}, {110}, {120}, {130}, {200}, {300}, {1013, 3, true}};
        // Page p owns a block of ten numbers from 1000 + 10 * p. Page 3 gets 1030, seen while it
        // opens, and 1031, seen while it is read.
        for (u16 p = 1; p <= 9; ++p) {
            animations.push_back({u16(1000 + 10 * p), 12, true});
            animations.push_back({u16(1001 + 10 * p), 4});
            animations.push_back({u16(1002 + 10 * p), 12, true});
        }
        loadAnimationFile(6020, menuAnimationFile("6020", animations));
    }
    // One frame of the diary and its animations.
    void step(i32 action = -1)
    {
        // The diary updates before its animations advance, so it acts on the frame that was on
        // show. Swapping the two would move the page switch off frame 10.
        frame(action);
        animationFrame();
    }
    // Frames until the diary reads.
    void toReading()
    {
        // The bound makes a diary that never reaches reading fail the assertion instead of
        // hanging.
        for (int i = 0; i < 40 && diary->state != CDiaryMenu::kReading; ++i)
            step();
        ASSERT_EQ(diary->state, CDiaryMenu::kReading);
    }
    i32 arrows() const { return menuanim::animationNumber(diary->anims[0]); }
    CDiaryMenu* diary = nullptr;
};

} // namespace

TEST_F(Diary, TheHighestFlagSetUnlocksItsPage)
{
    // The highest flag decides, not how many are set: 18700 alone unlocks page 9. Group 1 gives
    // page 1 with or without flags, while group 2 without flags gives -1.
    struct Case {
        std::vector<i32> flags;
        i32 group;
        i32 highest;
    } cases[] = {
        {{}, 2, -1}, {{10500}, 2, 1}, {{10500, 13500}, 2, 4}, {{18700}, 2, 9}, {{}, 1, 1}, {{18700}, 1, 1},
    };
    for (const Case& c : cases) {
        // Flags would otherwise carry over from one row to the next.
        delete g_gameData;
        g_gameData = new CGameData();
        for (i32 f : c.flags)
            g_gameData->flags->set(f, 1);
        EXPECT_EQ(CDiaryMenu::unlockedPage(c.group), c.highest) << c.flags.size() << " flags, group " << c.group;
    }
}

TEST_F(Diary, AScriptsPageHasNoArrowsAndDoesNotPage)
{
    loadDiary();
    // Every page is unlocked, so the refused turns below come from the script's page and not from
    // missing progress.
    g_gameData->flags->set(18700, 1);
    open(3);
    EXPECT_EQ(takeSounds(), (std::vector<i32>{26}));
    EXPECT_EQ(menuanim::animationNumber(diary->anims[1]), 1030);
    toReading();
    EXPECT_EQ(arrows(), 130);
    EXPECT_EQ(menuanim::animationNumber(diary->anims[1]), 1031);
    repeat(kActionPageRight);
    step();
    step(kActionPageLeft);
    EXPECT_EQ(diary->pendingState, 0);
    EXPECT_EQ(diary->page, 3);
    step(kActionCancel);
    // Nothing but the close sound is in the list, so the refused page presses were silent. A
    // script's page closes with 59, browsing with 66.
    EXPECT_EQ(takeSounds(), (std::vector<i32>{59}));
    for (int i = 0; i < 10 && g_menuMgr->result == 0; ++i)
        step();
    EXPECT_EQ(g_menuMgr->result, 1);
}

TEST_F(Diary, BrowsingWithoutUnlockedPagesStillOpensPageOne)
{
    loadDiary();
    open(-1);
    // The page shown and the highest unlocked page are separate values: page 1 opens although
    // highestPage stays -1.
    EXPECT_EQ(diary->highestPage, -1);
    EXPECT_TRUE(takeSounds().empty());
    toReading();
    EXPECT_EQ(arrows(), 120);
    step(kActionPageRight);
    EXPECT_EQ(diary->pendingState, 0);
    step(kActionPageLeft);
    EXPECT_EQ(diary->pendingState, 0);

    // Page 0 from a script shows the arrows but does not page either.
    g_gameData->flags->set(12500, 1);
    open(0);
    toReading();
    EXPECT_EQ(diary->page, 0);
    EXPECT_EQ(arrows(), 100);
    step(kActionPageRight);
    EXPECT_EQ(diary->pendingState, 0);
}

TEST_F(Diary, AForwardTurnSwitchesThePageAtFrameTenWithItsSound)
{
    loadDiary();
    g_gameData->flags->set(15500, 1); // pages 1-5
    open(-1);
    toReading();
    // Setting the page directly skips three turns and leaves one, from 4 to the last page, 5.
    diary->page = 4;
    step(kActionPageRight);
    step();
    ASSERT_EQ(diary->state, CDiaryMenu::kTurningForward);
    EXPECT_EQ(menuanim::animationNumber(diary->anims[1]), 1050);
    std::vector<i32> turnedAt;
    i32 sounds = 0;
    for (int i = 0; i < 14 && diary->state == CDiaryMenu::kTurningForward; ++i) {
        // Read before step(), because the animation has moved on by the time the step returns.
        const i32 shownFrame = i32(diary->anims[1]->frame);
        step();
        if (diary->page == 5 && turnedAt.empty())
            turnedAt.push_back(shownFrame);
        sounds += i32(takeSounds().size());
    }
    EXPECT_EQ(turnedAt, (std::vector<i32>{10}));
    EXPECT_EQ(sounds, 1) << "sound 17 on the frame that is exactly 2";
    toReading();
    EXPECT_EQ(arrows(), 110) << "the last page";
    step(kActionCancel);
    EXPECT_EQ(takeSounds(), (std::vector<i32>{66}));
}
