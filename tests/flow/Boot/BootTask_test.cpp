// The boot scene: its states with a save file, the logos' timing, the
// loader's steps, the start-up script, the sound preload, the first-run
// notice's pages and prompts, and a boot that finds nothing still ending.
#include "flow/Boot/BootTestWorld.h"

#include "Core/Memory/juniper/base/jnLog.h"
#include "Pixie/PixieInstance.h"
#include "framework/Data/CItemConsumeDataBase.h"
#include "framework/Data/Language.h"
#include "framework/Data/StringLists.h"
#include "framework/Script/ScriptContext.h"
#include "writers/StringListWriter.h"

#include <utility>

namespace {

using namespace boottest;

using BootTask = BootWorld;

// The states a boot went through, each with how many frames it lasted.
std::vector<std::pair<i32, int>> runs(const std::vector<i32>& states)
{
    std::vector<std::pair<i32, int>> out;
    for (i32 s : states) {
        if (out.empty() || out.back().first != s)
            out.push_back({s, 0});
        ++out.back().second;
    }
    return out;
}

TEST_F(BootTask, WithASaveItGoesStraightToTheLogosThenLoadsRunsTheScriptAndEnds)
{
    writeSave();
    writeSounds({"se_a", "se_b", "loop"}, {{11, "se_a"}, {12, "se_b"}, {13, "missing"}, {1000, "loop"}});
    start();
    std::vector<i32> states;
    std::vector<i32> steps;
    bool scriptRan = false;
    for (int i = 0; i < 20000 && boot->state != CBootTask::kLastState; ++i) {
        states.push_back(boot->state);
        if (boot->state == 16 && (steps.empty() || steps.back() != boot->resourceStep))
            steps.push_back(boot->resourceStep);
        if (boot->state == 14 && boot->logoHoldFrames == 5)
            press(kActionDecide);
        frame();
        scriptRan = scriptRan || (boot->state == 18 && boot->startupScript &&
                                     boot->startupScript->state() != ScriptContext::kFinished);
    }
    ASSERT_EQ(boot->state, CBootTask::kLastState);
    frame();

    std::vector<i32> order;
    std::map<i32, int> frames;
    for (const auto& [s, n] : runs(states)) {
        order.push_back(s);
        frames[s] = n;
    }
    EXPECT_EQ(order, (std::vector<i32>{0, 1, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
    EXPECT_EQ(frames[10], 32) << "fade-in: 255 down by 8 to below 0";
    EXPECT_EQ(frames[11], 91) << "the hold";
    EXPECT_EQ(frames[12], 26) << "fade-out: up by 10 past 255";
    EXPECT_EQ(frames[13], 32);
    EXPECT_EQ(frames[14], 6) << "Decide on its sixth frame ends the hold";
    EXPECT_EQ(frames[15], 26);
    EXPECT_GE(frames[18], 3) << "game_startup yields three times";
    EXPECT_TRUE(scriptRan);
    EXPECT_EQ(boot->startupScript, nullptr);
    // The loader went through its steps in order, skipping none but the
    // waits that were over at once.
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), 0);
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    EXPECT_EQ(boot->resourceStep, 33);
    EXPECT_EQ(boot->firstRun, 0);
    EXPECT_EQ(boot->noticeAnimFile, nullptr) << "no notice with a save";
    // The preload registered exactly the table's ids below 1000 with a pack entry.
    EXPECT_EQ(g_bgmPreloadState.load(), 2);
    EXPECT_TRUE(g_gameSoundMgr->preloadedSound(11));
    EXPECT_TRUE(g_gameSoundMgr->preloadedSound(12));
    EXPECT_FALSE(g_gameSoundMgr->preloadedSound(13));
    EXPECT_FALSE(g_gameSoundMgr->preloadedSound(1000));
    EXPECT_EQ(g_gameSoundMgr->preloadedCount(), 2u);
    // The managers exist in the boot's order.
    EXPECT_TRUE(g_scriptHost && g_gameData && g_screenView && g_graResTable && g_charMgr && g_itemMgr && g_eventMgr && g_mapHolder &&
                g_mapMgr && g_scriptMgr && g_menuMgr && g_routeSearch);
}

TEST_F(BootTask, WithoutTheSoundPackNoPreloadStartsAndTheBootGoesOn)
{
    writeSave();
    start();
    ASSERT_TRUE(frameUntil(CBootTask::kLastState));
    EXPECT_EQ(g_bgmPreloadState.load(), 2);
    EXPECT_FALSE(boot->bgmThread.joinable());
    EXPECT_EQ(g_gameSoundMgr->preloadedCount(), 0u);
}

// One string list missing: the boot waits for the other to arrive and
// names only the one that never will.
TEST_F(BootTask, AMissingStringListIsTheOnlyOneNamedAndTheOtherStillLoads)
{
    writeSave();
    writeData("StringListDataBase_en.dat", tools::writeStringList({{1, "one"}}));
    jn::base::setSinkMask(2, jn::base::kSinkStderr);
    testing::internal::CaptureStderr();
    start();
    const bool ended = frameUntil(CBootTask::kLastState);
    const std::string log = testing::internal::GetCapturedStderr();
    jn::base::setSinkMask(2, 0);
    ASSERT_TRUE(ended);
    EXPECT_NE(log.find("going on without StringListDataBase.dat"), std::string::npos) << log;
    EXPECT_EQ(log.find("going on without StringListDataBase_en.dat"), std::string::npos) << log;
    ASSERT_NE(g_stringLists[0], nullptr);
    EXPECT_TRUE(g_stringLists[0]->loaded);
}

// The notice on its own, driven call by call with "ch6061.pxd" loaded.
class FirstRunNotice : public menutest::MenuWorld {
protected:
    void SetUp() override
    {
        MenuWorld::SetUp();
        if (HasFatalFailure())
            return;
        g_language = 0;
        std::vector<menutest::TestAnimation> a;
        for (u16 n : {10, 11, 20, 21, 30, 31, 32, 33, 34, 35, 40, 41, 42, 43, 44, 45, 50, 51})
            a.push_back({n, 2});
        loadAnimationFile(6061, menutest::menuAnimationFile("6061", a));
        boot.noticeAnimFile = dynamic_cast<CCharaAnimFile*>(g_resourceMgr->find("ch6061.pxd"));
        ASSERT_NE(boot.noticeAnimFile, nullptr);
        boot.initPromptRects();
    }
    void TearDown() override
    {
        boot.noticeAnim.reset();
        MenuWorld::TearDown();
    }
    // One call; answers whether it ended the notice.
    bool call()
    {
        const bool ended = boot.runFirstRunNotice();
        clearFrameInput();
        return ended;
    }
    // Calls until the notice leaves `state`; the number of calls it took.
    int callsIn(i32 state)
    {
        int n = 0;
        while (boot.noticeState == state && n < 100000) {
            call();
            ++n;
        }
        return n;
    }
    i32 shown() const { return boot.noticeAnim ? i32(boot.noticeAnim->animationId) : 0; }

    CBootTask boot;
};

// On a first run the loader passes the sound pack and the preload by and
// makes the loading display in the same call.
TEST_F(FirstRunNotice, TheLoaderOnAFirstRunMakesTheLoadingDisplayInTheCallThatSkipsTheSounds)
{
    loadAnimationFile(6060, menutest::menuAnimationFile("6060", {{10, 2}}));
    boot.loadingAnimFile = dynamic_cast<CCharaAnimFile*>(g_resourceMgr->find("ch6060.pxd"));
    ASSERT_NE(boot.loadingAnimFile, nullptr);
    for (const u8 firstRun : {u8(1), u8(0)}) {
        SCOPED_TRACE(int(firstRun));
        boot.loadingAnim.reset();
        boot.firstRun = firstRun;
        boot.resourceStep = 6;
        EXPECT_FALSE(boot.loadCommonResources());
        EXPECT_EQ(boot.resourceStep, firstRun ? 9 : 7);
        EXPECT_EQ(bool(boot.loadingAnim), firstRun != 0);
    }
    boot.loadingAnim.reset();
}

TEST_F(FirstRunNotice, PagesTimeOutAfterTwentyTwentyAndTenSecondsAndThePromptsWait)
{
    call();
    EXPECT_EQ(shown(), 11) << "the English first page";
    EXPECT_EQ(callsIn(1), 20 * 60);
    EXPECT_EQ(shown(), 21);
    EXPECT_EQ(callsIn(2), 20 * 60);
    EXPECT_EQ(shown(), 33);
    EXPECT_EQ(callsIn(3), 10 * 60);
    EXPECT_EQ(shown(), 34);
    for (int i = 0; i < 3000; ++i)
        call();
    EXPECT_EQ(boot.noticeState, 4) << "the prompt waits for input";
}

TEST_F(FirstRunNotice, ThePromptsAnswerKeysAndTheMouse)
{
    call();
    for (i32 s : {1, 2, 3}) {
        press(kActionDecide);
        call();
        EXPECT_EQ(boot.noticeState, s + 1);
    }
    takeSounds();
    // Right selects the second choice; taking it shows the second page again.
    press(kActionRight);
    call();
    EXPECT_EQ(boot.noticeCursor, 1);
    EXPECT_EQ(shown(), 35);
    EXPECT_EQ(takeSounds(), std::vector<i32>{12});
    press(kActionDecide);
    call();
    EXPECT_EQ(takeSounds(), std::vector<i32>{11});
    EXPECT_EQ(boot.noticeState, 1);
    call();
    EXPECT_EQ(boot.noticeState, 2) << "its wait was over at once";
    EXPECT_EQ(shown(), 21);
    press(kActionDecide);
    call();
    press(kActionDecide);
    call();
    ASSERT_EQ(boot.noticeState, 4);

    // A click outside the selected box selects nothing, even on the other box.
    click(600, 300);
    getMouseState().moved = 0;
    call();
    EXPECT_EQ(boot.noticeState, 4);
    EXPECT_EQ(boot.noticeCursor, 0);
    EXPECT_TRUE(takeSounds().empty());
    // Moving over the other box selects it, with sound 12; back over the first, again.
    pointAt(600, 300);
    call();
    EXPECT_EQ(boot.noticeCursor, 1);
    pointAt(380, 300);
    call();
    EXPECT_EQ(boot.noticeCursor, 0);
    EXPECT_EQ(takeSounds(), (std::vector<i32>{12, 12}));
    // A click inside the selected box takes it.
    click(380, 300);
    call();
    EXPECT_EQ(takeSounds(), std::vector<i32>{11});
    EXPECT_EQ(boot.noticeState, 5);
    EXPECT_EQ(shown(), 43);
    press(kActionDecide);
    call();
    ASSERT_EQ(boot.noticeState, 6);
    EXPECT_EQ(shown(), 44);

    // The second prompt's first choice fades the page out over a second.
    press(kActionDecide);
    call();
    ASSERT_EQ(boot.noticeState, 7);
    call();
    const u32 early = boot.noticeAnim->colour >> 24;
    for (int i = 0; i < 58; ++i)
        call();
    EXPECT_GT(early, 240u);
    EXPECT_LT(boot.noticeAnim->colour >> 24, 10u);
    press(kActionDecide);
    call();
    EXPECT_EQ(boot.noticeState, 10);
    EXPECT_TRUE(call());
    EXPECT_EQ(boot.noticeAnim, nullptr);
}

} // namespace
