// The options display page: the sizes it offers per mode, wheel against keys,
// the held arrows, and Apply as a pending mode request with vertical sync.
#include "flow/support/OptionTestWorld.h"

#include "Core/App/CAppWindow.h"
#include "Graphics/CGraMgrWin.h"
#include "Host/win32/Display.h"
#include "framework/Display/DisplaySettings.h"

#include <cstdint>

namespace {

using namespace menutest;

// Opens the options display page over a made-up monitor and checks how mode, size and vertical
// sync follow the input. setListed decides which sizes the monitor offers and setLive what is in
// force now; the page reads both when it is entered, so a test sets them before openDisplay or
// leaves and re-enters the page. Changes stay within the page until Apply is confirmed, which
// leaves a request in the shared display settings and sets the graphics manager's vsync.
class OptionDisplay : public OptionWorld {
protected:
    void SetUp() override
    {
        OptionWorld::SetUp();
        g_graMgr = new CGraMgrWin();
        g_graMgr->vsync = 1;
        // A window the Host does not know lies on the primary monitor.
        g_appWindow = new CAppWindow(nullptr);
        g_appWindow->window = reinterpret_cast<win32::HWND>(std::uintptr_t(0x1234));
        setLive(0, 1280, 720);
        setListed({{1280, 720}, {1920, 1080}, {2560, 1440}});
    }
    void TearDown() override
    {
        // The display settings outlive the fixture, so the listed modes and any request that Apply
        // left pending are dropped here. Otherwise the next test would start with them.
        DisplaySettings& ds = getDisplaySettings();
        ds.freeModes();
        ds.takeRequest();
        host::test::setDisplays({});
        delete g_appWindow;
        g_appWindow = nullptr;
        delete g_graMgr;
        g_graMgr = nullptr;
        OptionWorld::TearDown();
    }
    // The sizes the window's monitor offers, each also at a second rate and
    // not in order: the page's entry lists them through the display settings.
    static void setListed(const std::vector<DisplaySize>& sizes)
    {
        // For 1280x720 and 1920x1080 this gives 1920x1080 at 60 and 75, then 1280x720 at 60 and
        // 75. The page must still offer two sizes, with 1280x720 at index 0.
        std::vector<host::DisplayMode> modes;
        for (auto it = sizes.rbegin(); it != sizes.rend(); ++it) {
            modes.push_back({it->width, it->height, 60});
            modes.push_back({it->width, it->height, 75});
        }
        host::test::setDisplays({host::test::makeDisplay("Primary", {0, 0, 2560, 1440}, modes)});
    }
    static void setLive(i32 mode, i32 w, i32 h)
    {
        DisplaySettings& ds = getDisplaySettings();
        ds.windowMode = mode;
        // Window and full-screen sizes are set alike, so the live size is the same whichever pair
        // the mode makes the page read.
        ds.clientWidth = ds.fullWidth = w;
        ds.clientHeight = ds.fullHeight = h;
    }
    COptionMenu& openDisplay()
    {
        COptionMenu& m = open(false);
        m.requestedPage = OPTION_PAGE_DISPLAY;
        settle();
        return m;
    }
};

} // namespace

TEST_F(OptionDisplay, EntryFindsTheLiveSizeInTheListOfItsMode)
{
    // Mode 0 uses a fixed list in which 1280x720 is index 7 and 1920x1080 is index 15, whatever
    // the monitor offers; a size not in it falls back to index 7. Modes 1 and 2 use the monitor's
    // list, smallest first, where an unlisted full-screen size falls back to the last entry. An
    // empty list gives index -1 with the label 1280x720.
    struct Case {
        const char* what;
        i32 mode, w, h;
        std::vector<DisplaySize> listed;
        i32 index;
        const char* label;
    } cases[] = {
        {"window 1280x720", 0, 1280, 720, {{1920, 1080}}, 7, "1280x720"},
        {"window 1920x1080", 0, 1920, 1080, {}, 15, "1920x1080"},
        {"window of another size", 0, 1000, 700, {}, 7, "1280x720"},
        {"full screen, listed", 1, 1920, 1080, {{1280, 720}, {1920, 1080}, {2560, 1440}}, 1, "1920x1080"},
        {"full screen, unlisted: the largest", 1, 800, 600, {{1280, 720}, {1920, 1080}}, 1, "1920x1080"},
        {"borderless", 2, 1280, 720, {{1280, 720}, {1920, 1080}}, 0, "1280x720"},
        {"full screen, empty list", 1, 1920, 1080, {}, -1, "1280x720"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setLive(c.mode, c.w, c.h);
        setListed(c.listed);
        COptionMenu& m = openDisplay();
        EXPECT_EQ(m.displayMode, c.mode);
        EXPECT_EQ(m.resolutionIndex, c.index);
        EXPECT_EQ(m.vsync, 1);
        EXPECT_EQ(windowTexts(), std::vector<std::string>{c.label});
    }
}

TEST_F(OptionDisplay, KeysWrapTheSizesAndTheWheelStopsAtTheEnds)
{
    // The window list ends at index 15 and the monitor's three sizes end at index 2. From those
    // ends the keys go round to the other end, while the wheel stays where it is.
    struct Case {
        const char* what;
        i32 mode, start;
        std::function<void()> input;
        i32 index;
    } cases[] = {
        {"window mode always offers 16 sizes", 0, 14, [] { press(kActionRight); }, 15},
        {"Right past the last wraps", 0, 15, [] { press(kActionRight); }, 0},
        {"the wheel stops at the last", 0, 15, [] { mouseEvent(mouseevent::kWheelDown); }, 15},
        {"Left past the first wraps", 1, 0, [] { press(kActionLeft); }, 2},
        {"the wheel stops at the first", 1, 0, [] { mouseEvent(mouseevent::kWheelUp); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setLive(c.mode, 1280, 720);
        COptionMenu& m = openDisplay();
        // Row 1 is the resolution. Setting row and index directly puts each case right at the end
        // it is about.
        m.cursor = 1;
        m.resolutionIndex = c.start;
        c.input();
        frame();
        EXPECT_EQ(m.resolutionIndex, c.index);
        // Sound 12 belongs to a real step; a wheel turn that is stopped at an end stays silent.
        EXPECT_EQ(takeSounds(), c.index != c.start ? std::vector<i32>{12} : std::vector<i32>{});
    }
}

TEST_F(OptionDisplay, AModeChangePicksTheDefaultWindowOrTheLargestListedSize)
{
    COptionMenu& m = openDisplay();
    // The modes go round in a ring, for the wheel as well: Right goes 0, 1, 2, then wheel down
    // goes from 2 to 0 and Left from 0 back to 2. Each change picks a new size, index 7 for the
    // window and index 2, the largest of the three listed, for the other two modes.
    struct Step {
        std::function<void()> input;
        i32 mode, index;
        const char* label;
        u32 animation;
    } steps[] = {
        {[] { press(kActionRight); }, 1, 2, "2560x1440", 822},
        {[] { press(kActionRight); }, 2, 2, "2560x1440", 862},
        {[] { mouseEvent(mouseevent::kWheelDown); }, 0, 7, "1280x720", 832},
        {[] { press(kActionLeft); }, 2, 2, "2560x1440", 862},
    };
    for (const Step& s : steps) {
        s.input();
        frame();
        EXPECT_EQ(m.displayMode, s.mode);
        EXPECT_EQ(m.resolutionIndex, s.index);
        EXPECT_EQ(windowTexts(), std::vector<std::string>{s.label});
        EXPECT_EQ(m.anims[3]->animationId, s.animation);
    }
    // With nothing listed a full-screen mode offers 1280 x 720 and no size to step to.
    setListed({});
    setLive(1, 1920, 1080);
    // The list is read on entry, so the page has to be left and entered again before the emptied
    // monitor list takes effect.
    m.requestedPage = OPTION_PAGE_TOP;
    settle();
    m.requestedPage = OPTION_PAGE_DISPLAY;
    settle();
    ASSERT_EQ(m.resolutionCount, 0);
    m.cursor = 1;
    // With a count of 0 there is nothing to wrap round to, so the index must stay at -1 and no
    // sound may play.
    press(kActionRight);
    frame();
    EXPECT_EQ(m.resolutionIndex, -1);
    EXPECT_TRUE(takeSounds().empty());
    EXPECT_EQ(windowTexts(), std::vector<std::string>{"1280x720"});
}

TEST_F(OptionDisplay, AHeldArrowStepsAtThePressAfter18FramesAndThenEvery8)
{
    COptionMenu& m = openDisplay();
    m.cursor = 1;
    m.resolutionIndex = 0;
    std::vector<int> stepFrames;
    for (int f = 0; f < 40; ++f) {
        pointAt(750, 250, false); // the right arrow of the resolution row
        // The held state is sent anew each frame, and only frame 0 also carries the press that
        // starts the hold.
        mouseEvent(f == 0 ? mouseevent::kPrimaryPressed | mouseevent::kPrimaryHeld : mouseevent::kPrimaryHeld);
        const i32 before = m.resolutionIndex;
        frame();
        if (m.resolutionIndex != before)
            stepFrames.push_back(f);
    }
    // The press steps at once, the first repeat comes 18 frames later, and the next ones at 18 + 8
    // = 26 and 34. Another would fall on frame 42, after the loop's 40 frames.
    EXPECT_EQ(stepFrames, (std::vector<int>{0, 18, 26, 34}));
    // Letting go ends the hold.
    frame();
    EXPECT_EQ(m.arrowHold, 0);
}

TEST_F(OptionDisplay, ApplyAndCancelAskOnlyAfterAChange)
{
    COptionMenu& m = openDisplay();
    // With nothing changed, Apply just plays sound 14 and opens no question.
    press(kActionApply);
    frame();
    EXPECT_EQ(takeSounds(), std::vector<i32>{14});
    EXPECT_EQ(m.question, OPTION_QUESTION_NONE);
    press(kActionCancel);
    frame();
    EXPECT_EQ(takeSounds(), std::vector<i32>{13});
    // Cancel only starts the way back; the page has changed by the end of the frame after it.
    frame();
    EXPECT_EQ(m.page, OPTION_PAGE_TOP) << "nothing changed: straight back";
    EXPECT_EQ(m.cursor, 2);

    m.requestedPage = OPTION_PAGE_DISPLAY;
    settle();
    m.cursor = 2;
    press(kActionRight); // vertical sync off
    frame();
    m.cursor = 1;
    press(kActionRight); // 1280 x 800
    frame();
    takeSounds();
    press(kActionApply);
    frame();
    EXPECT_EQ(takeSounds(), std::vector<i32>{11});
    ASSERT_EQ(m.question, OPTION_QUESTION_APPLY);
    EXPECT_EQ(m.subState, 1);
    press(kActionDecide);
    frame();
    // Confirming leaves the new mode and size as a pending request, while vertical sync reaches
    // the graphics manager straight away. Looking at the request does not take it, so it has to be
    // cleared in TearDown.
    const DisplaySettings::Request r = getDisplaySettings().pendingRequest();
    EXPECT_EQ(r.mode, 0);
    EXPECT_EQ(r.width, 1280);
    EXPECT_EQ(r.height, 800);
    EXPECT_EQ(g_graMgr->vsync, 0);
    EXPECT_EQ(m.question, OPTION_QUESTION_NONE);
    EXPECT_EQ(m.subState, 0);

    // Still different from the live size: Cancel asks, no preselected.
    press(kActionCancel);
    frame();
    ASSERT_EQ(m.question, OPTION_QUESTION_DISCARD);
    EXPECT_EQ(m.answer, 1);
    // Deciding on the preselected no closes the question and stays on the page with the changes
    // kept, so the next Cancel asks again. Left then moves to yes, and that decision leads back to
    // the top page.
    press(kActionDecide);
    frame();
    EXPECT_EQ(m.question, OPTION_QUESTION_NONE);
    EXPECT_EQ(m.page, OPTION_PAGE_DISPLAY);
    press(kActionCancel);
    frame();
    press(kActionLeft);
    frame();
    press(kActionDecide);
    frame();
    frame();
    EXPECT_EQ(m.page, OPTION_PAGE_TOP);
}
