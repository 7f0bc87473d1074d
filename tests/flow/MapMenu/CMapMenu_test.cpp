// The statue map: which statues show, the choice by direction, the eased
// move, Decide on the opening statue, and the marker click.
#include "flow/support/MenuGameWorld.h"

#include "flow/MapMenu/CMapMenu.h"
#include "framework/ResourceFiles/CTextureFile.h"
#include "framework/ScriptMgr/CScriptMgr.h"
#include "world/Map/CMap.h"
#include "world/Map/CMapMgr.h"

namespace {

using namespace menutest;

// Region 1000 on a 1024 x 1024 picture: 896 pixels of map over 39296 map units.
constexpr f32 kUnitsPerPixel = 39296.0f / 896.0f;

class MapMenu : public MenuGameWorld {
protected:
    void SetUp() override
    {
        MenuGameWorld::SetUp();
        g_mapMgr = new CMapMgr();
        g_mapMgr->mapId = 1000;
        g_scriptMgr = new CScriptMgr();
        map = std::make_shared<CMap>();
        g_scriptMgr->setCurrentMap(map);
        picture.width = picture.height = 1024;
    }
    void TearDown() override
    {
        MenuGameWorld::TearDown();
        delete g_scriptMgr;
        g_scriptMgr = nullptr;
        delete g_mapMgr;
        g_mapMgr = nullptr;
    }
    // A found statue at picture position (px, py) of region 1000's map.
    void statue(u32 id, f32 px, f32 py, bool found = true, f32 left = 35995.0f, f32 top = 3766.0f)
    {
        map->jizoPoints.push_back({id, left + (px - 64.0f) * kUnitsPerPixel, top + (py - 64.0f) * kUnitsPerPixel, 0});
        if (found)
            g_gameData->flags->set(i32(24100 + id), 1);
    }
    void open(i32 initial)
    {
        endScreen();
        screen = menu = new CMapMenu(initial);
        menu->fullMapTexture = &picture;
        takeSounds();
    }
    std::shared_ptr<CMap> map;
    CTextureFile picture{900};
    CMapMenu* menu = nullptr;
};

} // namespace

TEST_F(MapMenu, OnlyFoundStatuesOfTheRegionsSlotsShow)
{
    statue(0, 512, 512);
    statue(1, 600, 512, false);
    statue(23, 400, 400);
    statue(24, 400, 400); // slot 28 does not exist
    g_menuMgr->mapMenuRequest = 1;
    open(g_menuMgr->mapMenuRequest);
    EXPECT_EQ(g_menuMgr->mapMenuRequest, -1);
    EXPECT_EQ(menu->points.size(), 2u);
    EXPECT_TRUE(menu->points.count(0) && menu->points.count(23));
    EXPECT_EQ(menu->initialPoint, -1) << "the opening statue is not shown";
    EXPECT_EQ(menu->selectedPoint, 0);

    // Region 1006: slot index - 96, so 50 would be a negative slot and 100 is slot 4.
    g_mapMgr->mapId = 1006;
    map->jizoPoints.clear();
    statue(50, 300, 300, true, 2048.0f, 22528.0f);
    statue(100, 300, 300, true, 2048.0f, 22528.0f);
    open(100);
    EXPECT_EQ(menu->points.size(), 1u);
    EXPECT_TRUE(menu->points.count(100));
    EXPECT_EQ(menu->markerSlot(100), 4);
    EXPECT_EQ(menu->initialPoint, 100);

    // No statue at all: Decide is refused, only Cancel closes.
    map->jizoPoints.clear();
    open(-1);
    EXPECT_EQ(menu->selectedPoint, -1);
    EXPECT_EQ(menu->viewX, 0);
    frame(kActionDecide);
    EXPECT_EQ(takeSounds(), (std::vector<i32>{14}));
    frame(kActionCancel);
    EXPECT_EQ(g_menuMgr->result, 1);
    EXPECT_EQ(g_menuMgr->pageResult, -1);
}

TEST_F(MapMenu, ADirectionTakesANarrowNearStatueOverANearerWideOne)
{
    statue(1, 512, 512);
    statue(2, 612, 596); // 40 degrees below the right, 130 px away
    statue(3, 812, 562); // under 10 degrees, 304 px away
    open(1);
    EXPECT_EQ(menu->selectInDirection(1, 0), 3);
    EXPECT_EQ(menu->selectInDirection(0, -1), -1) << "nothing within 60 degrees above";
    frame(kActionUp);
    EXPECT_TRUE(takeSounds().empty());
    EXPECT_EQ(menu->moveFrames, 0);
    EXPECT_EQ(menu->selectInDirection(1, 1), 2);
}

TEST_F(MapMenu, AMoveTakesTwelveEasedFramesAndDecideRefusesTheOpeningStatue)
{
    statue(1, 512, 512);
    statue(2, 752, 512);
    open(1);
    frame(kActionDecide);
    EXPECT_EQ(takeSounds(), (std::vector<i32>{14}));
    EXPECT_EQ(g_menuMgr->result, 0);
    frame(kActionRight);
    EXPECT_EQ(takeSounds(), (std::vector<i32>{12}));
    EXPECT_EQ(menu->moveFrames, 12);
    EXPECT_EQ(menu->previousPoint, 1);
    std::vector<i32> views;
    for (int i = 0; i < 12; ++i) {
        frame();
        views.push_back(menu->viewX);
    }
    EXPECT_EQ(menu->previousPoint, -1);
    // c = 512 + 240 t with t = 1 - (n / 12)^2, view = -(c - 480).
    EXPECT_EQ(views.front(), -i32(512.0f + 240.0f * (1.0f - (11.0f / 12) * (11.0f / 12)) - 480.0f));
    EXPECT_EQ(views.back(), -(752 - 480));
    frame(kActionDecide);
    EXPECT_EQ(g_menuMgr->pageResult, 2);
    EXPECT_EQ(g_menuMgr->result, 1);
}

TEST_F(MapMenu, TheMouseSelectsWithin32PixelsAndAClickOnTheSelectedMarkerConfirms)
{
    statue(1, 512, 512);
    statue(2, 612, 512);
    open(1);
    menu->viewX = menu->viewY = -32; // the picture's view on the screen
    pointAt(612 - 32 + 31, 512 - 32);
    frame();
    EXPECT_EQ(menu->selectedPoint, 2) << "31 pixels from the marker";
    EXPECT_EQ(takeSounds(), (std::vector<i32>{12}));
    for (int i = 0; i < 12; ++i)
        frame();
    menu->viewX = menu->viewY = -32;
    pointAt(512 - 32 + 32, 512 - 32);
    frame();
    EXPECT_EQ(menu->selectedPoint, 2) << "32 pixels is too far";
    // A click on the opening statue's marker, once selected, confirms it.
    pointAt(512 - 32, 512 - 32);
    frame();
    for (int i = 0; i < 12; ++i)
        frame();
    menu->viewX = menu->viewY = -32;
    click(512 - 32, 512 - 32);
    frame();
    EXPECT_EQ(g_menuMgr->result, 1);
    EXPECT_EQ(g_menuMgr->pageResult, 1);
}
