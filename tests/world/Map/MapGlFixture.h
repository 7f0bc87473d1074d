#pragma once
// Area files on a started graphics layer: blocks and bank images become real
// textures, and the map's drawing is recorded by the screen view's context.

#include "framework/Screen/support/ScreenTestEnv.h"
#include "world/Map/AreaFixture.h"
#include "world/Map/CMapMgr.h"
#include "world/Map/MapBlock.h"

#include <set>
#include <tuple>
#include <vector>

namespace areatest {

// The windows the placement passes were given, in call order.
struct PassCall {
    i32 pass, x, y, w, h;
    bool operator==(const PassCall& o) const
    {
        return std::tie(pass, x, y, w, h) == std::tie(o.pass, o.x, o.y, o.w, o.h);
    }
};

inline std::vector<PassCall>& passCalls()
{
    static std::vector<PassCall> calls;
    return calls;
}

class MapGlTest : public screentest::ScreenTest, public AreaFiles {
public:
    // W x H blocks, each a 16 x 16 image of its own colour.
    static tools::AreaDescription gridArea(u32 w, u32 h)
    {
        tools::AreaDescription a;
        a.width = w;
        a.height = h;
        a.blocks.resize(size_t(w) * h);
        for (size_t k = 0; k < a.blocks.size(); ++k)
            a.blocks[k].image.file = tools::solidBlockImage(0xFF000000u | u32(k * 0x010203u), 16, 16);
        return a;
    }

protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        g_mapMgr = new CMapMgr;
        passCalls().clear();
        g_mapPlacementPassObserver = [](i32 pass, i32 x, i32 y, i32 w, i32 h) {
            passCalls().push_back({pass, x, y, w, h});
        };
    }
    void TearDown() override
    {
        g_mapPlacementPassObserver = nullptr;
        delete g_mapMgr;
        g_mapMgr = nullptr;
        ScreenTest::TearDown();
    }

    // Frames until no block or image read is left.
    void settle(CMap& map, int most = 400)
    {
        for (int i = 0; i < most && !map.loadRequests.empty(); ++i)
            frame(map);
        ASSERT_TRUE(map.loadRequests.empty());
    }

    static std::set<std::pair<i32, i32>> resident(const CMap& map)
    {
        std::set<std::pair<i32, i32>> out;
        for (const auto& [key, block] : map.blocks)
            out.insert({block->x, block->y});
        return out;
    }
    static std::set<std::pair<i32, i32>> rectangle(i32 x0, i32 x1, i32 y0, i32 y1)
    {
        std::set<std::pair<i32, i32>> out;
        for (i32 x = x0; x < x1; ++x)
            for (i32 y = y0; y < y1; ++y)
                out.insert({x, y});
        return out;
    }
    static void scrollTo(CMap& map, f32 x, f32 y)
    {
        map.camera.scrollX = x;
        map.camera.scrollY = y;
    }
};

} // namespace areatest
