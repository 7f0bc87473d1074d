// The real game binary, run headless as separate processes: its frame loop
// holds about 60 frames per second, SIGTERM ends it in order with status 0,
// and a second copy refuses to start while the first runs.

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

class GameProcess {
public:
    explicit GameProcess(const vwtest::TempDir& lockDir) : GameProcess(lockDir, {}) {}
    // Each test locks in a folder of its own, so tests running side by side
    // do not see each other's game as "already running".
    GameProcess(const vwtest::TempDir& lockDir, const std::map<std::string, std::string>& overrides)
    {
        const char* dir = std::getenv("VW_BUILD_DIR");
        std::string path = std::string(dir ? dir : ".") + "/veilwalk";
        std::map<std::string, std::string> env;
        for (char** e = environ; *e; ++e) {
            std::string entry(*e);
            size_t eq = entry.find('=');
            if (eq != std::string::npos)
                env[entry.substr(0, eq)] = entry.substr(eq + 1);
        }
        env.erase("LC_ALL");
        env.erase("LC_MESSAGES");
        env["LANG"] = "C";
        env["VW_LOG_SINKS"] = "0,2,0,0"; // trace lines to standard error
        env["VW_LOCK_DIR"] = lockDir.path().string();
        for (const auto& [k, v] : overrides)
            env[k] = v;
        std::vector<std::string> strings;
        for (const auto& [k, v] : env)
            strings.push_back(k + "=" + v);
        std::vector<char*> envp;
        for (auto& s : strings)
            envp.push_back(s.data());
        envp.push_back(nullptr);

        int fds[2];
        if (pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        char* argv[] = {path.data(), nullptr};
        int rc = posix_spawn(&m_pid, path.c_str(), &actions, nullptr, argv, envp.data());
        if (rc != 0) {
            m_pid = -1;
            ADD_FAILURE() << "cannot start " << path << ": " << std::strerror(rc);
        }
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        m_err = fds[0];
    }

    ~GameProcess()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_err >= 0)
            close(m_err);
    }

    bool started() const { return m_pid > 0; }

    // Reads standard error until `text` appears or the process closes it.
    // The deadline only keeps a broken build from hanging the test run.
    bool waitFor(const std::string& text)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (m_stderr.find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline || !readSome(100))
                return false;
        }
        return true;
    }

    // Waits for the exit and returns the status (-1 when it did not exit normally).
    int exitStatus()
    {
        while (readSome(100)) {
        }
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    void terminate() { kill(m_pid, SIGTERM); }
    const std::string& stderrText() const { return m_stderr; }

private:
    bool readSome(int timeoutMs)
    {
        pollfd p{m_err, POLLIN, 0};
        int r = poll(&p, 1, timeoutMs);
        if (r < 0)
            return errno == EINTR;
        if (r == 0)
            return true;
        char buf[4096];
        ssize_t n = read(m_err, buf, sizeof buf);
        if (n <= 0)
            return false;
        m_stderr.append(buf, static_cast<size_t>(n));
        return true;
    }

    pid_t m_pid = -1;
    int m_err = -1;
    std::string m_stderr;
};

long framesReported(const std::string& text)
{
    const std::string key = "temporary scene ran ";
    size_t at = text.find(key);
    return at == std::string::npos ? -1 : std::strtol(text.c_str() + at + key.size(), nullptr, 10);
}

TEST(GameBinary, RunsAtSixtyFramesRefusesASecondCopyAndEndsOnSigterm)
{
    vwtest::TempDir locks;
    GameProcess first(locks);
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(first.waitFor("temporary scene entered")) << first.stderrText();
    auto running = std::chrono::steady_clock::now();

    struct Case {
        const char* lang;
        const char* text;
    };
    for (const Case& c : {Case{"C", "Game is already running."}, Case{"ja_JP.UTF-8", "ゲームは既に起動しています。"}}) {
        GameProcess second(locks, {{"LANG", c.lang}});
        ASSERT_TRUE(second.started());
        EXPECT_EQ(second.exitStatus(), 255) << c.lang;
        EXPECT_NE(second.stderrText().find(c.text), std::string::npos) << second.stderrText();
        EXPECT_EQ(second.stderrText().find("temporary scene"), std::string::npos) << "nothing else started";
    }

    // Let the first copy run a while longer, then end it.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    first.terminate();
    auto ended = std::chrono::steady_clock::now();
    EXPECT_EQ(first.exitStatus(), 0) << first.stderrText();
    long frames = framesReported(first.stderrText());
    double seconds = std::chrono::duration<double>(ended - running).count();
    // A loose bound: the loop is paced to 60 per second, not to this test's clock.
    EXPECT_GT(frames, static_cast<long>(seconds * 60 * 0.5)) << seconds << " s";
    EXPECT_LT(frames, static_cast<long>(seconds * 60 * 1.5) + 10) << seconds << " s";
}

TEST(GameBinary, StartsAgainOnceTheFirstCopyHasEnded)
{
    vwtest::TempDir locks;
    {
        GameProcess first(locks);
        ASSERT_TRUE(first.started());
        ASSERT_TRUE(first.waitFor("temporary scene entered")) << first.stderrText() << "status" << first.exitStatus();
        first.terminate();
        ASSERT_EQ(first.exitStatus(), 0);
    }
    GameProcess again(locks);
    ASSERT_TRUE(again.waitFor("temporary scene entered")) << again.stderrText();
    again.terminate();
    EXPECT_EQ(again.exitStatus(), 0);
}

} // namespace
