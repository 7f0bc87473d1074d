#pragma once
// A started Pixie runtime over a frame arena, with the fixture loaded on request.

#include "PixieTestSupport.h"

#include "Graphics/CGraFrameArena.h"
#include "Pixie/PixieMgr.h"
#include "Pixie/PixieNameKey.h"
#include "Pixie/PixieSystem.h"

#include <gtest/gtest.h>

namespace pixietest {

class PixieRuntime : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_graFrameArena = new CGraFrameArena(2, 5);
        pixieInit(nullptr);
        ASSERT_NE(g_pixieMgr, nullptr);
        mgr = g_pixieMgr;
    }
    void TearDown() override
    {
        pixieShutdown();
        delete g_graFrameArena;
        g_graFrameArena = nullptr;
    }
    void loadFixture(i32 id) { mgr->loadResource(id, files.open(fixtureBytes())); }
    RefPtr<PixieInstance> lend(i32 id = 1)
    {
        RefPtr<PixieInstance> p;
        mgr->createInstance(&p, id, makeNameKey("6110"));
        return p;
    }
    // A frame as the game runs one.
    void frame()
    {
        g_graFrameArena->advance(true);
        pixieFrame();
        mgr->runUpdate();
        mgr->runBuild();
    }

    FakeTextures textures;
    MemoryFiles files;
    PixieMgr* mgr = nullptr;
};

} // namespace pixietest
