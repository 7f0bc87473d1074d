// The preload thread registers sounds while the main thread already plays them.

#include "SoundPackWorld.h"

using namespace gsoundtest;
using namespace Plum::Sound;

using SoundPreloadThread = SoundPackWorld;

TEST_F(SoundPreloadThread, RegistersWhileTheMainThreadPlays)
{
    mgr->loadSePack("gamedata/SePack.arc");
    ASSERT_TRUE(loadUntilReady());
    g_bgmPreloadId = 0;
    g_bgmPreloadState = 1;
    std::thread preload([this] { runSoundPreload(mgr.get()); });
    while (g_bgmPreloadState.load() != 2) {
        mgr->playSe(5, 255);
        mgr->playSe(6, 255);
        g_sndMgr->update();
    }
    preload.join();
    EXPECT_EQ(mgr->preloadedCount(), 3u);
}
