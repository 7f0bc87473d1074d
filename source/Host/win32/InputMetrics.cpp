#include "Host/win32/InputMetrics.h"

#include "Host/win32/Display.h"

#include <atomic>

namespace win32 {
namespace {
std::atomic<bool> g_swapped{false};
}

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXSCREEN:
    case SM_CYSCREEN: {
        std::vector<host::DisplayInfo> list = host::displays();
        if (list.empty())
            return 0;
        const RECT& r = list.front().bounds;
        return index == SM_CXSCREEN ? r.right - r.left : r.bottom - r.top;
    }
    case SM_SWAPBUTTON:
        return g_swapped.load() ? 1 : 0;
    default:
        return 0;
    }
}

} // namespace win32

namespace host::test {
void setMouseButtonsSwapped(bool swapped) { win32::g_swapped.store(swapped); }
} // namespace host::test
