// The boot's sound preload thread, deleted with the boot while it runs: the
// boot asks it to stop after its current id and joins it.
#include "flow/Boot/BootTestWorld.h"

namespace {

using namespace boottest;

using BootPreload = BootWorld;

TEST_F(BootPreload, DeletingTheBootMidRunStopsAndJoinsTheThread)
{
    writeSave();
    std::vector<std::pair<std::uint32_t, std::string>> table;
    for (std::uint32_t id = 1; id < 1000; ++id)
        table.push_back({id, "se"});
    writeSounds({"se"}, table);
    start();
    for (int i = 0; i < 20000 && g_bgmPreloadState.load() == 0; ++i)
        frame();
    ASSERT_NE(g_bgmPreloadState.load(), 0) << "the preload started";
    EXPECT_TRUE(boot->bgmThread.joinable());
    destroy(boot);
    EXPECT_EQ(g_bgmPreloadState.load(), 2);
    // Nothing registers any more once the boot is gone.
    const size_t count = g_gameSoundMgr->preloadedCount();
    const i32 id = g_bgmPreloadId.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(g_gameSoundMgr->preloadedCount(), count);
    EXPECT_EQ(g_bgmPreloadId.load(), id);
}

} // namespace
