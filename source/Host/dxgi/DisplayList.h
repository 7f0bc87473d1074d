#pragma once
// The adapters and outputs the display interface reports. By default one
// adapter with an output per monitor of the window layer (its bounds and its
// modes at n/1 Hz). Tests replace the whole list, with any rational rates.

#include "Host/dxgi/DxgiTypes.h"

#include <string>
#include <vector>

namespace dxgi {

struct OutputInfo {
    std::string name;
    win32::RECT desktop{};
    std::vector<DXGI_MODE_DESC> modes;
};

struct AdapterInfo {
    std::string description;
    std::vector<OutputInfo> outputs;
};

std::vector<AdapterInfo> currentAdapters();

} // namespace dxgi

namespace dxgi::test {
void setAdapters(std::vector<AdapterInfo> adapters);
// Back to the displays of the video driver.
void clearAdapters();
// A mode record of the given size and rate.
DXGI_MODE_DESC mode(UINT width, UINT height, UINT numerator, UINT denominator);
} // namespace dxgi::test
