// The graphics manager's choice of adapter, output and display mode.
#include "Graphics/CGraMgrWin.h"

#include "Core/Memory/juniper/jnMemory.h"
#include "Graphics/GraMessages.h"
#include "Graphics/GraTestHooks.h"
#include "Graphics/RefreshRate.h"
#include "Host/dxgi/IDXGIAdapter.h"
#include "Host/dxgi/IDXGIFactory.h"
#include "Host/dxgi/IDXGIOutput.h"
#include "Host/win32/Display.h"
#include "Host/win32/Window.h"

using namespace d3d10;
using namespace dxgi;

// Collects everything in a local selection and copies it to *out only after the last step, so a
// failure leaves *out at its defaults and the caller tests ok. On success the factory, adapter and
// output references belong to the caller, who ends them with releaseReferences. The window must
// exist, as its rectangle steers the choice, and outputs is refilled on each call.
void CGraMgrWin::selectOutputAndMode(OutputSelection* out, i32 width, i32 height)
{
    *out = OutputSelection{};
    outputs.clear();
    const bool japanese = graJapaneseLocale();
    OutputSelection sel;
    auto fail = [&](int number, HRESULT hr) {
        // Number 0 fails without a message.
        if (number)
            showGraMessage(number, hr, japanese);
        sel.releaseReferences();
    };

    HRESULT hr = CreateDXGIFactory(IID_IDXGIFactory, reinterpret_cast<void**>(&sel.factory));
    if (FAILED(hr))
        return fail(101, hr);
    win32::RECT windowRect{};
    win32::GetWindowRect(window, &windowRect);

    IDXGIAdapter* adapter = nullptr;
    for (UINT a = 0; SUCCEEDED(sel.factory->EnumAdapters(a, &adapter)); ++a) {
        IDXGIOutput* output = nullptr;
        for (UINT o = 0; SUCCEEDED(adapter->EnumOutputs(o, &output)); ++o) {
            DXGI_OUTPUT_DESC desc{};
            output->GetDesc(&desc);
            const win32::RECT& r = desc.DesktopCoordinates;
            // The first output, then the last whose span holds the window's left edge.
            if (!sel.output || (r.left <= windowRect.left && windowRect.left < r.right)) {
                // Spans exclude their right edge: with 0 to 1920 and 1920 to 3840, a window at
                // 1920 gets the second output. The former choice is released before it is
                // replaced.
                safeRelease(sel.output);
                safeRelease(sel.adapter);
                sel.output = output;
                sel.adapter = adapter;
                // The loops release their own references after each step, so the selection needs
                // one of each for itself.
                output->AddRef();
                adapter->AddRef();
                // Adapters count from 1, outputs from 0 across all adapters. With two outputs on
                // the first adapter, the first output of the second gets adapterNumber 2 and
                // outputIndex 2.
                sel.adapterNumber = i32(a + 1);
                sel.outputIndex = i32(outputs.size());
            }
            outputs.push_back(OutputRecord{i32(a + 1), r.right - r.left, r.bottom - r.top, r.left, r.top, r.right, r.bottom});
            output->Release();
        }
        adapter->Release();
    }
    // No adapter with an output: nothing to show a window on.
    if (!sel.output)
        return fail(0, 0);

    UINT count = 0;
    // The null list asks only for the count; the second call fills the array.
    hr = sel.output->GetDisplayModeList(DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_ENUM_MODES_INTERLACED, &count, nullptr);
    if (FAILED(hr))
        return fail(103, hr);
    const u64 bytes = u64(count) * sizeof(DXGI_MODE_DESC);
    // An empty list still allocates one byte, so a null result means failure and not zero modes.
    auto* modes = bytes <= 0xffffffffu && !gratest::takeModeListAllocFailure()
                      ? static_cast<DXGI_MODE_DESC*>(jn::memory::alloc(u32(bytes ? bytes : 1), 16))
                      : nullptr;
    if (!modes)
        return fail(104, 0);
    hr = sel.output->GetDisplayModeList(DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_ENUM_MODES_INTERLACED, &count, modes);
    if (FAILED(hr)) {
        jn::memory::free(modes);
        return fail(105, hr);
    }
    const DXGI_RATIONAL rate = chooseRefreshRate(modes, count, UINT(width), UINT(height));
    hr = sel.adapter->GetDesc(&sel.adapterDesc);
    // Freed before the result is checked, which covers both paths; rate is a copy and does not
    // need the list.
    jn::memory::free(modes);
    if (FAILED(hr))
        return fail(106, hr);
    sel.ok = 1;
    sel.modeCount = count;
    sel.refreshNumerator = rate.Numerator;
    sel.refreshDenominator = rate.Denominator;
    *out = sel;
}

void CGraMgrWin::findOutputForWindow(OutputRecord* out)
{
    win32::RECT w{};
    win32::GetWindowRect(window, &w);
    // Corners are tried in this order against the outputs of the last selection, and the first hit
    // wins. A window from x = -100 to 700 beside a screen starting at 0 misses with its top left
    // corner and matches with its top right.
    const win32::POINT corners[4] = {{w.left, w.top}, {w.right, w.top}, {w.left, w.bottom}, {w.right, w.bottom}};
    for (const win32::POINT& c : corners)
        for (const OutputRecord& r : outputs)
            if (r.left <= c.x && c.x < r.right && r.top <= c.y && c.y < r.bottom) {
                *out = r;
                return;
            }
    // No output holds a corner: the primary screen's size.
    const auto screens = host::displays();
    // The fallback record starts with -1, which no listed output has, since those start at 1.
    const win32::RECT primary = screens.empty() ? win32::RECT{0, 0, 0, 0} : screens.front().bounds;
    *out = OutputRecord{-1, primary.right - primary.left, primary.bottom - primary.top, 0, 0, 0, 0};
}
