#pragma once

#include "Core/Types.h"
#include "Host/dxgi/DxgiTypes.h"

namespace dxgi {
class IDXGIFactory;
class IDXGIAdapter;
class IDXGIOutput;
} // namespace dxgi

// The result of choosing an output and a refresh rate. The caller releases
// the three references when it is done with them.
struct OutputSelection {
    u8 ok = 0;
    u32 modeCount = 0;
    u32 refreshNumerator = 0;
    u32 refreshDenominator = 0;
    i32 adapterNumber = 0;
    i32 outputIndex = 0;
    dxgi::DXGI_ADAPTER_DESC adapterDesc{};
    dxgi::IDXGIFactory* factory = nullptr;
    dxgi::IDXGIAdapter* adapter = nullptr;
    dxgi::IDXGIOutput* output = nullptr;

    void releaseReferences();
};
