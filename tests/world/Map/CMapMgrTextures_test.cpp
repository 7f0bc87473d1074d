// The map manager setting a map's scroll layers up: the layout from the
// tables, the layer textures and their names, the one-per-frame queue, and
// what happens when records or files are missing or broken.
#include "ScrollLayerWorld.h"

#include <gtest/gtest.h>

#include <limits>

using namespace scrolltest;

namespace {

// Fixture for the two ways a map's scroll textures get loaded. setScroll lays the layers out and
// requests their textures at once, while setScrollTexNo followed by loadScrollTextures only queues
// them for update() to request. The static helpers read the global manager directly, so they
// reflect its state at the moment of the call.
class MapMgrTextures : public ScrollLayerWorld {
protected:
    CMapMgr& mgr() { return *g_mapMgr; }

    // The layers' texture names by layer and slot, "" for an empty slot.
    static std::string slot(i32 layer, i32 j)
    {
        const CTextureFile* t = g_mapMgr->layerTextures[size_t(layer)][size_t(j)];
        return t ? t->name : "";
    }
    static std::vector<std::string> queuedNames()
    {
        // The names come out in queue order and the tests compare the whole list, so a change in
        // the order of layers or slots fails them too.
        std::vector<std::string> out;
        for (const CMapMgr::TextureName& n : g_mapMgr->pendingTextureNames)
            out.emplace_back(n.data());
        return out;
    }
    // Textures that the resource manager has been asked for and that have
    // not settled yet.
    static int inFlight()
    {
        int n = 0;
        // A queued texture that has not been requested is still in kResourceNone and does not
        // count. A failed one counts as settled, or a missing file would look like a load that
        // goes on forever.
        for (const CTextureFile* t : g_mapMgr->pendingTextures)
            if (t->state != kResourceNone && t->state != kResourceReady && !t->failed())
                ++n;
        return n;
    }
};

TEST_F(MapMgrTextures, SetScrollLaysTheNineLayersOutAndRequestsTheirTexturesAtOnce)
{
    // Layer 7's count of 5 is more than a layer holds; layer 8's is negative.
    ScrollMap m = layeredMap(1002, {2, 1, 0, 2, 1, 1, 2, 5, -1});
    m.list.partX = 100;
    m.list.partY = 50;
    // The values differ from layer to layer and between x and y, so a mixed-up index or axis shows
    // in the checks below.
    for (int i = 0; i < 9; ++i) {
        m.list.layerX[i] = 10 * i;
        m.list.layerY[i] = -5 * i;
        m.x.factor[i] = 0.1f * f32(i);
        m.x.speed[i] = f32(i);
        m.y.factor[i] = 0.2f * f32(i);
        m.y.speed[i] = -f32(i);
    }
    m.y.yShift[3] = 1;
    m.y.yShift[4] = 2; // only 1 shifts
    loadTables({m});
    // The 7s make a reset visible: an offset that reads 0 afterwards was cleared by setScroll, one
    // that still reads 7 was left alone.
    for (CMapMgr::Offset& o : mgr().layerOffset)
        o = {7.0f, 7.0f};
    // Both switches start on, because otherwise the zeros expected after setScroll would prove
    // nothing.
    mgr().scrollUse = 1;
    mgr().cameraScroll = 1;

    mgr().setScroll(1002);

    EXPECT_EQ(mgr().mapId, 1002);
    EXPECT_EQ(mgr().scrollUse, 0);
    EXPECT_EQ(mgr().cameraScroll, 0);
    EXPECT_EQ(mgr().layerCount, 9);
    ASSERT_NE(mgr().mapListRecord, nullptr);
    // The counts are clamped to what a layer can hold: the 5 of layer 7 becomes 2 and the -1 of
    // layer 8 becomes 0.
    const std::array<i32, 9> counts{2, 1, 0, 2, 1, 1, 2, 2, 0};
    EXPECT_EQ(mgr().layerTextureCount, counts);
    for (i32 i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        const size_t l = size_t(i);
        for (i32 j = 0; j < 2; ++j) {
            CTextureFile* t = mgr().layerTextures[l][size_t(j)];
            if (j >= counts[l]) {
                EXPECT_EQ(t, nullptr);
                continue;
            }
            ASSERT_NE(t, nullptr);
            // The name is the map key, the layer digit and the slot digit, and the id is 400 + 2 *
            // layer + slot. Layer 3, slot 1 is therefore mapScroll100231.tga with id 407.
            EXPECT_EQ(std::string(t->name), "mapScroll1002" + std::to_string(i) + std::to_string(j) + ".tga");
            EXPECT_EQ(t->id, 400 + 2 * i + j);
            EXPECT_EQ(t->refs, 1);
            // No update() has run yet, so a state other than kResourceNone means that setScroll
            // itself made the request.
            EXPECT_NE(t->state, kResourceNone);
        }
        // The three copies stand one spacing apart around partX, from right to left. Layer 0 has
        // them at 1300, 100 and -1100, the other layers at 1060, 100 and -860.
        const f32 spacing = i == 0 ? 1200.0f : 960.0f;
        // Layer 3 has yShift 1 and sits 272 lower, 50 + 272 = 322. Layer 4 has yShift 2 and stays
        // at 50.
        const f32 y = i == 3 ? 322.0f : 50.0f;
        for (i32 j = 0; j < 3; ++j) {
            const ScrollLayerPart& p = mgr().parts[l][size_t(j)];
            EXPECT_EQ(p.x, 100.0f + spacing * f32(1 - j));
            EXPECT_EQ(p.y, y);
            EXPECT_EQ(p.depth, mgr().layerDepth[l]);
        }
        EXPECT_EQ(mgr().layerBaseX[l], f32(10 * i));
        EXPECT_EQ(mgr().layerBaseY[l], f32(-5 * i));
        EXPECT_FLOAT_EQ(mgr().followFactorX[l], 0.1f * f32(i));
        EXPECT_EQ(mgr().autoSpeedX[l], f32(i));
        EXPECT_FLOAT_EQ(mgr().followFactorY[l], 0.2f * f32(i));
        EXPECT_EQ(mgr().autoSpeedY[l], -f32(i));
        // Only the first three layers' offsets start over.
        const f32 kept = i < 3 ? 0.0f : 7.0f;
        EXPECT_EQ(mgr().layerOffset[l].x, kept);
        EXPECT_EQ(mgr().layerOffset[l].y, kept);
    }
    // The immediate path bypasses the queue, so nothing is left for update() to request.
    EXPECT_TRUE(mgr().pendingTextures.empty());
    EXPECT_EQ(mgr().lastCameraX, 99999.0f);
    EXPECT_EQ(mgr().cameraY, 99999.0f);
    // Copies show the textures 1, 0, 1 of a pair and the one texture of a single.
    EXPECT_EQ(shown(0, 0), "mapScroll100201.tga");
    EXPECT_EQ(shown(0, 1), "mapScroll100200.tga");
    EXPECT_EQ(shown(0, 2), "mapScroll100201.tga");
    // A layer without textures still gets its three copies placed, but they show nothing.
    for (i32 j = 0; j < 3; ++j) {
        EXPECT_EQ(shown(1, j), "mapScroll100210.tga");
        EXPECT_EQ(shown(2, j), "");
    }
}

// Each case takes away one thing the layers need: the scrollLayers switch, visibility under flag
// 30, or a row in one of the tables. The list record is kept when only the x or y row is missing,
// so a non-null mapListRecord does not mean that there are layers.
TEST_F(MapMgrTextures, WithoutLayersOrWithoutARecordNothingIsRequestedAndNothingWaits)
{
    ScrollMap flat = layeredMap(2001, {1});
    flat.list.scrollLayers = 0;
    ScrollMap hidden = layeredMap(2002, {1});
    ScrollMap noList = layeredMap(2003, {1});
    noList.inList = false;
    ScrollMap noX = layeredMap(2004, {1});
    noX.inX = false;
    ScrollMap noY = layeredMap(2005, {1});
    noY.inY = false;
    loadTables({flat, hidden, noList, noX, noY});
    // draw() shows nothing without a current map, so the empty quad list below only means
    // something with one in place.
    currentMap();
    struct Case {
        i32 id;
        bool flag30;
        bool hasRecord;
        i32 set = 0;
    };
    // The last: a texture set from a script whose key would not fit.
    for (const Case& c : {Case{2001, false, true}, Case{2002, true, true}, Case{2003, false, false},
             Case{2004, false, true}, Case{2005, false, true}, Case{2999, false, false},
             Case{1000, false, false, std::numeric_limits<i32>::max()}}) {
        SCOPED_TRACE(c.id);
        g_gameData->flags->reset();
        setFlag(30, c.flag30);
        mgr().textureSet = c.set;
        // A count left over from an earlier map has to go back to 0 even when setup stops early.
        mgr().layerCount = 9;
        mgr().setScroll(c.id);
        EXPECT_EQ(mgr().layerCount, 0);
        EXPECT_EQ(mgr().mapListRecord != nullptr, c.hasRecord);
        for (const auto& layer : mgr().layerTextures)
            for (const CTextureFile* t : layer)
                EXPECT_EQ(t, nullptr);
        const std::string first = "mapScroll" + std::to_string(c.id) + "00.tga";
        // The resource manager does not know the name, so no request went out, not even one that
        // failed.
        EXPECT_EQ(g_resourceMgr->find(first.c_str()), nullptr);

        // The queued path has to come to the same result as the immediate one: no entries at all.
        mgr().setScrollTexNo(c.id);
        mgr().loadScrollTextures();
        EXPECT_TRUE(mgr().pendingTextures.empty());

        // Switched on, the layers have nothing to wait for, move or draw.
        mgr().layerBaseX[0] = 77.0f;
        mgr().setScrollUseFlag(1);
        if (!c.hasRecord) {
            EXPECT_EQ(mgr().layerBaseX[0], 77.0f);
        }
        EXPECT_TRUE(mgr().areScrollTexturesLoaded());
        mgr().update();
        mgr().draw();
        EXPECT_TRUE(drawnQuads().empty());
        mgr().setScrollUseFlag(0);
    }
}

TEST_F(MapMgrTextures, TheTownNamesItsTextureSetsByItsFlags)
{
    // Layer 1 is empty in every map here, so only layers 0 and 2 yield names.
    std::vector<ScrollMap> maps{layeredMap(1000, {1, 0, 1}), layeredMap(1002, {1, 0, 1})};
    for (u32 set = 1; set <= 8; ++set)
        maps.push_back(layeredMap(10000 + set, {1, 0, 1}));
    loadTables(maps);

    struct Immediate {
        std::vector<i32> flags;
        i32 mapId, before, after;
        const char *layer0, *layer2;
    };
    // Flag 10300 turns set 0 into 1, flag 18680 sends the set back to 0, and 18700 cancels 18680.
    // Flag 16500 swaps only layer 2 to 10005, and here only for sets 2 and 3. A map other than the
    // town falls back to set 0, whatever its flags.
    const Immediate immediate[] = {
        {{}, 1000, 0, 0, "mapScroll100000.tga", "mapScroll100020.tga"},
        {{10300}, 1000, 0, 1, "mapScroll1000100.tga", "mapScroll1000120.tga"},
        {{10300, 18680}, 1000, 0, 0, "mapScroll100000.tga", "mapScroll100020.tga"},
        {{18680}, 1000, 4, 0, "mapScroll100000.tga", "mapScroll100020.tga"},
        {{10300, 18680, 18700}, 1000, 0, 1, "mapScroll1000100.tga", "mapScroll1000120.tga"},
        {{10300}, 1000, 4, 4, "mapScroll1000400.tga", "mapScroll1000420.tga"},
        {{}, 1000, 2, 2, "mapScroll1000300.tga", "mapScroll1000320.tga"},
        {{16500}, 1000, 2, 2, "mapScroll1000300.tga", "mapScroll1000520.tga"},
        {{16500}, 1000, 3, 3, "mapScroll1000300.tga", "mapScroll1000520.tga"},
        {{16500}, 1000, 4, 4, "mapScroll1000400.tga", "mapScroll1000420.tga"},
        {{16500}, 1000, 8, 8, "mapScroll1000100.tga", "mapScroll1000120.tga"},
        {{10300, 16500}, 1002, 3, 0, "mapScroll100200.tga", "mapScroll100220.tga"},
    };
    for (const Immediate& c : immediate) {
        SCOPED_TRACE(testing::Message() << c.mapId << " set " << c.before << " -> " << c.layer0);
        g_gameData->flags->reset();
        for (i32 f : c.flags)
            setFlag(f);
        // The set goes in before setScroll, which reads it to choose the textures and may also
        // rewrite it, so no row can rely on what the previous one left.
        mgr().textureSet = c.before;
        mgr().setScroll(c.mapId);
        EXPECT_EQ(mgr().textureSet, c.after);
        EXPECT_EQ(slot(0, 0), c.layer0);
        EXPECT_EQ(slot(2, 0), c.layer2);
    }

    // The queued loads keep set 8 and give layer 2 set 5 under flag 16500
    // whatever the set; without flag 10300 the texture set stays as it is.
    struct Queued {
        bool flag16500;
        i32 set;
        const char *layer0, *layer2;
    };
    // The two paths differ on purpose in these rows. Set 8 is named 10008 here but 10001 by
    // setScroll, and set 4 under flag 16500 takes 10005 for layer 2 here but keeps 10004 there.
    for (const Queued& c : {Queued{false, 8, "mapScroll1000800.tga", "mapScroll1000820.tga"},
             Queued{true, 8, "mapScroll1000800.tga", "mapScroll1000520.tga"},
             Queued{true, 4, "mapScroll1000400.tga", "mapScroll1000520.tga"},
             Queued{false, 2, "mapScroll1000300.tga", "mapScroll1000320.tga"}}) {
        SCOPED_TRACE(testing::Message() << "queued set " << c.set);
        g_gameData->flags->reset();
        setFlag(16500, c.flag16500);
        mgr().textureSet = c.set;
        mgr().setScrollTexNo(1000);
        mgr().loadScrollTextures();
        EXPECT_EQ(queuedNames(), (std::vector<std::string>{c.layer0, c.layer2}));
    }

    struct TexNo {
        bool flag10300;
        i32 mapId, before, after;
    };
    // setScrollTexNo alone moves the set on: under flag 10300, 0 becomes 1 and 6 becomes 7, while
    // 2 stays. Leaving the town clears it to 0.
    for (const TexNo& c : {TexNo{true, 1000, 0, 1}, TexNo{true, 1000, 6, 7}, TexNo{true, 1000, 2, 2},
             TexNo{false, 1000, 0, 0}, TexNo{false, 1000, 6, 6}, TexNo{true, 1002, 3, 0}}) {
        SCOPED_TRACE(testing::Message() << "texture set " << c.before << " on " << c.mapId);
        g_gameData->flags->reset();
        setFlag(10300, c.flag10300);
        mgr().textureSet = c.before;
        mgr().setScrollTexNo(c.mapId);
        EXPECT_EQ(mgr().textureSet, c.after);
    }
}

TEST_F(MapMgrTextures, TheQueueRequestsOneTextureAtATimeAndTakesALiveOneOfTheSameName)
{
    loadTables({layeredMap(1002, {2, 1})});
    writeTexture("mapScroll100200.tga", 64, 16);
    writeTexture("mapScroll100201.tga", 32, 16);
    writeTexture("mapScroll100210.tga", 16, 16);
    // Someone else already holds layer 1's texture.
    CTextureFile* live = requestShared("mapScroll100210.tga", new CTextureFile(999));
    ASSERT_NE(live, nullptr);
    currentMap();

    mgr().setScrollTexNo(1002);
    mgr().loadScrollTextures();
    ASSERT_EQ(mgr().pendingTextures.size(), 3u);
    EXPECT_EQ(queuedNames(), (std::vector<std::string>{"mapScroll100200.tga", "mapScroll100201.tga",
                                 "mapScroll100210.tga"}));
    EXPECT_TRUE(mgr().areScrollTexturesLoaded()); // off: nothing to wait for
    mgr().setScrollUseFlag(1);
    EXPECT_FALSE(mgr().areScrollTexturesLoaded());

    int frames = 0;
    // The frame limit turns a queue that gets stuck into a failed assertion below instead of a
    // test that hangs.
    while (!mgr().pendingTextures.empty() && frames < 5000) {
        mgr().update();
        EXPECT_LE(inFlight(), 1);
        if (!mgr().pendingTextures.empty()) {
            mgr().draw();
            EXPECT_TRUE(drawnQuads().empty()) << "drawn while textures are queued";
        }
        step();
        ++frames;
    }
    ASSERT_TRUE(mgr().pendingTextures.empty());
    // Three textures at two frames each give the lower bound of 6.
    EXPECT_GE(frames, 6); // a request and a settled frame for each
    EXPECT_TRUE(mgr().areScrollTexturesLoaded());
    EXPECT_EQ(mgr().layerTextures[1][0], live);
    // One reference belongs to the request at the top of the test, the other to the layer.
    EXPECT_EQ(live->refs, 2);
    // The copies hold their own texture pointers, so these have to follow when the layer takes
    // over the live texture.
    for (i32 j = 0; j < 3; ++j)
        EXPECT_EQ(mgr().parts[1][size_t(j)].texture, live);
    EXPECT_EQ(mgr().layerTextures[0][0]->width, 64u);
    EXPECT_EQ(mgr().layerTextures[0][0]->id, 400);

    mgr().draw();
    // Two layers with three copies each.
    EXPECT_EQ(drawnQuads().size(), 6u);
    // Gives back the reference taken by the request at the top, leaving only the layer's.
    live->refs -= 1;
}

TEST_F(MapMgrTextures, MissingAndBrokenTexturesSettleAndAreNotDrawn)
{
    // Layer 0's file is missing, layer 1's is no image, layer 2's is good.
    loadTables({layeredMap(1002, {1, 1, 1})});
    // Three bytes that are no image. Unlike the missing file, this one ends up ready rather than
    // failed, with a width of 0, so drawing has to check for both.
    writeData("mapScroll100210.tga", {1, 2, 3});
    writeTexture("mapScroll100220.tga", 32, 16);
    currentMap();
    auto player = cameraPlayer();

    for (const bool queued : {true, false}) {
        SCOPED_TRACE(queued ? "queued" : "immediate");
        // The round before left the camera at -100000, and the follow check at the end counts from
        // 0.
        player->scrollX = 0.0f;
        if (queued) {
            mgr().setScrollTexNo(1002);
            mgr().loadScrollTextures();
        } else {
            mgr().setScroll(1002);
        }
        // With the layers off, areScrollTexturesLoaded() is true whatever the textures' state, so
        // they must be on for the check below to say anything.
        mgr().setScrollUseFlag(1);
        settle();
        EXPECT_TRUE(mgr().areScrollTexturesLoaded());
        EXPECT_TRUE(mgr().layerTextures[0][0]->failed());
        EXPECT_EQ(mgr().layerTextures[1][0]->state, kResourceReady);
        EXPECT_EQ(mgr().layerTextures[1][0]->width, 0u);

        mgr().draw();
        const std::vector<Quad> quads = drawnQuads();
        // Only layer 2 is drawn, as three copies 32 pixels wide.
        ASSERT_EQ(quads.size(), 3u);
        for (const Quad& q : quads)
            EXPECT_NEAR(q.w, 32.0f, 1e-3);

        // A picture without width never wraps, however far the camera goes.
        mgr().followFactorX[1] = 1.0f;
        player->scrollX = -100000.0f;
        // The layer moves against the camera: (0 - -100000) * 1 = 100000, kept whole because there
        // is no width to wrap at.
        mgr().update();
        EXPECT_EQ(mgr().layerOffset[1].x, 100000.0f);
        mgr().releaseScrollTextures();
    }
}

TEST_F(MapMgrTextures, ReleasingOrChangingMapsMidQueueDropsEveryTexture)
{
    loadTables({layeredMap(1002, {2, 1})});
    writeTexture("mapScroll100200.tga", 16, 16);
    writeTexture("mapScroll100201.tga", 16, 16);
    writeTexture("mapScroll100210.tga", 16, 16);

    for (const bool release : {true, false}) {
        SCOPED_TRACE(release ? "released" : "next map");
        mgr().setScrollTexNo(1002);
        mgr().loadScrollTextures();
        mgr().setScrollUseFlag(1);
        mgr().update(); // the first texture is requested, the others wait
        // The pointer is taken now because both branches below empty the queue.
        CTextureFile* requested = mgr().pendingTextures.front();
        ASSERT_EQ(requested->refs, 1);
        if (release) {
            mgr().releaseScrollTextures();
            EXPECT_EQ(mgr().scrollUse, 0);
            for (const auto& layer : mgr().layerTextures)
                for (const CTextureFile* t : layer)
                    EXPECT_EQ(t, nullptr);
            EXPECT_EQ(requested->refs, 0);
        } else {
            // The new map's textures replace the queue's, which is emptied.
            mgr().setScroll(1002);
            // Setting the same map again still replaces the texture objects, although their names
            // are the same.
            EXPECT_NE(mgr().layerTextures[0][0], requested);
        }
        EXPECT_TRUE(mgr().pendingTextures.empty());
        EXPECT_TRUE(mgr().pendingTextureNames.empty());
        // Some frames pass so that an entry left behind in the queue would get its chance to be
        // requested.
        for (int i = 0; i < 5; ++i) {
            mgr().update();
            step();
        }
        // This was the second name in the queue and still waiting. After a release it is never
        // requested, while setScroll requests it at once.
        EXPECT_EQ(g_resourceMgr->find("mapScroll100201.tga") != nullptr, !release);
    }
    settle();
    mgr().setScrollUseFlag(1);
    EXPECT_TRUE(mgr().areScrollTexturesLoaded());
}

TEST_F(MapMgrTextures, SwitchingTheLayersOnPlacesThemFromTheCameraAgainstFixedPoints)
{
    std::vector<ScrollMap> maps;
    // The keys from 10001 on are the town's sets 1, 2 and 6. There is no row 10003, although set 2
    // names its textures with it, so the layout of that set cannot depend on such a row.
    for (u32 key : {1000u, 1002u, 1007u, 10001u, 10002u, 10006u}) {
        ScrollMap m = layeredMap(key, {1});
        for (int i = 0; i < 9; ++i) {
            m.list.layerX[i] = 3 * i;
            m.list.layerY[i] = 4 * i;
            m.x.factor[i] = 0.5f;
            m.y.factor[i] = 0.25f;
        }
        maps.push_back(m);
    }
    loadTables(maps);
    CMap& map = currentMap();
    map.camera.scrollX = 54000.0f;
    map.camera.scrollY = 6000.0f;

    struct Case {
        i32 mapId, set;
        f32 x, y;
    };
    // The results fit offset = (point - camera) * factor. For the town's set 0, x is (54512 -
    // 54000) * 0.5 = 256 and y is (6068 - 6000) * 0.25 = 17. Map 1007 lies left of the camera:
    // (8960 - 54000) * 0.5 = -22520. Map 1002 gets plain zeros.
    for (const Case& c : {Case{1000, 0, 256.0f, 17.0f}, Case{1000, 1, 256.0f, 17.0f}, Case{1000, 2, 0.0f, 3317.0f},
             Case{1000, 6, 0.0f, 51.0f}, Case{1007, 0, -22520.0f, 759.25f}, Case{1002, 0, 0.0f, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << c.mapId << " set " << c.set);
        mgr().textureSet = c.set;
        mgr().setScroll(c.mapId);
        for (i32 i = 0; i < 9; ++i) {
            // Only layer 0 has a texture, yet switching on has to overwrite these markers in all
            // nine layers.
            mgr().layerOffset[size_t(i)] = {9.0f, 9.0f};
            mgr().layerBaseX[size_t(i)] = -1.0f;
        }
        mgr().lastCameraX = 5.0f;

        // Off again changes nothing, not even the offsets.
        mgr().setScrollUseFlag(0);
        EXPECT_EQ(mgr().layerOffset[4].x, 9.0f);
        // Switching off layers that are already off keeps the texture set. Only the change from on
        // to off, at the end of the loop, clears it to 0.
        EXPECT_EQ(mgr().textureSet, c.set);

        mgr().setScrollUseFlag(1);
        for (i32 i = 0; i < 9; ++i) {
            EXPECT_EQ(mgr().layerOffset[size_t(i)].x, c.x);
            EXPECT_EQ(mgr().layerOffset[size_t(i)].y, c.y);
            EXPECT_EQ(mgr().layerBaseX[size_t(i)], f32(3 * i));
            EXPECT_EQ(mgr().layerBaseY[size_t(i)], f32(4 * i));
        }
        EXPECT_EQ(mgr().cameraScroll, 1);
        EXPECT_EQ(mgr().lastCameraX, 99999.0f);
        EXPECT_EQ(mgr().cameraX, 0.0f);
        EXPECT_EQ(mgr().scrollUse, 1); // the blocks blend over the layers
        // Switching on twice is harmless to the following: the flag is set, not toggled.
        mgr().setScrollUseFlag(1);
        EXPECT_EQ(mgr().cameraScroll, 1);

        mgr().setScrollUseFlag(0);
        EXPECT_EQ(mgr().textureSet, 0);
        EXPECT_EQ(mgr().scrollUse, 0);
    }

    // Without a current map the offsets stay where they were.
    g_scriptMgr->setCurrentMap({});
    mgr().setScroll(1007);
    mgr().layerOffset[5] = {9.0f, 9.0f};
    // Without a map there is no camera to place the layers from, so the offsets are skipped, but
    // following is still turned on.
    mgr().setScrollUseFlag(1);
    EXPECT_EQ(mgr().layerOffset[5].x, 9.0f);
    EXPECT_EQ(mgr().cameraScroll, 1);
}

} // namespace
