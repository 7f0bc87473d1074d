// An empty frame (clear and present, no vertical sync) through the device
// layer, against the same clear and swap made with bare GL calls.
#include "Host/d3d10/D3D10Device.h"
#include "Host/d3d10/DeviceWindow.h"
#include "Host/dxgi/DisplayList.h"
#include "Host/dxgi/IDXGIFactory.h"
#include "Host/dxgi/IDXGISwapChain.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>

using namespace d3d10;
using namespace dxgi;

namespace {

// Measures what the device layer costs per frame by clearing and presenting the same hidden window
// in two ways. Both benchmarks share the window from benchWindow and do their setup and teardown
// outside the timing loop. The first goes through a factory, device, swap chain and render target
// view, the second through a GL context of its own.
constexpr int kWidth = 960, kHeight = 544;

SDL_Window* benchWindow()
{
    // Created on the first call and kept for the whole process. The offscreen driver is only a
    // default: a value already in the environment wins.
    static SDL_Window* window = [] {
        if (!std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        return SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    }();
    return window;
}

void BM_EmptyFrameThroughDevice(benchmark::State& state)
{
    // The address of state serves as a unique handle value and is not a real window. It stays
    // registered for the SDL window until the end of this function.
    const auto hwnd = reinterpret_cast<win32::HWND>(&state);
    host::test::registerGfxWindow(hwnd, benchWindow());
    host::gfx::setDeviceWindow(hwnd);
    test::setAdapters({{"bench", {{"screen", {0, 0, kWidth, kHeight}, {test::mode(kWidth, kHeight, 60, 1)}}}}});
    IDXGIFactory* factory = nullptr;
    CreateDXGIFactory(IID_IDXGIFactory, reinterpret_cast<void**>(&factory));
    ID3D10Device1* device = nullptr;
    if (!factory || FAILED(D3D10CreateDevice1(nullptr, D3D10_DRIVER_TYPE_HARDWARE, nullptr, 0, D3D10_FEATURE_LEVEL_10_0,
                                              D3D10_1_SDK_VERSION, &device))) {
        state.SkipWithError("no device");
        return;
    }
    DXGI_SWAP_CHAIN_DESC d{};
    d.BufferDesc = test::mode(kWidth, kHeight, 60, 1);
    // One sample at quality 0 means no multisampling, as in the bare GL case, which asks for none.
    d.SampleDesc = {1, 0};
    d.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
    d.BufferCount = 2;
    d.OutputWindow = hwnd;
    d.Windowed = win32::TRUE;
    IDXGISwapChain* chain = nullptr;
    factory->CreateSwapChain(device, &d, &chain);
    ID3D10Texture2D* buffer = nullptr;
    chain->GetBuffer(0, IID_ID3D10Texture2D, reinterpret_cast<void**>(&buffer));
    ID3D10RenderTargetView* view = nullptr;
    device->CreateRenderTargetView(buffer, nullptr, &view);
    const float colour[4] = {0.2f, 0.3f, 0.4f, 1.f};
    for (auto _ : state) {
        device->ClearRenderTargetView(view, colour);
        chain->Present(0, 0);
    }
    // Waits for the commands still queued, outside the timing loop and before the objects they use
    // are released.
    glFinish();
    view->Release();
    buffer->Release();
    chain->Release();
    device->Release();
    factory->Release();
    host::test::unregisterGfxWindow(hwnd);
}
BENCHMARK(BM_EmptyFrameThroughDevice)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrameBareGL(benchmark::State& state)
{
    SDL_Window* window = benchWindow();
    // SDL reads these attributes when it creates the context, so they have to be set before
    // SDL_GL_CreateContext.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        state.SkipWithError("no GL context");
        return;
    }
    // Acts on the current context, which SDL_GL_CreateContext has just made current. An interval
    // of 0 swaps without waiting, like Present(0, 0) above.
    SDL_GL_SetSwapInterval(0);
    for (auto _ : state) {
        glClearColor(0.2f, 0.3f, 0.4f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
    }
    glFinish();
    SDL_GL_DeleteContext(context);
}
BENCHMARK(BM_EmptyFrameBareGL)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
