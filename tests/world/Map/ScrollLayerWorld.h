#pragma once
// The map manager over generated map tables and TGA layer textures of known
// sizes, loaded by the real resource manager onto a started graphics layer;
// a current map for the camera, and the screen view's context recording
// what the layers draw.

#include "world/Map/MapGlFixture.h"
#include "world/support/WorldManagers.h"

#include "Core/Timer/VirtualVBlank.h"
#include "framework/GameData/SaveBlocks.h"
#include "framework/Resource/CResourceMgr.h"
#include "framework/Resource/RequestShared.h"
#include "framework/ResourceFiles/CTextureFile.h"
#include "framework/Screen/CScreenView.h"
#include "world/Map/CMap.h"
#include "world/Map/MapTableRelease.h"
#include "world/Map/MapTables.h"
#include "writers/ImageWriters.h"
#include "writers/MapTableWriter.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace scrolltest {

// A map's three records under one key, each of which a test may leave out.
struct ScrollMap {
    tools::MapListEntry list;
    tools::MapScrollEntry x;
    tools::MapScrollEntry y;
    bool inList = true, inX = true, inY = true;
};

// A map with scroll layers whose layers hold `counts` textures each.
inline ScrollMap layeredMap(u32 key, std::vector<i32> counts)
{
    ScrollMap m;
    m.list.id = m.x.id = m.y.id = key;
    m.list.name = "map" + std::to_string(key);
    m.list.scrollLayers = 1;
    counts.resize(tools::MapListEntry::kLayers, 0);
    for (int i = 0; i < tools::MapListEntry::kLayers; ++i)
        m.list.textureCount[i] = counts[size_t(i)];
    return m;
}

// One drawn quad in logical pixels.
struct Quad {
    f32 x, y, w, h, z;
    u32 colour;
};

class ScrollLayerWorld : public areatest::MapGlTest {
protected:
    void SetUp() override
    {
        MapGlTest::SetUp();
        g_frameRate = 60;
        g_resourceMgr = new CResourceMgr;
        // The world makes its own map manager, as the boot does.
        delete g_mapMgr;
        g_mapMgr = nullptr;
        worldtest::makeWorldManagers();
    }
    void TearDown() override
    {
        maptest::releaseMapTables();
        if (g_scriptMgr)
            g_scriptMgr->setCurrentMap({});
        map.reset();
        worldtest::deleteWorldManagers();
        delete g_resourceMgr;
        g_resourceMgr = nullptr;
        worldtest::deleteLateManagers();
        MapGlTest::TearDown();
    }

    void writeData(const std::string& name, const std::vector<u8>& bytes) { writeBytes(name, bytes); }

    // One frame's reads and resource step.
    void step()
    {
        files.drain();
        g_resourceMgr->update();
    }
    bool stepUntil(const std::function<bool()>& done, int maxSteps = 200)
    {
        for (int i = 0; i < maxSteps && !done(); ++i)
            step();
        return done();
    }

    // Writes and loads the three tables.
    void loadTables(const std::vector<ScrollMap>& maps)
    {
        std::vector<tools::MapListEntry> list;
        std::vector<tools::MapScrollEntry> x, y;
        for (const ScrollMap& m : maps) {
            if (m.inList)
                list.push_back(m.list);
            if (m.inX)
                x.push_back(m.x);
            if (m.inY)
                y.push_back(m.y);
        }
        writeData("MapListDataBase.dat", tools::writeMapList(list));
        writeData("MapScrollX.dat", tools::writeMapScrollX(x));
        writeData("MapScrollY.dat", tools::writeMapScrollY(y));
        loadMapListDataBase();
        loadMapScrollXDataBase();
        loadMapScrollYDataBase();
        ASSERT_TRUE(stepUntil([] {
            return (mapListDataBaseLoaded() || mapListDataBaseFailed()) &&
                   (mapScrollXDataBaseLoaded() || mapScrollXDataBaseFailed()) &&
                   (mapScrollYDataBaseLoaded() || mapScrollYDataBaseFailed());
        }));
        ASSERT_TRUE(mapListDataBaseLoaded() && mapScrollXDataBaseLoaded() && mapScrollYDataBaseLoaded());
    }

    void writeTexture(const std::string& name, int w, int h)
    {
        writeData(name, tools::writeTga32(w, h, std::vector<u8>(size_t(w) * size_t(h) * 4, 0x80)));
    }

    static void setFlag(i32 flag, bool on = true) { g_gameData->flags->set(flag, on ? 1 : 0); }

    // Map-manager frames with resource steps until its queue is empty and
    // every requested texture has settled.
    void settle()
    {
        ASSERT_TRUE(stepUntil([] {
            g_mapMgr->update();
            if (!g_mapMgr->pendingTextures.empty())
                return false;
            for (const auto& layer : g_mapMgr->layerTextures)
                for (const CTextureFile* t : layer)
                    if (t && t->state != kResourceReady && !t->failed())
                        return false;
            return true;
        }));
    }

    // The script manager's current map, its camera where the test puts it.
    CMap& currentMap()
    {
        if (!map)
            map = std::make_shared<CMap>();
        g_scriptMgr->setCurrentMap(map);
        return *map;
    }

    // A main player whose copy of the camera scroll the layers follow.
    std::shared_ptr<CCharacter> cameraPlayer()
    {
        const i32 id = g_charMgr->create(VW_CHARACTER_TYPE_PLAYER);
        std::shared_ptr<CCharacter> p = g_charMgr->get(VW_CHARACTER_TYPE_PLAYER, id);
        g_charMgr->setMainPlayer(p->id, p);
        return p;
    }

    // The file name a copy shows, "" for none.
    static std::string shown(i32 layer, i32 copy)
    {
        const CTextureFile* t = g_mapMgr->parts[size_t(layer)][size_t(copy)].texture;
        return t ? t->name : "";
    }

    // The quads drawn since the last call, in logical pixels.
    std::vector<Quad> drawnQuads()
    {
        std::vector<Quad> out;
        for (const DrawCommand* c : draws()) {
            const f32* v = floats(c);
            // Vertices of 6 words: clip x, y, z, colour, u, v; corners 0 and 3
            // are the top-left and bottom-right.
            const f32 x0 = (v[0] + 1.0f) * 480.0f, y0 = (1.0f - v[1]) * 272.0f;
            const f32 x1 = (v[18] + 1.0f) * 480.0f, y1 = (1.0f - v[19]) * 272.0f;
            u32 colour = 0;
            std::memcpy(&colour, v + 3, 4);
            out.push_back({x0, y0, x1 - x0, y1 - y0, v[2], colour});
        }
        ctx->reset();
        return out;
    }

    std::shared_ptr<CMap> map;
};

} // namespace scrolltest
