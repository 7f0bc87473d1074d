#include "Host/win32/InputWindowThread.h"

#include "Host/win32/WindowSystem.h"

namespace host {

bool postInputWork(win32::HWND window, std::function<void()> work)
{
    if (!window || !work)
        return false;
    return win32::detail::runOnWindowThread(window, std::move(work));
}

} // namespace host
