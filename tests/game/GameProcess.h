#pragma once
// The real game binary started as a separate process, headless, with its
// standard error captured: the end-to-end tests drive it like a player's
// machine would, then look at what it printed, wrote and returned.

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
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace vwtest {

struct GameRun {
    // Each test locks in a folder of its own, so tests running side by side
    // do not see each other's game as "already running".
    std::string lockDir;
    // The folder the game runs in (its gamedata/, settings.ini, log.txt); empty: the test's own.
    std::string workDir;
    std::map<std::string, std::string> env;
};

class GameProcess {
public:
    // `program`: what to start in place of the game binary (a script that ends by running it).
    explicit GameProcess(const GameRun& run, const std::string& program = {});
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool started() const { return m_pid > 0; }

    // Reads standard error until `text` appears or the process closes it.
    // The deadline only keeps a broken build from hanging the test run.
    bool waitFor(const std::string& text, int seconds = 600);
    // Waits for the exit and returns the status (-1 when it did not exit
    // normally, -2 when it had to be killed after `seconds`). A replayed
    // session waits for every load each frame, which on a busy machine under
    // the sanitizers takes minutes.
    int exitStatus(int seconds = 600);
    void terminate() { sendSignal(SIGTERM); }
    void sendSignal(int sig);
    const std::string& stderrText() const { return m_stderr; }

private:
    bool readSome(int timeoutMs);

    pid_t m_pid = -1;
    int m_err = -1;
    std::string m_stderr;
};

// Signs of a sanitizer report or a crash in a process's standard error.
bool hasSanitizerReport(const std::string& text);

// Definitions.


inline GameProcess::GameProcess(const GameRun& run, const std::string& program)
{
    const char* dir = std::getenv("VW_BUILD_DIR");
    std::string path = program.empty() ? std::string(dir ? dir : ".") + "/veilwalk" : program;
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
    env["VW_LOG_SINKS"] = "0,2,2,2"; // trace, warning and error lines to standard error
    env["VW_LOCK_DIR"] = run.lockDir;
    for (const auto& [k, v] : run.env)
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
    if (!run.workDir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, run.workDir.c_str());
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

inline GameProcess::~GameProcess()
{
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    if (m_err >= 0)
        close(m_err);
}

inline bool GameProcess::waitFor(const std::string& text, int seconds)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (m_stderr.find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline || !readSome(100))
            return false;
    }
    return true;
}

inline int GameProcess::exitStatus(int seconds)
{
    if (m_pid <= 0)
        return -1;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    bool killed = false;
    while (readSome(100)) {
        const auto now = std::chrono::steady_clock::now();
        if (!killed && now > deadline) {
            kill(m_pid, SIGKILL);
            killed = true;
            // A helper process it left behind may hold its standard error open.
            deadline = now + std::chrono::seconds(2);
        } else if (killed && now > deadline) {
            break;
        }
    }
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
    if (killed)
        return -2;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline void GameProcess::sendSignal(int sig)
{
    if (m_pid > 0)
        kill(m_pid, sig);
}

inline bool GameProcess::readSome(int timeoutMs)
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

inline bool hasSanitizerReport(const std::string& text)
{
    for (const char* sign : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
             "WARNING: ThreadSanitizer", "Segmentation fault", "SUMMARY: "})
        if (text.find(sign) != std::string::npos)
            return true;
    return false;
}

} // namespace vwtest
