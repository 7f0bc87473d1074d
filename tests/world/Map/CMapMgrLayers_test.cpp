// The scroll layers in motion: following the camera with the wrap at the
// texture's width, drift, fades, the restart, and the sprites they draw.
#include "ScrollLayerWorld.h"

#include <gtest/gtest.h>

using namespace scrolltest;

namespace {

class MapMgrLayers : public ScrollLayerWorld {
protected:
    CMapMgr& mgr() { return *g_mapMgr; }

    // Sets the map up with its textures loaded and the layers on.
    void start(i32 id)
    {
        mgr().setScroll(id);
        settle();
        mgr().setScrollUseFlag(1);
    }
    // One frame with the camera at (x, y).
    void frameAt(CCharacter& player, f32 x, f32 y)
    {
        player.scrollX = x;
        player.scrollY = y;
        mgr().update();
    }
};

TEST_F(MapMgrLayers, LayersFollowTheCameraAndWrapAtTheirTexturesWidth)
{
    // Layer 0: two 64-pixel textures from x 20; for that base and width
    // r = -20 rem 64 = -20, so the bounds are lo = -84 and hi = 44.
    // Layer 1: one 64-pixel texture from x -50, held until it catches up.
    std::vector<ScrollMap> maps;
    for (u32 key : {1002u, 1005u, 1007u}) {
        ScrollMap m = layeredMap(key, {2, 1});
        m.list.layerX[0] = 20;
        m.list.layerY[0] = 7;
        m.list.layerX[1] = -50;
        m.x.factor[0] = 1.0f;
        m.y.factor[0] = 0.5f;
        m.x.factor[1] = 1.0f;
        maps.push_back(m);
        for (int j = 0; j < 2; ++j)
            writeTexture("mapScroll" + std::to_string(key) + "0" + std::to_string(j) + ".tga", 64, 16);
        writeTexture("mapScroll" + std::to_string(key) + "10.tga", 64, 16);
    }
    loadTables(maps);
    auto player = cameraPlayer();

    for (const i32 id : {1002, 1005, 1007}) {
        SCOPED_TRACE(id);
        const bool wraps = id == 1002;
        const std::string name = "mapScroll" + std::to_string(id);
        start(id);

        // The first frame only learns where the camera is.
        frameAt(*player, 1000.0f, 500.0f);
        EXPECT_EQ(mgr().lastCameraX, 1000.0f);
        EXPECT_EQ(mgr().lastCameraY, 500.0f);
        frameAt(*player, 1000.0f, 500.0f);
        EXPECT_EQ(mgr().layerOffset[0].x, 0.0f);

        frameAt(*player, 990.0f, 496.0f);
        EXPECT_EQ(mgr().layerOffset[0].x, 10.0f);
        EXPECT_EQ(mgr().layerOffset[0].y, 2.0f);
        EXPECT_EQ(mgr().layerOffset[1].x, 10.0f); // 10 - 50 < 0: held
        EXPECT_EQ(mgr().layerBaseX[1], -50.0f);
        EXPECT_EQ(mgr().lastCameraX, 990.0f);
        EXPECT_EQ(mgr().lastCameraY, 496.0f);

        // 50 is past hi: back to -base, and the copies turn from 1, 0, 1 to
        // 0, 1, 0. Layer 1 reaches its base: both start over from 0.
        frameAt(*player, 950.0f, 496.0f);
        EXPECT_EQ(mgr().layerOffset[0].x, wraps ? -20.0f : 50.0f);
        const char* turned = wraps ? "0.tga" : "1.tga";
        const char* middle = wraps ? "1.tga" : "0.tga";
        EXPECT_EQ(shown(0, 0), name + "0" + turned);
        EXPECT_EQ(shown(0, 1), name + "0" + middle);
        EXPECT_EQ(shown(0, 2), name + "0" + turned);
        EXPECT_EQ(mgr().lastCameraX, 950.0f);
        EXPECT_EQ(mgr().layerBaseX[1], 0.0f);
        EXPECT_EQ(mgr().layerOffset[1].x, 0.0f);

        // The vertical bound is the horizontal hi: 2 + 48 > 44 sends y to -7.
        frameAt(*player, 950.0f, 400.0f);
        EXPECT_EQ(mgr().layerOffset[0].y, wraps ? -7.0f : 50.0f);
        EXPECT_EQ(mgr().lastCameraY, 400.0f);
    }
}

TEST_F(MapMgrLayers, DriftRunsWithoutAPlayerAndStartsOverAtItsLimit)
{
    // Layer 0 drifts from x 900 (limit 960 - 900 = 60); layer 1 has only a
    // vertical speed, which moves nothing on its own.
    ScrollMap m = layeredMap(1002, {2, 1});
    m.list.layerX[0] = 900;
    m.x.speed[0] = 10.0f;
    m.y.speed[0] = 3.0f;
    m.y.speed[1] = 5.0f;
    loadTables({m});
    start(1002);

    mgr().cameraScroll = 0;
    mgr().update();
    EXPECT_EQ(mgr().layerOffset[0].x, 0.0f); // not following: nothing moves
    mgr().cameraScroll = 1;

    for (int frame = 1; frame <= 6; ++frame)
        mgr().update();
    EXPECT_EQ(mgr().layerOffset[0].x, 60.0f);
    EXPECT_EQ(shown(0, 0), "mapScroll100201.tga");
    mgr().update();
    EXPECT_EQ(mgr().layerOffset[0].x, 0.0f);
    EXPECT_EQ(mgr().layerOffset[0].y, 21.0f);
    EXPECT_EQ(shown(0, 0), "mapScroll100200.tga");
    EXPECT_EQ(shown(0, 1), "mapScroll100201.tga");
    EXPECT_EQ(mgr().layerOffset[1].y, 0.0f);

    // The restart puts every layer back and its copies on their first textures.
    mgr().layerOffset[8] = {4.0f, 4.0f};
    mgr().cameraScroll = 0;
    mgr().restartScrollLayers();
    for (const CMapMgr::Offset& o : mgr().layerOffset) {
        EXPECT_EQ(o.x, 0.0f);
        EXPECT_EQ(o.y, 0.0f);
    }
    EXPECT_EQ(shown(0, 0), "mapScroll100201.tga");
    EXPECT_EQ(mgr().cameraScroll, 1);
    EXPECT_EQ(mgr().lastCameraX, 99999.0f);
    EXPECT_EQ(mgr().cameraX, 0.0f);
}

TEST_F(MapMgrLayers, FadesRunTheirFramesOrJumpAndAFadeOutKeepsTheLayersGoing)
{
    ScrollMap m = layeredMap(1002, {1});
    m.x.speed[0] = 1.0f;
    m.list.layerX[0] = -10000; // a drift limit far away
    loadTables({m});
    writeTexture("mapScroll100200.tga", 8, 8);
    currentMap();
    start(1002);

    // 15 frames at 30 per second are 30 here.
    mgr().setScrollFade(0, 15);
    EXPECT_EQ(mgr().scrollFadingOut, 1);
    EXPECT_EQ(mgr().fadeFrames, 30.0f);
    EXPECT_EQ(mgr().fadeStep, -8.5f);
    mgr().setScrollUseFlag(0);
    for (int frame = 1; frame <= 29; ++frame) {
        mgr().update();
        mgr().draw();
        ASSERT_EQ(drawnQuads().size(), 3u) << frame;
    }
    EXPECT_EQ(mgr().layerOffset[0].x, 29.0f);
    mgr().draw();
    EXPECT_EQ(drawnQuads()[0].colour, 0x08FFFFFFu); // 8.5 drawn as 8
    mgr().update();
    EXPECT_EQ(mgr().fadeAlpha, 0.0f);
    EXPECT_EQ(mgr().scrollFadingOut, 0);
    mgr().draw();
    EXPECT_TRUE(drawnQuads().empty());
    mgr().update();
    EXPECT_EQ(mgr().layerOffset[0].x, 29.0f); // ended: no more drift

    struct Jump {
        i32 alpha, frames;
        f32 result;
    };
    for (const Jump& c : {Jump{200, 0, 200.0f}, Jump{10, -4, 10.0f}, Jump{300, 0, 255.0f}, Jump{-20, -1, 0.0f},
             Jump{90, 2, 90.0f}}) {
        SCOPED_TRACE(testing::Message() << c.alpha << " over " << c.frames);
        // Each starts in the middle of a fade-out, which the jump ends.
        mgr().fadeAlpha = 128.0f;
        mgr().setScrollFade(0, 10);
        mgr().update();
        mgr().setScrollFade(c.alpha, c.frames);
        if (c.frames <= 0) {
            EXPECT_EQ(mgr().fadeAlpha, c.result);
            EXPECT_EQ(mgr().scrollFadingOut, 0);
        }
        for (int frame = 0; frame < 4; ++frame)
            mgr().update();
        EXPECT_EQ(mgr().fadeAlpha, c.result);
        EXPECT_EQ(mgr().fadeTarget, c.result);
        EXPECT_EQ(mgr().scrollFadingOut, 0);
    }
}

TEST_F(MapMgrLayers, CopiesDrawAtTheirPositionsWithTheFadeAlpha)
{
    // Layer 0 (two 100 x 600 textures) and layer 3 (one 50 x 40, 272 lower).
    std::vector<ScrollMap> maps;
    for (u32 key : {1002u, 1005u}) {
        ScrollMap m = layeredMap(key, {2, 0, 0, 1});
        m.list.partX = 10;
        m.list.partY = 20;
        m.list.layerX[0] = 30;
        m.list.layerY[0] = 40;
        m.y.yShift[3] = 1;
        maps.push_back(m);
        const std::string name = "mapScroll" + std::to_string(key);
        writeTexture(name + "00.tga", 100, 600);
        writeTexture(name + "01.tga", 100, 600);
        writeTexture(name + "30.tga", 50, 40);
    }
    loadTables(maps);

    for (const i32 id : {1002, 1005}) {
        SCOPED_TRACE(id);
        start(id);
        mgr().draw();
        EXPECT_TRUE(drawnQuads().empty()) << "no current map";
        CMap& map = currentMap();
        map.camera.shakeX = 3.0f;
        map.camera.shakeY = -2.0f;
        mgr().layerOffset[0] = {5.0f, 6.0f};
        mgr().fadeAlpha = 128.9f;
        mgr().draw();
        const std::vector<Quad> quads = drawnQuads();

        std::vector<Quad> expected;
        const i32 first = id == 1005 ? 1 : 0, last = id == 1005 ? 1 : 2;
        for (i32 j = first; j <= last; ++j) // 30 + part + 5 + 3; 40 + 20 + 6 - 2 - 28 - 217.6
            expected.push_back({30.0f + 10.0f + 1200.0f * f32(1 - j) + 8.0f, -181.6f, 100.0f, 600.0f, 1.0f, 0});
        for (i32 j = first; j <= last; ++j) // 0 + 20 + 272 - 2 + 252
            expected.push_back({10.0f + 960.0f * f32(1 - j) + 3.0f, 542.0f, 50.0f, 40.0f, 0.97f, 0});
        ASSERT_EQ(quads.size(), expected.size());
        for (size_t k = 0; k < quads.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_NEAR(quads[k].x, expected[k].x, 1e-2);
            EXPECT_NEAR(quads[k].y, expected[k].y, 1e-2);
            EXPECT_NEAR(quads[k].w, expected[k].w, 1e-2);
            EXPECT_NEAR(quads[k].h, expected[k].h, 1e-2);
            EXPECT_FLOAT_EQ(quads[k].z, expected[k].z);
            EXPECT_EQ(quads[k].colour, 0x80FFFFFFu);
        }

        mgr().setScrollUseFlag(0);
        mgr().draw();
        EXPECT_TRUE(drawnQuads().empty()) << "layers off";
        mgr().fadeAlpha = 255.0f;
        g_scriptMgr->setCurrentMap({});
        map.camera.shakeX = map.camera.shakeY = 0.0f;
    }
}

} // namespace
