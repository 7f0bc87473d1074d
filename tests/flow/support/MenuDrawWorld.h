#pragma once
// The menu screens on a started graphics layer: the screen view records
// what they draw into the test's context, and the quads come back in
// logical pixels with their corner colours. The game data, the map manager
// and the resource manager stand by; no animation file is loaded, so the
// screens' instances are empty and only their quads and icons are drawn.

#include "framework/Screen/support/ScreenTestEnv.h"

#include "Core/File/CFileHandle.h"
#include "framework/GameData/CGameData.h"
#include "framework/GameData/SaveBlocks.h"
#include "framework/Input/CInputConfig.h"
#include "framework/Input/KeyIcons.h"
#include "framework/Resource/CResourceMgr.h"
#include "framework/ResourceFiles/CTextureFile.h"
#include "framework/Settings/DefaultBindings.h"
#include "world/Map/CMapMgr.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace menutest {

struct DrawnQuad {
    f32 left, top, width, height;
    u32 colours[4]; // top-left, top-right, bottom-left, bottom-right
};

class MenuDrawWorld : public screentest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        g_resourceMgr = new CResourceMgr();
        g_gameData = new CGameData();
        g_mapMgr = new CMapMgr();
        g_mapMgr->mapId = 1000;
        CInputConfig& config = getInputConfig();
        for (i32 a = 0; a < kActionCount; ++a) {
            config.padBinding[a] = getDefaultPadBinding(a);
            config.keyBinding[a] = getDefaultKeyBinding(0, a);
        }
        config.keyboardMode = 1;
    }
    void TearDown() override
    {
        pictures.clear();
        delete g_mapMgr;
        g_mapMgr = nullptr;
        delete g_gameData;
        g_gameData = nullptr;
        delete g_resourceMgr;
        g_resourceMgr = nullptr;
        ScreenTest::TearDown();
    }
    // A picture of w x h texels held by the test; a 1 x 1 texture keeps the
    // source rectangles in texels.
    CTextureFile* picture(u32 w, u32 h)
    {
        auto file = std::make_unique<CTextureFile>(900 + i32(pictures.size()));
        file->texture = solid(0xFFFFFFFFu);
        file->width = w;
        file->height = h;
        file->refs = 1;
        pictures.push_back(std::move(file));
        return pictures.back().get();
    }
    // The key icon atlas among the loaded resources, so icons draw.
    void addIconAtlas()
    {
        auto* atlas = new CTextureFile(700);
        atlas->texture = solid(0xFFFFFFFFu);
        ASSERT_TRUE(g_resourceMgr->request(kKeyIconAtlas, atlas));
    }
    std::vector<DrawnQuad> quads() const
    {
        std::vector<DrawnQuad> out;
        for (const DrawCommand* c : draws()) {
            const f32* f = floats(c);
            DrawnQuad q;
            q.left = (f[0] + 1.f) * 480.f;
            q.top = (1.f - f[1]) * 272.f;
            q.width = (f[6] + 1.f) * 480.f - q.left;
            q.height = (1.f - f[13]) * 272.f - q.top;
            for (int k = 0; k < 4; ++k)
                std::memcpy(&q.colours[k], f + 6 * k + 3, 4);
            out.push_back(q);
        }
        return out;
    }
    // The quad whose top-left corner is at (x, y); null for none.
    static const DrawnQuad* at(const std::vector<DrawnQuad>& qs, f32 x, f32 y)
    {
        for (const DrawnQuad& q : qs)
            if (std::fabs(q.left - x) < 1e-2f && std::fabs(q.top - y) < 1e-2f)
                return &q;
        return nullptr;
    }

    std::vector<std::unique_ptr<CTextureFile>> pictures;
};

} // namespace menutest
