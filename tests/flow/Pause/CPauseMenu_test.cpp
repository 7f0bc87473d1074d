// The pause menu: its opening and hint, the minimap scroll and marker, the
// quit question, the menu page and the screens it runs inside.
#include "flow/support/MenuGameWorld.h"

#include "Pixie/PixieInstance.h"
#include "flow/Diary/CDiaryMenu.h"
#include "flow/ItemList/CItemListMenu.h"
#include "flow/Menu/MenuAnim.h"
#include "flow/Options/COptionMenu.h"
#include "flow/Pause/CPauseMenu.h"
#include "framework/Data/StringLists.h"
#include "framework/ResourceFiles/CTextureFile.h"
#include "framework/Text/CMessageWindowMgr.h"
#include "world/Character/CCharacter.h"
#include "world/Map/CMapMgr.h"
#include "writers/StringListWriter.h"

namespace {

using namespace menutest;

// Rows of the hint walk, in order.
const std::vector<i32> kHintFlags = {10390, 10431, 10450, 11061, 11210, 12062, 12110, 13010, 13110, 13111, 13133,
    14010, 14020, 14040, 15010, 15060, 15122, 16010, 16051, 16071, 17010, 18010, 18050, 18690, 19100};

// The pause menu's animations; the menu items' closing ones (base + 3)
// play once over four frames, the talisman's too.
std::vector<u8> pauseFile()
{
    // The second and third values, where given, are the length in frames and the play-once mark,
    // which is why closing the menu page can be timed against them.
    std::vector<TestAnimation> a;
    for (u16 n : {501, 502, 503, 1001, 1103, 1200, 1241, 1242, 1300})
        a.push_back({n});
    for (u16 base : {1210, 1220, 1230}) {
        // The three looping numbers of an item are told apart by the menu page test: base as first
        // shown, base + 1 while the cursor is on it, base + 2 after the cursor has left it. For
        // the first item that is 1210, 1211 and 1212.
        for (u16 k = 0; k < 3; ++k)
            a.push_back({u16(base + k)});
        a.push_back({u16(base + 3), 4, true});
    }
    a.push_back({1302, 4, true});
    return menuAnimationFile("6010", a);
}

// Fixture for a pause menu run through the real menu manager. A test prepares the world (area,
// player, pictures, protagonist) before open(), because the menu takes its player cell, map offset
// and pictures while opening; step() then plays frames. The menu pointer follows the manager's
// current screen, so it is stale once a step returns 1 or another open() replaces the screen.
class PauseMenu : public MenuGameWorld {
protected:
    void SetUp() override
    {
        // The base world must stand before the map manager is added to it. TearDown undoes this in
        // the opposite sense for the menu, which is reset first.
        MenuGameWorld::SetUp();
        g_mapMgr = new CMapMgr();
        // Area 1000 has neither the separate grid of 1006 nor the fixed point of 1003, so a test
        // gets the ordinary map unless it sets another id.
        g_mapMgr->mapId = 1000;
        getDisplaySettings().quit.store(0);
    }
    void TearDown() override
    {
        // The quit request lives in global settings and would outlast the fixture, so it is
        // cleared on both sides of a test.
        getDisplaySettings().quit.store(0);
        // The menu closes while the world and the map manager it was opened with still exist;
        // deleting those first would leave it with dangling globals.
        g_menuMgr->reset();
        MenuGameWorld::TearDown();
        delete g_mapMgr;
        g_mapMgr = nullptr;
        // The string list pointers are global too. Left set, the lists loaded by the hint test
        // would show up in the next one.
        g_stringLists[0] = g_stringLists[1] = nullptr;
    }
    // A loaded picture "<name>.tga" of the size; the test world makes no
    // textures, so the size is set by hand.
    void picture(const std::string& name, u32 w, u32 h)
    {
        const std::string file = name + ".tga";
        writeData(file, std::vector<u8>(32, 0));
        auto* t = new CTextureFile(nextDataId++);
        ASSERT_TRUE(g_resourceMgr->request(file.c_str(), t));
        // A failed load also ends the wait, because the tests need the entry under its name and
        // the size set below, not any pixels.
        ASSERT_TRUE(stepUntil([&] { return t->loaded != 0 || t->failed(); }));
        t->width = w;
        t->height = h;
    }
    void player(f32 x, f32 y)
    {
        // The fixture keeps its own reference, so the character lives on when a test resets
        // mainPlayer to play without one.
        hero = std::make_shared<CCharacter>(VW_CHARACTER_TYPE_PLAYER, 0);
        hero->x = x;
        hero->y = y;
        g_charMgr->mainPlayer = hero;
    }
    // Opened through the manager, as the in-game scene does.
    CPauseMenu& open()
    {
        g_menuMgr->openPauseMenu();
        // Refreshed on every call, so a second open() in the same test moves the pointer to the
        // new screen instead of leaving it on the replaced one.
        menu = dynamic_cast<CPauseMenu*>(g_menuMgr->screen);
        EXPECT_NE(menu, nullptr);
        return *menu;
    }
    // One frame of the manager and the animations.
    i32 step(i32 action = -1)
    {
        if (action >= 0)
            press(action);
        // Input goes in before the update and is cleared after it, so a press lasts exactly one
        // frame. Animations advance after the menu has run, so the menu sees an animation's end
        // one update later.
        const i32 r = g_menuMgr->update();
        animationFrame();
        clearFrameInput();
        // A repeat lock set by the menu in this frame must not swallow the input of the next step.
        g_padState.repeatLocked = 0;
        return r;
    }
    // Holds the actions for one frame.
    i32 hold(std::initializer_list<i32> actions)
    {
        for (i32 a : actions) {
            // Scrolling reads keys that are down, not press events, so the action is translated to
            // its bound key and that key's state is set directly.
            const u32 code = u32(getInputConfig().keyBinding[a]);
            g_keyboard.down[code] = 0x80;
        }
        return step();
    }
    i32 animationOf(i32 entry) const { return menuanim::animationNumber(menu->anims[entry]); }
    // An entry without an animation counts as not shown, so the check also works when no animation
    // file is loaded.
    bool shown(i32 entry) const { return menu->anims[entry] && menu->anims[entry]->enabled; }
    size_t windowCount() const { return g_graResTable->messageWindowMgr->textWindows.size(); }

    std::shared_ptr<CCharacter> hero;
    CPauseMenu* menu = nullptr;
};

} // namespace

TEST_F(PauseMenu, TheHintIsTheTextOfTheFirstFlagNotSet)
{
    // Row r normally gives text 90001 + r: with 3 rows set the first clear one is row 3, hence
    // 90004. Rows 12 and 13 share 90013, and row 14 is back on the formula with 90015. With all 25
    // set, or with the ending flag 18800 whatever the rows hold, the text is 90028.
    struct Case {
        i32 rowsSet;
        bool ending;
        u32 text;
    } cases[] = {
        {0, false, 90001}, {3, false, 90004}, {12, false, 90013}, {13, false, 90013}, {14, false, 90015},
        {25, false, 90028}, {0, true, 90028}, {5, true, 90028},
    };
    for (const Case& c : cases) {
        // Fresh game data for each case, since flags set for an earlier one would otherwise move
        // the first clear row.
        delete g_gameData;
        g_gameData = new CGameData();
        for (i32 r = 0; r < c.rowsSet; ++r)
            g_gameData->flags->set(kHintFlags[size_t(r)], 1);
        if (c.ending)
            g_gameData->flags->set(18800, 1);
        EXPECT_EQ(pauseHintText(), c.text) << c.rowsSet << " rows set, ending " << c.ending;
    }
}

TEST_F(PauseMenu, TheFirstUpdateOpensTheTopPageAndShowsTheHintAgain)
{
    // Both lists carry 90001, the text for a game with no rows set, but with different words, so
    // the hint's line tells which list was read.
    writeData(kStringListFileNames[0], tools::writeStringList({{90001, "find the key"}}));
    writeData(kStringListFileNames[1], tools::writeStringList({{90001, "kagi"}}));
    loadStringLists();
    ASSERT_TRUE(stepUntil([] { return stringListsLoaded() || stringListsFailed(); }));
    loadAnimationFile(6010, pauseFile());
    // A window left over from before; opening the menu has to remove it, or the count below would
    // be 2.
    g_graResTable->messageWindowMgr->createTextWindow(0, -1, false, false);
    open();
    EXPECT_EQ(menu->state, PAUSE_MENU_STATE_OPEN);
    EXPECT_EQ(menu->nextState, PAUSE_MENU_STATE_TOP);
    ASSERT_EQ(windowCount(), 1u) << "the windows open before are gone, the hint shows";
    // The opening state lasts until this update, which moves nextState into state. The hint is
    // made anew there, and the count staying at 1 shows that the earlier window was replaced and
    // not added to.
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(menu->state, PAUSE_MENU_STATE_TOP);
    ASSERT_EQ(windowCount(), 1u);
    const CTextWindow& hint = g_graResTable->messageWindowMgr->textWindows[0];
    ASSERT_FALSE(hint.lines.empty());
    EXPECT_STREQ(hint.lines[0].text, "kagi");
    EXPECT_EQ(hint.scaleX, 0.8f);
    EXPECT_EQ(animationOf(5), 501);
    EXPECT_EQ(animationOf(1), 1103);
    EXPECT_EQ(animationOf(2), 1001);
    for (i32 entry : {6, 7, 8, 9})
        EXPECT_FALSE(shown(entry)) << entry;
}

TEST_F(PauseMenu, TheSecondProtagonistsMapCentresOnThePlayerAndScrollsWithinTheScreen)
{
    picture("ui_minimap_1", 2048, 2048);
    // The grid starts at 35995, 3766 with cells of 614 units; the extra 1 puts the hero just
    // inside the cell instead of on its border.
    player(35995.0f + 614.0f * 10 + 1, 3766.0f + 614.0f * 20 + 1); // cell (10, 20)
    open();
    EXPECT_EQ(menu->playerCellX, 10);
    EXPECT_EQ(menu->playerCellY, 20);
    // Cell size 2048 / 64 = 32 without a border outside area 1006.
    EXPECT_EQ(menu->mapOffsetX, 480 - 10 * 32 - 16);
    // The middle of the player's cell lands on the middle of the screen: 480 - 320 - 16 = 144
    // across and 272 - 640 - 16 = -384 down. The positive 144 shows that opening does not yet
    // clamp the offset.
    EXPECT_EQ(menu->mapOffsetY, 272 - 20 * 32 - 16);
    step();
    // -500 is far from both limits on either axis (0, and -1088 across or -1504 down), so the
    // cases below measure speed without clamping.
    menu->mapOffsetX = menu->mapOffsetY = -500;

    struct Case {
        const char* what;
        std::initializer_list<i32> held;
        // Offsets move the picture, so Left gives a positive x speed. Opposite keys cancel, the
        // page key triples 10 to 30, and a diagonal is divided by the square root of 2 to keep the
        // same overall speed.
        f32 vx, vy;
    } cases[] = {
        {"left", {kActionLeft}, 10, 0},
        {"left and right", {kActionLeft, kActionRight}, 0, 0},
        {"down, fast", {kActionDown, kActionPageRight}, 0, -30},
        {"up and right", {kActionUp, kActionRight}, -10 / std::sqrt(2.0f), 10 / std::sqrt(2.0f)},
    };
    for (const Case& c : cases) {
        const i32 x = menu->mapOffsetX, y = menu->mapOffsetY;
        hold(c.held);
        EXPECT_FLOAT_EQ(menu->scrollVX, c.vx) << c.what;
        EXPECT_FLOAT_EQ(menu->scrollVY, c.vy) << c.what;
        // The offset moves by the speed cut to a whole number: 7.07 on the diagonal moves it by 7,
        // and -7.07 by -7.
        EXPECT_EQ(menu->mapOffsetX, x + i32(c.vx)) << c.what;
        EXPECT_EQ(menu->mapOffsetY, y + i32(c.vy)) << c.what;
    }
    // Released, the scroll slows by 0.66 a frame and stops below 1.
    menu->scrollVX = 10;
    menu->scrollVY = 0;
    std::vector<f32> speeds;
    for (int i = 0; i < 7; ++i) {
        step();
        speeds.push_back(menu->scrollVX);
    }
    EXPECT_FLOAT_EQ(speeds[0], 6.6f);
    EXPECT_FLOAT_EQ(speeds[1], 6.6f * 0.66f);
    // From 10 the speeds run 6.6, 4.36, 2.87, 1.90, 1.25; the next product, 0.83, is below 1, so
    // the scroll must be at rest by the seventh frame.
    EXPECT_EQ(speeds[6], 0.0f);

    // A drag moves the map by exactly the mouse's movement.
    const i32 x = menu->mapOffsetX, y = menu->mapOffsetY;
    click(300, 300);
    step();
    // The first point equals the click and the last repeats the one before it, so both add
    // nothing. The moves between them sum to 10 + 20 = 30 across and -4 - 6 = -10 down.
    for (auto [mx, my] : {std::pair{300, 300}, std::pair{310, 296}, std::pair{330, 290}, std::pair{330, 290}}) {
        pointAt(mx, my);
        mouseEvent(mouseevent::kPrimaryHeld);
        step();
    }
    EXPECT_EQ(menu->mapOffsetX, x + 30);
    EXPECT_EQ(menu->mapOffsetY, y - 10);

    // The edges hold: the picture never leaves the screen.
    for (int i = 0; i < 200; ++i)
        hold({kActionLeft, kActionUp, kActionPageRight});
    EXPECT_EQ(menu->mapOffsetX, 0);
    EXPECT_EQ(menu->mapOffsetY, 0);
    for (int i = 0; i < 200; ++i)
        hold({kActionRight, kActionDown, kActionPageRight});
    // The lower limit is screen size minus picture size, -1088 and -1504. Fast diagonal scrolling
    // covers 21 pixels a frame on each axis, so 200 frames (4200 pixels) reach it from anywhere.
    EXPECT_EQ(menu->mapOffsetX, 960 - 2048);
    EXPECT_EQ(menu->mapOffsetY, 544 - 2048);
}

TEST_F(PauseMenu, TheMapsEdgeCases)
{
    // Area 1006: its own grid and picture, a border of 1/16 and a margin of 80.
    g_mapMgr->mapId = 1006;
    picture("ui_minimap_old_1", 1024, 1024);
    // This area's grid starts at 2048, 22528 with cells of 512 units, so the hero stands in column
    // 3, row 4.
    player(2048.0f + 512.0f * 3 + 1, 22528.0f + 512.0f * 4 + 1);
    open();
    EXPECT_EQ(menu->playerCellX, 3);
    EXPECT_EQ(menu->mapOffsetX, 480 - 3 * 14 - 7 - 64) << "(1024 - 128) / 64 = 14 a cell";
    step();
    for (int i = 0; i < 200; ++i)
        hold({kActionLeft, kActionUp, kActionPageRight});
    // The drawing adds the margin of 80 to the offset, so the upper limit of -80 puts the
    // picture's top edge exactly on the screen's.
    EXPECT_EQ(menu->mapOffsetY, -80);

    // A town area shows its fixed point; a picture smaller than the screen
    // keeps its corner at the screen's.
    g_mapMgr->mapId = 1003;
    picture("ui_minimap_1", 512, 256);
    open();
    // The hero still stands at the coordinates given for area 1006, so these values can come only
    // from the town's fixed point.
    EXPECT_EQ(menu->playerX, 47743.0f);
    EXPECT_EQ(menu->playerY, 18945.0f);
    step();
    hold({kActionRight});
    // With 512 pixels in a 960 wide screen the usual lower limit would be 448, above the upper
    // one; the offset is held at 0 instead.
    EXPECT_EQ(menu->mapOffsetX, 0);
    EXPECT_EQ(menu->mapOffsetY, 0);

    // No main player: no cell, no marker, centred as outside the grid.
    g_charMgr->mainPlayer.reset();
    open();
    // Column -1 goes through the usual centring: cells are 512 / 64 = 8 pixels, so the offset is
    // 480 + 8 - 4 = 484.
    EXPECT_EQ(menu->playerCellX, -1);
    EXPECT_EQ(menu->mapOffsetX, 480 + 8 - 4);
    EXPECT_FALSE(menu->hasPlayer);

    // No picture: nothing scrolls.
    g_mapMgr->mapId = 1000;
    g_language = 0; // "ui_minimap_1_en" is not loaded
    player(40000, 8000);
    open();
    EXPECT_EQ(menu->minimapTexture, nullptr);
    step();
    const i32 x = menu->mapOffsetX;
    hold({kActionLeft});
    EXPECT_EQ(menu->mapOffsetX, x);
}

TEST_F(PauseMenu, TheFirstProtagonistHasNoMapToScrollAndOtherAreas)
{
    g_charMgr->playerGroup = 1;
    // The minimap is loaded on purpose: the map stays still below because of the protagonist, not
    // because a picture is missing.
    picture("ui_minimap_1", 2048, 2048);
    player(40000, 8000);
    loadAnimationFile(6010, pauseFile());
    open();
    step();
    EXPECT_EQ(animationOf(5), 503);
    EXPECT_FALSE(shown(3)) << "no marker";
    const i32 x = menu->mapOffsetX, y = menu->mapOffsetY;
    hold({kActionLeft, kActionUp});
    EXPECT_EQ(menu->mapOffsetX, x);
    EXPECT_EQ(menu->mapOffsetY, y);
    // Japanese, first protagonist: close x 842-926, quit 644-827, menu 460-620.
    EXPECT_EQ(menu->rects[CPauseMenu::kAreaClose].left, 842);
    EXPECT_EQ(menu->rects[CPauseMenu::kAreaQuit].right, 827);
    click(470, 500);
    step();
    // A click only records the next state; the page itself changes in the following update.
    EXPECT_EQ(menu->nextState, PAUSE_MENU_STATE_MENU);
    EXPECT_EQ(takeSounds(), (std::vector<i32>{24}));
}

TEST_F(PauseMenu, TheQuitQuestionAnswersKeysAndTheMouseAndYesQuits)
{
    loadAnimationFile(6010, pauseFile());
    open();
    step();
    step(kActionRevert);
    EXPECT_TRUE(menu->quitAsked);
    // Cursor 0 is yes and 1 is no, and the question's animation is 1241 plus the cursor. It opens
    // on no, so a second Decide closes it without quitting.
    EXPECT_EQ(menu->quitCursor, 1);
    EXPECT_EQ(animationOf(6), 1242);
    EXPECT_EQ(takeSounds(), (std::vector<i32>{11}));
    step(kActionLeft);
    EXPECT_EQ(menu->quitCursor, 0);
    EXPECT_EQ(animationOf(6), 1241);
    pointAt(540, 300); // the no area
    step();
    EXPECT_EQ(menu->quitCursor, 1);
    // Reading the sounds also empties the list, so the two entries are the key move and the
    // pointer move made since the last check.
    EXPECT_EQ(takeSounds(), (std::vector<i32>{12, 12}));
    step(kActionDecide);
    EXPECT_FALSE(menu->quitAsked) << "Decide on no closes the question";
    EXPECT_FALSE(shown(6));
    EXPECT_EQ(takeSounds(), (std::vector<i32>{13}));
    EXPECT_EQ(getDisplaySettings().quit.load(), 0);
    EXPECT_EQ(menu->state, PAUSE_MENU_STATE_TOP) << "Cancel closed the question, not the menu";

    click(700, 500); // the quit area
    step();
    EXPECT_TRUE(menu->quitAsked);
    // The cursor was put back on no when the question reopened; the clicked area alone decides the
    // answer.
    click(420, 300); // yes
    step();
    EXPECT_EQ(getDisplaySettings().quit.load(), 1);

    // With the question closed Cancel closes the pause menu.
    getDisplaySettings().quit.store(0);
    open();
    step();
    takeSounds();
    // A result of 1 makes the manager drop the screen, so from here on the test looks at the
    // manager and no longer at menu.
    EXPECT_EQ(step(kActionCancel), 1);
    EXPECT_EQ(g_menuMgr->screen, nullptr);
    EXPECT_EQ(takeSounds(), (std::vector<i32>{13}));
}

TEST_F(PauseMenu, TheMenuPageSkipsALockedDiaryAndClosesAfterItsAnimation)
{
    loadAnimationFile(6010, pauseFile());
    open();
    step();
    step(kActionMenu);
    // Page changes take two frames: the press sets nextState and the next update enters the page.
    step();
    ASSERT_EQ(menu->state, PAUSE_MENU_STATE_MENU);
    EXPECT_EQ(menu->cursor, 0);
    // Item n of the page uses entry 5 + n: items in 5, diary in 6, options in 7.
    EXPECT_EQ(animationOf(5), 1211);
    EXPECT_FALSE(shown(6)) << "the diary is locked before flag 10500";
    EXPECT_EQ(animationOf(7), 1230);
    EXPECT_EQ(animationOf(8), 1300);
    takeSounds();
    step(kActionDown);
    EXPECT_EQ(menu->cursor, 2);
    EXPECT_EQ(animationOf(7), 1231);
    EXPECT_EQ(animationOf(5), 1212);
    step(kActionUp);
    EXPECT_EQ(menu->cursor, 0);
    EXPECT_EQ(takeSounds(), (std::vector<i32>{12, 12}));
    pointAt(100, 200); // over the locked diary
    step();
    EXPECT_EQ(menu->cursor, 0);
    // Neither keys nor mouse can reach the locked item, so the cursor is forced there to show that
    // Decide checks the lock itself: it plays 14 and requests no page.
    menu->cursor = 1; // as a stale cursor would be
    step(kActionDecide);
    EXPECT_EQ(takeSounds(), (std::vector<i32>{14}));
    EXPECT_EQ(menu->nextState, -1);
    menu->cursor = 0;

    step(kActionCancel);
    EXPECT_EQ(takeSounds(), (std::vector<i32>{25}));
    EXPECT_EQ(animationOf(5), 1213);
    EXPECT_EQ(animationOf(8), 1302);
    int frames = 0;
    // The state stays on the menu page while 1213 and 1302 play; the limit of 20 frames keeps a
    // fault from hanging the test.
    while (menu->state == PAUSE_MENU_STATE_MENU && frames < 20) {
        step();
        ++frames;
    }
    EXPECT_EQ(menu->state, PAUSE_MENU_STATE_TOP);
    EXPECT_GE(frames, 4) << "the page waits for the closing animation";
    EXPECT_EQ(animationOf(5), 501);
}

TEST_F(PauseMenu, WithoutItsFileTheMenuPageStillClosesUnseen)
{
    open();
    step();
    step(kActionMenu);
    step();
    ASSERT_EQ(menu->state, PAUSE_MENU_STATE_MENU);
    // No entry has an animation here, so there is no end to wait for; a menu that insisted on one
    // would stay on this page forever.
    step(kActionCancel);
    step();
    step();
    EXPECT_EQ(menu->state, PAUSE_MENU_STATE_TOP);
}

TEST_F(PauseMenu, TheInnerScreensRunInsideAndTheirResultIsTakenAndCleared)
{
    // The diary must be unlocked for item 1 to be entered.
    g_gameData->flags->set(10500, 1);
    open();
    step();
    struct Case {
        i32 item;
        i32 state;
        i32 sound;
    } cases[] = {{0, PAUSE_MENU_STATE_ITEMS, 21}, {1, PAUSE_MENU_STATE_DIARY, 26}, {2, PAUSE_MENU_STATE_OPTIONS, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        menu->nextState = PAUSE_MENU_STATE_MENU;
        step();
        menu->cursor = c.item;
        step(kActionDecide);
        EXPECT_EQ(takeSounds(), (std::vector<i32>{c.sound}));
        step();
        ASSERT_EQ(menu->state, c.state);
        EXPECT_EQ(menu->itemList != nullptr, c.state == PAUSE_MENU_STATE_ITEMS);
        EXPECT_EQ(menu->diary != nullptr, c.state == PAUSE_MENU_STATE_DIARY);
        EXPECT_EQ(menu->optionMenu != nullptr, c.state == PAUSE_MENU_STATE_OPTIONS);
        // Pause may close the menu from anywhere but the options, so the manager's switch is 0
        // just while they run.
        EXPECT_EQ(g_menuMgr->pauseClosesMenu, c.state == PAUSE_MENU_STATE_OPTIONS ? 0 : 1);
        if (menu->itemList)
            EXPECT_EQ(menu->itemList->fixedList, -1);
        if (menu->diary)
            EXPECT_EQ(menu->diary->requestedPage, -1);
        // Cancel is repeated every fourth frame, so the test does not depend on when an inner
        // screen starts to take input. A result passed on to the manager would close the whole
        // pause menu, hence the 0 expected in every frame.
        for (int i = 0; i < 30 && menu->state == c.state; ++i)
            EXPECT_EQ(step(i % 4 == 0 ? kActionCancel : -1), 0) << "the inner screen's result stays inside";
        EXPECT_EQ(menu->state, PAUSE_MENU_STATE_MENU);
        EXPECT_EQ(menu->cursor, c.item);
        EXPECT_EQ(menu->itemList, nullptr);
        EXPECT_EQ(menu->diary, nullptr);
        EXPECT_EQ(menu->optionMenu, nullptr);
        takeSounds();
    }
    // Pause closes the menu page but not the options.
    menu->nextState = PAUSE_MENU_STATE_OPTIONS;
    step();
    EXPECT_EQ(step(kActionPause), 0);
    menu->nextState = PAUSE_MENU_STATE_MENU;
    step();
    EXPECT_EQ(step(kActionPause), 1);
}

TEST_F(PauseMenu, ComingBackFromTheOptionsInAnotherLanguageTakesItsPicturesAndAreas)
{
    picture("ui_minimap_1", 2048, 2048);
    picture("ui_minimap_1_en", 1024, 1024);
    // Just the English background exists, so backgroundTexture is null at first and becomes set
    // when the pictures are taken again.
    picture("ui_rinBG_en", 64, 64);
    player(40000, 8000);
    open();
    step();
    EXPECT_EQ(menu->minimapTexture->width, 2048u);
    EXPECT_EQ(menu->backgroundTexture, nullptr);
    EXPECT_EQ(menu->rects[CPauseMenu::kAreaClose].left, 857);
    menu->nextState = PAUSE_MENU_STATE_OPTIONS;
    step();
    // The language changes while the options are open. The widths, 2048 and 1024, tell which
    // minimap the menu holds afterwards.
    g_language = 0;
    for (int i = 0; i < 30 && menu->state == PAUSE_MENU_STATE_OPTIONS; ++i)
        step(i % 4 == 0 ? kActionCancel : -1);
    ASSERT_EQ(menu->state, PAUSE_MENU_STATE_MENU);
    ASSERT_NE(menu->minimapTexture, nullptr);
    EXPECT_EQ(menu->minimapTexture->width, 1024u);
    EXPECT_NE(menu->backgroundTexture, nullptr);
    EXPECT_EQ(menu->rects[CPauseMenu::kAreaClose].left, 780);
    EXPECT_EQ(menu->rects[CPauseMenu::kAreaDecide].right, 512);
    // term gives every reference back, twice over without harm.
    CTextureFile* english = menu->minimapTexture;
    // The first term gives back one reference and clears the pointer; the second finds nothing to
    // release, so the count drops by 1 and not by 2.
    const i32 refs = english->refs;
    menu->term();
    menu->term();
    EXPECT_EQ(english->refs, refs - 1);
    EXPECT_EQ(menu->minimapTexture, nullptr);
    EXPECT_EQ(windowCount(), 0u);
}
