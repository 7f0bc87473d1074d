/*
 * Chooses the backend for new devices: an installed override wins, otherwise the system's is used.
 */
#include "Host/dinput/InputBackend.h"

#include "Host/dinput/SdlInputBackend.h"

#include <mutex>

namespace dinput {
namespace {

std::mutex g_backendMutex;
std::shared_ptr<InputBackend> g_override;

} // namespace

void setInputBackend(std::shared_ptr<InputBackend> backend)
{
    std::lock_guard<std::mutex> lock(g_backendMutex);
    g_override = std::move(backend);
}

std::shared_ptr<InputBackend> currentInputBackend()
{
    {
        std::lock_guard<std::mutex> lock(g_backendMutex);
        if (g_override)
            return g_override;
    }
    // Called outside the lock, since its first call does the SDL setup.
    return systemInputBackend();
}

} // namespace dinput
