/*
 * Builds the adapter list from the window layer's monitors, unless a test has installed a
 * replacement. Callers receive the list by value, so what they hold is a snapshot that later
 * changes do not reach.
 */
#include "Host/dxgi/DisplayList.h"

#include "Host/win32/Display.h"

#include <mutex>
#include <optional>

namespace dxgi {
namespace {

std::mutex g_mutex;
// Disengaged means no replacement, while an engaged but empty vector reports a machine with no
// adapters.
std::optional<std::vector<AdapterInfo>> g_override;

std::vector<DXGI_MODE_DESC> fixedModes()
{
    return {test::mode(1920, 1080, 60, 1), test::mode(1280, 720, 60, 1), test::mode(960, 544, 60, 1)};
}

std::vector<AdapterInfo> fromVideoDriver()
{
    // The window layer keeps the monitors current (with its fixed list where
    // the driver offers no mode); every rate it knows is a whole number of Hz.
    AdapterInfo adapter{"OpenGL", {}};
    for (const host::DisplayInfo& d : host::displays()) {
        OutputInfo out{d.deviceName, d.bounds, {}};
        // Modes without a positive size are dropped, and an unknown rate counts as 60, so 1280x720
        // at 0 Hz is listed as 60/1.
        for (const host::DisplayMode& m : d.modes)
            if (m.width > 0 && m.height > 0)
                out.modes.push_back(test::mode(UINT(m.width), UINT(m.height), UINT(m.refreshHz > 0 ? m.refreshHz : 60), 1));
        if (out.modes.empty())
            out.modes = fixedModes();
        adapter.outputs.push_back(std::move(out));
    }
    if (adapter.outputs.empty())
        adapter.outputs.push_back(OutputInfo{"display", {0, 0, 1920, 1080}, fixedModes()});
    return {adapter};
}

} // namespace

std::vector<AdapterInfo> currentAdapters()
{
    {
        // The inner scope frees the mutex before the window layer is queried.
        std::lock_guard lock(g_mutex);
        if (g_override)
            return *g_override;
    }
    return fromVideoDriver();
}

namespace test {

void setAdapters(std::vector<AdapterInfo> adapters)
{
    std::lock_guard lock(g_mutex);
    g_override = std::move(adapters);
}

void clearAdapters()
{
    std::lock_guard lock(g_mutex);
    g_override.reset();
}

DXGI_MODE_DESC mode(UINT width, UINT height, UINT numerator, UINT denominator)
{
    return DXGI_MODE_DESC{width, height, {numerator, denominator}, DXGI_FORMAT_R8G8B8A8_UNORM,
                          DXGI_MODE_SCANLINE_ORDER_UNSPECIFIED, DXGI_MODE_SCALING_UNSPECIFIED};
}

} // namespace test
} // namespace dxgi
