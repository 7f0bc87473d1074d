// The in-game scene's drawing on GL: the darkness mask by filter colour and
// type, the zoomed view (and the zoom at which its spans vanish), the hiding
// draw's camera, and a whole play frame read back.
#include "framework/Screen/support/ScreenTestEnv.h"

#include "flow/Game/CGameTask.h"
#include "flow/Menu/CMenuMgr.h"
#include "flow/Menu/CMenuScreen.h"
#include "framework/GameData/CGameData.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Map/CMap.h"
#include "world/Map/CMapHolder.h"
#include "world/Map/CMapMgr.h"

#include <cmath>

namespace {

using screentest::ScreenTest;

// Runs the game task against a real drawing context, with just the managers its drawing needs.
// Tests either record a single pass and inspect its commands or draw a whole frame and read a
// pixel back. The managers are made before task->enter() and outlive the task in TearDown().
class GameDraw : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        g_gameData = new CGameData();
        g_gameData->exists = 1; // the map opens no area of its own
        g_charMgr = new CCharacterMgr();
        g_mapHolder = new CMapHolder();
        task = new CGameTask();
        task->drawContext = ctx;
        task->enter();
        // Plain white under both texture numbers, so colours in the result come from the drawing
        // and not from the image.
        white = solid(0xFFFFFFFFu);
        g_graResTable->addTexture(0, white.get());
        g_graResTable->addTexture(100, white.get());
    }
    void TearDown() override
    {
        // The task goes first because it uses the managers below, and the globals are nulled so
        // that the next test does not find dangling pointers.
        delete task;
        delete g_mapHolder;
        g_mapHolder = nullptr;
        delete g_charMgr;
        g_charMgr = nullptr;
        delete g_gameData;
        g_gameData = nullptr;
        // A graphics resource, so it is released before the base class shuts the graphics down.
        white.reset();
        ScreenTest::TearDown();
    }
    // The clear colour of the last pass begun.
    u32 lastClearColour() const
    {
        // Returned if no pass was begun; it differs from both clear colours the tests expect, so a
        // missing pass cannot look like a match.
        u32 colour = 0xDEADBEEFu;
        for (const DrawCommand& c : ctx->store().commands)
            if (c.opcode == kDrawOpBeginPass)
                colour = c.pass.clearColor;
        return colour;
    }

    // The back buffer's centre pixel, red in the low byte.
    static u32 backBufferCentre()
    {
        const auto px = host::test::readBackBuffer(g_graMgr->swapChain);
        const int w = g_graMgr->backBufferWidth, h = g_graMgr->backBufferHeight;
        EXPECT_EQ(px.size(), std::size_t(w * h * 4));
        // EXPECT_EQ does not stop the function, so this keeps the indexing below from reading past
        // a short buffer.
        if (px.size() != std::size_t(w * h * 4))
            return 0;
        // Whole rows above the centre, then half a row, at four bytes a pixel. For a 960 by 544
        // buffer that is (272 * 960 + 480) * 4 = 1046400.
        const std::size_t at = (std::size_t(h / 2) * std::size_t(w) + std::size_t(w / 2)) * 4;
        return u32(px[at]) | u32(px[at + 1]) << 8 | u32(px[at + 2]) << 16 | u32(px[at + 3]) << 24;
    }

    CGameTask* task = nullptr;
    RefPtr<CGraResource> white;
};

TEST_F(GameDraw, TheDarknessMaskIsClearUnlessTheMapHasAColourAndThenFollowsTheFilterType)
{
    struct Case {
        const char* name;
        bool map;
        u32 colour;
        i32 type;
        u32 clear;
        size_t draws;
    };
    // Without a map or with colour 0 the mask is cleared to 0 and nothing is drawn. Otherwise it
    // is cleared to opaque black, and the type picks what is drawn: 0 and 3 draw once, while the
    // unknown 9 leaves the bare clear. The first row has a colour, so there the absent map alone
    // decides.
    const Case cases[] = {
        {"no map", false, 0x506428FFu, 0, 0u, 0},
        {"colour 0", true, 0u, 0, 0u, 0},
        {"mask texture", true, 0x506428FFu, 0, 0xFF000000u, 1},
        {"black rectangle", true, 0x506428FFu, 3, 0xFF000000u, 1},
        {"unknown type", true, 0x506428FFu, 9, 0xFF000000u, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // task->map exists in every row; what changes is whether the holder names it as the
        // current map.
        g_mapHolder->currentMap = c.map ? task->map : nullptr;
        task->map->camera.filterColor = c.colour;
        task->map->camera.filterType = c.type;
        ctx->reset();
        task->drawDarkness();
        // These checks read the recorded commands, so they come before execute().
        EXPECT_EQ(lastClearColour(), c.clear);
        EXPECT_EQ(draws().size(), c.draws);
        EXPECT_EQ(ctx->state.depthFunc(), 3u);
        ctx->execute();
    }
}

TEST_F(GameDraw, TheZoomedViewWidensTheRectangleAndAZoomOfTwoFallsBackToTheFullView)
{
    struct Case {
        f32 zoom;
        f32 left, top, offsetX, offsetY, scaleX, scaleY;
        bool identity;
    };
    // The visible span is the screen times (2 - zoom), centred. At 0.8 it is 960 * 1.2 = 1152
    // wide, starting at (960 - 1152) / 2 = -96, which gives scale 960 / 1152 and offset 96 / 960 =
    // 0.1. At 2.0 the span is 0 and the scale would divide by zero, so scale 1 and offset 0 are
    // used instead.
    const Case cases[] = {
        {0.8f, -96.0f, -54.4f, 0.1f, -0.1f, 960.0f / 1152.0f, 544.0f / 652.8f, false},
        {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, false},
        {2.0f, 480.0f, 272.0f, 0.0f, 0.0f, 1.0f, 1.0f, true},
    };
    task->map->camera.filterColor = 0x506428FFu;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        task->map->camera.zoom = c.zoom;
        ctx->reset();
        // The darkness pass ends on the zoomed view.
        task->drawDarkness();
        const CScreenView& v = *g_screenView;
        EXPECT_NEAR(v.rectX, c.left, 1e-3f);
        EXPECT_NEAR(v.rectY, c.top, 1e-3f);
        EXPECT_NEAR(v.offsetX, c.offsetX, 1e-5f);
        EXPECT_NEAR(v.offsetY, c.offsetY, 1e-5f);
        EXPECT_NEAR(v.scaleX, c.scaleX, 1e-5f);
        EXPECT_NEAR(v.scaleY, c.scaleY, 1e-5f);
        EXPECT_TRUE(std::isfinite(v.scaleX) && std::isfinite(v.scaleY));
        // The matrix tells the fallback from an ordinary zoom of 1: both have scale 1 and offset
        // 0, but only the fallback leaves the view matrix with a unit scale and no shift.
        EXPECT_EQ(v.viewMatrix.m[0][0] == 1.0f && v.viewMatrix.m[3][0] == 0.0f, c.identity);
        ctx->execute();
    }
}

TEST_F(GameDraw, APlayFrameEndsOnTheBackBufferWithTheFadeOverEverything)
{
    task->state = GAME_TASK_STATE_PLAY;
    // Full alpha hides everything beneath, so the centre pixel must equal this value exactly. Its
    // red, green and blue differ, so swapped channels would show up.
    g_screenView->fadeColour = 0xFF3060C0u;
    task->draw();
    const u32 got = backBufferCentre();
    EXPECT_EQ(got, 0xFF3060C0u);
}

// The menu states and the way home draw the open screen over the logical
// screen; play and the area states never reach it, even with one open.
TEST_F(GameDraw, OnlyTheMenuStatesAndTheWayHomeDrawTheOpenScreen)
{
    struct CountingScreen : CMenuScreen {
        void draw() override { ++draws; }
        int draws = 0;
    };
    g_menuMgr = new CMenuMgr();
    auto* screen = new CountingScreen();
    g_menuMgr->screen = screen;
    struct Case {
        i32 state;
        bool drawn;
    };
    const Case cases[] = {
        {GAME_TASK_STATE_PAUSE_MENU, true}, {GAME_TASK_STATE_ITEM_MENU, true}, {GAME_TASK_STATE_DIARY_MENU, true},
        {GAME_TASK_STATE_MAP_MENU, true}, {GAME_TASK_STATE_RETURN_HOME, true}, {GAME_TASK_STATE_PLAY, false},
        {GAME_TASK_STATE_START, false}, {GAME_TASK_STATE_MAP_SCRIPT, false}, {GAME_TASK_STATE_MAP_LOAD, false},
        {GAME_TASK_STATE_MAP_ENTER, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        task->state = c.state;
        // Cleared for each row, so a context found afterwards was handed over by this draw and not
        // by an earlier one.
        screen->drawContext = nullptr;
        // The count runs on over all the rows, so each compares the difference.
        const int before = screen->draws;
        task->draw();
        EXPECT_EQ(screen->draws - before, c.drawn ? 1 : 0);
        EXPECT_EQ(screen->drawContext, c.drawn ? ctx : nullptr);
    }
    deleteMenuMgr();
}

TEST_F(GameDraw, TheHidingDrawHoldsTheCameraOffsetAndDrawsOnlyThroughTheScenePair)
{
    task->state = GAME_TASK_STATE_PLAY;
    task->hideFrames = 4;
    // Values other than 0 make the reset by the hiding draw visible.
    g_charMgr->cameraValues[2] = g_charMgr->cameraValues[3] = 7.0f;
    task->draw();
    EXPECT_EQ(task->map->camera.offsetEnable, 0);
    EXPECT_EQ(g_charMgr->cameraValues[2], 0.0f);
    EXPECT_EQ(g_charMgr->cameraValues[3], 0.0f);
    // One below the threshold of 4. The first draw switched the offset off, so it is switched on
    // again to show that the normal draw leaves it alone.
    task->hideFrames = 3;
    task->map->camera.offsetEnable = 1;
    task->draw();
    EXPECT_EQ(task->map->camera.offsetEnable, 1) << "below 4 the normal draw runs";
}

// No pass calls it; called, it draws the hand light's cone outside the two
// areas that have none, while the light is on and its battery not empty.
TEST_F(GameDraw, ThePlayerLightDrawsTheConeOnlyWhereAndWhileTheLightShines)
{
    const std::shared_ptr<CCharacter> player =
        g_charMgr->get(VW_CHARACTER_TYPE_PLAYER, g_charMgr->create(VW_CHARACTER_TYPE_PLAYER));
    ASSERT_NE(player, nullptr);
    // The light is drawn for the main player, so creating the character is not enough.
    g_charMgr->setMainPlayer(player->id, player);
    player->ghostLight = std::make_unique<CGhostLight>(CGhostLight::kAimed);
    // This manager lives on the stack, so the global must be nulled before the test returns. The
    // assertion above, which can leave early, runs before the global is set.
    CMapMgr maps;
    g_mapMgr = &maps;
    struct Case {
        const char* name;
        i32 mapId;
        u8 active;
        i32 battery;
        bool drawn;
    };
    // Battery state 1 still draws and 2 does not. The last two rows have a lit lamp with a good
    // battery, so only the area can suppress the cone.
    const Case cases[] = {
        {"lit", 1001, 1, 0, true},
        {"flickering", 1001, 1, 1, true},
        {"empty battery", 1001, 1, 2, false},
        {"off", 1001, 0, 0, false},
        {"town", 1000, 1, 0, false},
        {"area 1006", 1006, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        maps.mapId = c.mapId;
        player->ghostLight->active = c.active;
        player->ghostLight->batteryState = c.battery;
        ctx->reset();
        // Called on its own, the method relies on its caller for an open pass, so the test opens
        // one here and ends it after counting the draws.
        beginPairPass(*task->pair(1), 0u);
        task->drawPlayerLight();
        EXPECT_EQ(!draws().empty(), c.drawn);
        ctx->endPass();
        ctx->execute();
    }
    g_mapMgr = nullptr;
}

} // namespace

TEST_F(GameDraw, FadeModeTwoKeepsARunningFadeOffThePlayFrame)
{
    task->state = GAME_TASK_STATE_PLAY;
    g_screenView->fadeColour = 0xFF3060C0u;
    // A target and a frame count keep the fade running. The fade colour is the one that filled the
    // screen in the plain play frame test, so the pixel must now show something else.
    g_screenView->fadeTargetColour = 0xFF000000u;
    g_screenView->fadeFrames = 30;
    g_screenView->fadeMode = 2;
    task->draw();
    const u32 got = backBufferCentre();
    EXPECT_NE(got, 0xFF3060C0u);
}
