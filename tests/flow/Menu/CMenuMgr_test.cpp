// The menu manager: screens built by kind, run, closed by their results and
// deleted, the Pause close of the pause screen, and the requests it keeps.
#include "flow/support/MenuTestWorld.h"

#include "Pixie/PixieInstance.h"
#include "Pixie/PixieNameKey.h"
#include "flow/Menu/CMenuAnimFile.h"
#include "flow/Menu/CMenuScreen.h"
#include "flow/Menu/MenuAnim.h"

#include <string>

namespace {

using namespace menutest;

// What the test screens did, in order.
std::vector<std::string> g_calls;
// The result each test screen writes in its update (0: none).
i32 g_writes = 0;

// Stands in for the real screens and logs its update, term and deletion in g_calls, so a test can
// compare the exact order in which the manager made them. Logging from the destructor is what
// makes the deletion itself visible.
class TestScreen : public CMenuScreen {
public:
    // The name is the kind's number and the argument, so "5:4" in a log entry means kind 5 opened
    // with argument 4.
    TestScreen(MenuKind kind, i32 argument) : m_name(std::to_string(kind) + ":" + std::to_string(argument)) {}
    ~TestScreen() override { g_calls.push_back("delete " + m_name); }
    void update() override
    {
        g_calls.push_back("update " + m_name);
        // With g_writes at 0 the manager's result is left untouched, which is how a screen that
        // goes on running behaves.
        if (g_writes)
            g_menuMgr->result = g_writes;
    }
    void term() override { g_calls.push_back("term " + m_name); }

private:
    std::string m_name;
};

CMenuScreen* makeTestScreen(MenuKind kind, i32 argument) { return new TestScreen(kind, argument); }

class MenuMgr : public MenuWorld {
protected:
    void SetUp() override
    {
        MenuWorld::SetUp();
        g_calls.clear();
        g_writes = 0;
        // From here on the manager builds its screens through this function. It has to be set
        // after the base SetUp, since a manager must exist to take it.
        g_menuMgr->screenMaker = &makeTestScreen;
    }
    // Hands over the log and leaves it empty, so each comparison covers just the calls made since
    // the one before.
    std::vector<std::string> takeCalls() { return std::exchange(g_calls, {}); }
};

using Calls = std::vector<std::string>;

} // namespace

TEST_F(MenuMgr, NothingOpenedAnswersOneAndAKindWithoutItsClassRunsEmpty)
{
    EXPECT_EQ(g_menuMgr->update(), 1);
    EXPECT_TRUE(takeCalls().empty());

    g_menuMgr->screenMaker = nullptr;
    // One past the talisman kind, a value for which no screen can be built. The kind is still
    // taken over, while the screen stays null.
    const MenuKind unknown = static_cast<MenuKind>(MENU_KIND_TALISMAN + 1);
    g_menuMgr->pendingKind = unknown;
    g_menuMgr->createScreen();
    EXPECT_EQ(g_menuMgr->kind, unknown);
    EXPECT_EQ(g_menuMgr->screen, nullptr);
    EXPECT_EQ(g_menuMgr->update(), 0) << "a menu state without its screen keeps running";
}

TEST_F(MenuMgr, AScreenThatWritesAResultIsEndedAndLaterUpdatesAnswerZero)
{
    // The update in which the screen writes its result also runs term and the deletion, then
    // returns the written value. After that the kind remains but the screen is null, so further
    // updates return 0 and log nothing.
    for (i32 written : {1, 2, 3}) {
        SCOPED_TRACE(written);
        g_writes = 0;
        g_menuMgr->openPauseMenu();
        EXPECT_EQ(g_menuMgr->update(), 0);
        g_writes = written;
        EXPECT_EQ(g_menuMgr->update(), written);
        EXPECT_EQ(takeCalls(), (Calls{"update 0:-1", "update 0:-1", "term 0:-1", "delete 0:-1"}));
        EXPECT_EQ(g_menuMgr->screen, nullptr);
        EXPECT_EQ(g_menuMgr->kind, MENU_KIND_PAUSE) << "the kind stays until the next open";
        EXPECT_EQ(g_menuMgr->update(), 0);
        EXPECT_TRUE(takeCalls().empty());
    }
    EXPECT_TRUE(takeSounds().empty());
}

TEST_F(MenuMgr, PauseClosesOnlyThePauseScreenWhileAllowed)
{
    // Pause gives result 1 and sound 13 just when three things hold: the kind is the pause screen,
    // pauseClosesMenu is set, and the screen has not written a result itself. In the third case
    // the screen's 2 wins over the 1 that Pause would give, and no sound plays.
    struct Case {
        const char* what;
        void (CMenuMgr::*open)();
        u8 pauseClosesMenu;
        i32 writes;
        i32 result;
        std::vector<i32> sounds;
    } cases[] = {
        {"pause screen", &CMenuMgr::openPauseMenu, 1, 0, 1, {13}},
        {"its options page is shown", &CMenuMgr::openPauseMenu, 0, 0, 0, {}},
        {"the screen wrote its own result", &CMenuMgr::openPauseMenu, 1, 2, 2, {}},
        {"another kind", &CMenuMgr::openDiaryMenu, 1, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (g_menuMgr->*c.open)();
        // Written after the open, so the case's own value is in force when update reads it.
        g_menuMgr->pauseClosesMenu = c.pauseClosesMenu;
        g_writes = c.writes;
        // Drops what the open logged. The second case leaves its screen running, for example, so
        // the third case's open first ends that one.
        takeCalls();
        press(kActionPause);
        EXPECT_EQ(g_menuMgr->update(), c.result);
        clearFrameInput();
        EXPECT_EQ(takeSounds(), c.sounds);
        if (c.result != 0)
            EXPECT_EQ(takeCalls().back().substr(0, 6), "delete") << "term came before the deletion";
    }
    // The frame that opens the pause screen does not close it.
    g_writes = 0;
    // Here update itself has to build the screen from pendingKind, with Pause already pressed in
    // that same frame. A result of 0 shows the press was not also taken as a close.
    g_menuMgr->reset();
    g_menuMgr->pendingKind = MENU_KIND_PAUSE;
    press(kActionPause);
    EXPECT_EQ(g_menuMgr->update(), 0);
}

TEST_F(MenuMgr, OpeningOrDeletingEndsALiveScreenFirst)
{
    g_menuMgr->openPauseMenu();
    // The diary receives this request as its argument, which gives the "5:4" seen below when the
    // manager is deleted.
    g_menuMgr->diaryPageRequest = 4;
    g_menuMgr->openDiaryMenu();
    EXPECT_EQ(takeCalls(), (Calls{"term 0:-1", "delete 0:-1"}));
    EXPECT_EQ(g_menuMgr->kind, MENU_KIND_DIARY);
    EXPECT_EQ(g_menuMgr->previousKind, MENU_KIND_NONE) << "the open reset the manager first";
    deleteMenuMgr();
    EXPECT_EQ(takeCalls(), (Calls{"term 5:4", "delete 5:4"}));
    EXPECT_EQ(g_menuMgr, nullptr);
}

TEST_F(MenuMgr, OpenOperationsChooseTheKindAndItsArgument)
{
    // Three different values, so that an argument taken from the wrong request would show up in
    // the logged names.
    g_menuMgr->mapMenuRequest = 7;
    g_menuMgr->diaryPageRequest = 3;
    g_menuMgr->itemGainItem = 12;
    // The item attribute picks the screen: 0, 1 and 2 lead to the three item lists and 4 to the
    // talisman screen.
    struct Case {
        i32 attribute;
        MenuKind kind;
    } items[] = {{0, MENU_KIND_ITEM_CONSUME}, {1, MENU_KIND_ITEM_KEY}, {2, MENU_KIND_ITEM_COLLECTION},
        {4, MENU_KIND_TALISMAN}};
    for (const Case& c : items) {
        g_menuMgr->openItemMenu(c.attribute);
        EXPECT_EQ(g_menuMgr->kind, c.kind) << c.attribute;
    }
    EXPECT_EQ(g_menuMgr->itemGainItem, 12) << "the talisman screen leaves the popup's item";
    g_menuMgr->openMapMenu();
    // Not a real object. The address is just compared, to show that a newly built screen is given
    // the manager's draw context.
    g_menuMgr->drawContext = reinterpret_cast<CDrawContext*>(0x10);
    g_menuMgr->openTitleMenu();
    EXPECT_EQ(g_menuMgr->screen->drawContext, g_menuMgr->drawContext);
    takeCalls();
    // Opening the map ends the title screen, logged as 1:-1, and opening the diary ends the map,
    // logged as 6:7. The map was opened once before with the same request, so opening does not use
    // the request up.
    g_menuMgr->openMapMenu();
    g_menuMgr->openDiaryMenu();
    EXPECT_EQ(takeCalls(), (Calls{"term 1:-1", "delete 1:-1", "term 6:7", "delete 6:7"}));
}

TEST_F(MenuMgr, ResetClearsTheScreenStateAndLeavesTheRequests)
{
    CMenuMgr& m = *g_menuMgr;
    // Every field starts with a value that differs from what reset would write, so a field that
    // keeps its value was truly left alone.
    m.pageResult = m.itemPageRequest = 2;
    m.diaryPageRequest = 3;
    m.mapMenuRequest = 4;
    m.pauseRequest = m.levelsTaken = m.fakeItemGuide = 1;
    m.pauseClosesMenu = 0;
    m.itemGainItem = 9;
    m.itemGainTimer = 30;
    m.result = 0;
    m.reset();
    EXPECT_EQ(m.pageResult, -1);
    EXPECT_EQ(m.itemPageRequest, -1);
    EXPECT_EQ(m.result, 1);
    EXPECT_EQ(m.itemGainTimer, 0);
    EXPECT_EQ(m.kind, MENU_KIND_NONE);
    EXPECT_EQ(m.diaryPageRequest, 3);
    EXPECT_EQ(m.mapMenuRequest, 4);
    EXPECT_EQ(m.pauseRequest, 1);
    EXPECT_EQ(m.levelsTaken, 1);
    EXPECT_EQ(m.fakeItemGuide, 1);
    EXPECT_EQ(m.pauseClosesMenu, 0);
    EXPECT_EQ(m.itemGainItem, 9);
}

TEST_F(MenuMgr, PoseAnimEvaluatesOnThisThreadAndLeavesTheInstanceInactive)
{
    loadAnimationFile(6999, menuAnimationFile("6999", {{5, 4}, {6, 4}}));
    CMenuAnimFile file;
    ASSERT_TRUE(file.take(6999));
    RefPtr<PixieInstance> anim = file.createInstance("6999");
    ASSERT_TRUE(anim);
    EXPECT_EQ(anim->enabled, 0) << "new menu instances are hidden";
    // Posing has to pick the animation and build the draw list in this one call, yet leave the
    // instance hidden and not driven by its owner.
    poseAnim(anim, 6, 100.0f, 50.0f);
    EXPECT_EQ(anim->animationId, 6u);
    EXPECT_EQ(anim->enabled, 0);
    EXPECT_EQ(anim->ownerDriven, 0);
    EXPECT_FLOAT_EQ(anim->depth, 0.1f);
    EXPECT_GT(anim->nodeCount, 0) << "the draw list was built without the workers";
    EXPECT_EQ(anim->refCount, 1) << "the reference handed in was dropped";
    poseAnim(RefPtr<PixieInstance>(), 6, 0, 0); // an empty instance is nothing to pose
}

TEST_F(MenuMgr, AMissingAnimationFileGivesEmptyInstancesThatCountAsEnded)
{
    CMenuAnimFile file;
    EXPECT_FALSE(file.take(6998));
    RefPtr<PixieInstance> anim = file.createInstance("6998");
    EXPECT_FALSE(anim);
    // Showing an empty instance must do nothing. It then reads as animation 0 and as ended, so
    // code that waits for the end of an animation does not wait forever when its file is missing.
    menuanim::show(anim, 5, 1, 2, 3);
    EXPECT_EQ(menuanim::animationNumber(anim), 0);
    EXPECT_TRUE(menuanim::animationEnded(anim));

    // An instance showing no animation counts as ended too; a playing one does not.
    loadAnimationFile(6999, menuAnimationFile("6999", {{5, 3, true}}));
    ASSERT_TRUE(file.take(6999));
    anim = file.createInstance("6999");
    ASSERT_TRUE(anim);
    EXPECT_TRUE(menuanim::animationEnded(anim));
    menuanim::show(anim, 5, 480, 272, 0.5f);
    EXPECT_FALSE(menuanim::animationEnded(anim));
    // The limit of eight frames turns an animation that never ends into a failed check below
    // instead of an endless loop.
    for (int i = 0; i < 8 && !menuanim::animationEnded(anim); ++i)
        animationFrame();
    EXPECT_TRUE(menuanim::animationEnded(anim));
}
