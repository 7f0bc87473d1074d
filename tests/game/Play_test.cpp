// scripts/play, as a player starts it, on an X server of its own: it builds
// the game and the sample data, and the game opens its titled window and
// runs until SIGTERM ends it with status 0.

#include "game/GameProcess.h"
#include "game/XServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

constexpr const char* kTitle = "\"Veilwalk: Ashen Paths\"";

TEST(Play, StartsTheSampleGameInItsTitledWindowAndEndsWithZeroOnSigterm)
{
    if (!vwtest::hasXServerTools())
        GTEST_SKIP() << "Xvfb or xwininfo is not installed (scripts/bootstrap installs them)";
    vwtest::XServer x;
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    vwtest::TempDir locks;
    // The script builds this test's own tree (VW_BUILD_DIR, already built)
    // rather than configuring one of its own.
    const std::string script = std::string(std::getenv("VW_TEST_SOURCE_DIR")) + "/scripts/play";
    vwtest::GameProcess game(
        {locks.path().string(), "", {{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", x.display()}}}, script);
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitFor("scene entered: boot", 600)) << game.stderrText();

    // The window is mapped by the window thread while the boot runs; the
    // deadline only keeps a window that never comes from hanging the run.
    std::string tree = x.windowTree();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (tree.find(kTitle) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        tree = x.windowTree();
    }
    EXPECT_NE(tree.find(kTitle), std::string::npos) << tree;

    game.terminate();
    EXPECT_EQ(game.exitStatus(), 0) << game.stderrText();
    EXPECT_FALSE(vwtest::hasSanitizerReport(game.stderrText())) << game.stderrText();
}

} // namespace
