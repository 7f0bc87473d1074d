// The real game binary, run headless as separate processes in a folder with
// the sample data: its frame loop holds about 60 frames per second, SIGTERM
// ends it in order with status 0, and a second copy refuses to start while
// the first runs, also while its message box is on an X server's screen.

#include "game/GameProcess.h"
#include "game/SampleData.h"
#include "game/XServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>

namespace {

using vwtest::GameProcess;

// Every copy of a test runs in the same folder, which holds the sample data.
struct Folders {
    Folders() { vwtest::copySampleData(vwtest::sampleGamedata(), work); }
    vwtest::TempDir locks, work;
};

vwtest::GameRun runIn(const Folders& folders, const std::map<std::string, std::string>& env = {})
{
    return vwtest::GameRun{folders.locks.path().string(), folders.work.path().string(), env};
}

// The frames every scene reported when it was deleted, added up; -1 for none.
long framesReported(const std::string& text)
{
    const std::string key = " scene ran ";
    long total = -1;
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1))
        total = (total < 0 ? 0 : total) + std::strtol(text.c_str() + at + key.size(), nullptr, 10);
    return total;
}

TEST(GameBinary, RunsAtSixtyFramesRefusesASecondCopyAndEndsOnSigterm)
{
    ASSERT_FALSE(vwtest::sampleGamedata().empty());
    Folders folders;
    GameProcess first(runIn(folders));
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(first.waitFor("scene entered: boot")) << first.stderrText();
    auto running = std::chrono::steady_clock::now();

    struct Case {
        const char* lang;
        const char* text;
    };
    for (const Case& c : {Case{"C", "Game is already running."}, Case{"ja_JP.UTF-8", "ゲームは既に起動しています。"}}) {
        GameProcess second(runIn(folders, {{"LANG", c.lang}}));
        ASSERT_TRUE(second.started());
        EXPECT_EQ(second.exitStatus(), 255) << c.lang;
        EXPECT_NE(second.stderrText().find(c.text), std::string::npos) << second.stderrText();
        EXPECT_EQ(second.stderrText().find("scene entered"), std::string::npos) << "nothing else started";
    }

    // Let the first copy run a while longer, then end it.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    first.terminate();
    auto ended = std::chrono::steady_clock::now();
    EXPECT_EQ(first.exitStatus(), 0) << first.stderrText();
    // The signal arrives as the window's destruction, never as a close asking first.
    EXPECT_EQ(first.stderrText().find("Do you want to exit the game?"), std::string::npos) << first.stderrText();
    long frames = framesReported(first.stderrText());
    double seconds = std::chrono::duration<double>(ended - running).count();
    // Loose bounds: the loop is paced to 60 per second, not to this test's
    // clock. Pacing caps the rate; a machine loaded by sanitizer builds and
    // parallel tests can starve the process, so the floor only shows that the
    // loop keeps running.
    EXPECT_GT(frames, static_cast<long>(seconds * 60 * 0.25)) << seconds << " s";
    EXPECT_LT(frames, static_cast<long>(seconds * 60 * 1.5) + 10) << seconds << " s";
}

// Shown on a real display, the second copy's box waits for a click; a
// termination signal must end the copy anyway, with the refusal's status.
TEST(GameBinary, ASecondCopyWithItsBoxOnScreenEndsOnATerminationSignal)
{
    if (!vwtest::hasXServerTools())
        GTEST_SKIP() << "Xvfb or xwininfo is not installed (scripts/bootstrap installs them)";
    vwtest::XServer x;
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    ASSERT_FALSE(vwtest::sampleGamedata().empty());
    Folders folders;
    GameProcess first(runIn(folders));
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(first.waitFor("scene entered: boot")) << first.stderrText();

    const std::string boxTitle = "\"Error\"";
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        GameProcess second(runIn(folders, {{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", x.display()}}));
        ASSERT_TRUE(second.started());
        // The deadline only keeps a box that never comes from hanging the run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (x.windowTree().find(boxTitle) == std::string::npos && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (x.windowTree().find(boxTitle) == std::string::npos) {
            second.terminate();
            const int status = second.exitStatus(5);
            FAIL() << "the box never showed; the second copy then ended with status " << status << "\n"
                   << x.windowTree() << second.stderrText();
        }

        second.sendSignal(sig);
        const auto signalled = std::chrono::steady_clock::now();
        // A copy that ignores the signal is killed after five seconds (-2).
        EXPECT_EQ(second.exitStatus(5), 255) << second.stderrText();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - signalled).count();
        RecordProperty(sig == SIGTERM ? "sigterm_seconds" : "sigint_seconds", std::to_string(seconds));
        EXPECT_NE(second.stderrText().find("Game is already running."), std::string::npos) << second.stderrText();
        EXPECT_FALSE(vwtest::hasSanitizerReport(second.stderrText())) << second.stderrText();
        EXPECT_EQ(x.windowTree().find(boxTitle), std::string::npos) << "the box is gone with it";
    }
    first.terminate();
    EXPECT_EQ(first.exitStatus(), 0) << first.stderrText();
}

TEST(GameBinary, StartsAgainOnceTheFirstCopyHasEnded)
{
    ASSERT_FALSE(vwtest::sampleGamedata().empty());
    Folders folders;
    {
        GameProcess first(runIn(folders));
        ASSERT_TRUE(first.started());
        ASSERT_TRUE(first.waitFor("scene entered: boot")) << first.stderrText() << "status" << first.exitStatus();
        first.terminate();
        ASSERT_EQ(first.exitStatus(), 0);
    }
    GameProcess again(runIn(folders));
    ASSERT_TRUE(again.waitFor("scene entered: boot")) << again.stderrText();
    again.terminate();
    EXPECT_EQ(again.exitStatus(), 0);
}

} // namespace
