#include "Host/win32/Signals.h"

#include "Host/win32/MessageBox.h"

#include <atomic>
#include <csignal>
#include <pthread.h>
#include <thread>

namespace host {
namespace {
std::thread g_watcher;
std::atomic<bool> g_stopping{false};

sigset_t terminationSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}
} // namespace

void watchTerminationSignals()
{
    if (g_watcher.joinable())
        return;
    sigset_t set = terminationSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    g_stopping.store(false);
    g_watcher = std::thread([set] {
        for (;;) {
            int sig = 0;
            if (sigwait(&set, &sig) != 0)
                continue;
            if (g_stopping.load())
                return;
            postWindowDestruction();
            // A box on screen would hold the thread that shows it, and with
            // no window yet (a second copy telling it is not alone) nothing
            // else would end the process.
            dismissMessageBoxes();
        }
    });
}

void stopWatchingTerminationSignals()
{
    if (!g_watcher.joinable())
        return;
    g_stopping.store(true);
    pthread_kill(g_watcher.native_handle(), SIGTERM);
    g_watcher.join();
}

} // namespace host
