/*
 * Makes one pass over the mode list, returning at once on a 60 Hz match and otherwise keeping the
 * closest candidate for the fallbacks after the loop.
 */
#include "Graphics/RefreshRate.h"

#include <cstdlib>

dxgi::DXGI_RATIONAL chooseRefreshRate(const dxgi::DXGI_MODE_DESC* modes, dxgi::UINT count, dxgi::UINT width,
                                      dxgi::UINT height)
{
    bool sizeSeen = false;
    const dxgi::DXGI_MODE_DESC* best = nullptr;
    // Starting at 60 with a strict comparison leaves out 0 Hz and everything from 120 Hz up.
    long long bestDistance = 60;
    for (dxgi::UINT i = 0; i < count; ++i) {
        const dxgi::DXGI_MODE_DESC& m = modes[i];
        if (m.Width != width || m.Height != height || m.RefreshRate.Denominator == 0)
            continue;
        sizeSeen = true;
        // Integer division drops the fraction: 60000/1001 counts as 59, at distance 1.
        const long long hz = m.RefreshRate.Numerator / m.RefreshRate.Denominator;
        if (hz == 60)
            return m.RefreshRate;
        const long long distance = std::llabs(60 - hz);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &m;
        }
    }
    if (best)
        return best->RefreshRate;
    if (sizeSeen)
        return {0, 0};
    return {60, 1};
}
