#pragma once
// The graphics manager: owns the device, the swap chain, the game window's
// handle and the two back-buffer targets; presents once per drawn frame.

#include "Core/Thread/CEventFlag.h"
#include "Core/Thread/CMutex.h"
#include "Core/Thread/CSemaphore.h"
#include "Graphics/CGraDeviceResource.h"
#include "Graphics/CGraMgr.h"
#include "Graphics/OutputRecord.h"
#include "Graphics/OutputSelection.h"
#include "Graphics/ScratchBufferSet.h"
#include "Host/dxgi/DxgiTypes.h"
#include "Host/win32/Types.h"

#include <atomic>
#include <vector>

namespace d3d10 {
class ID3D10Device1;
class ID3D10RenderTargetView;
class ID3D10Buffer;
} // namespace d3d10
namespace dxgi {
class IDXGISwapChain;
}

class CGraMgrWin final : public CGraMgr {
public:
    CGraMgrWin();
    ~CGraMgrWin() override;

    win32::HWND* getHwndPtr() { return &window; }
    bool initDevice(i32 windowW, i32 windowH, i32 modeW, i32 modeH, i32 mode, i32 extra);
    void createWindow();
    i32 destroyWindow();

    void bindBackBuffer(CDrawContext* ctx) override;
    void flip(CDrawContext* ctx) override;
    void onVBlank() override;
    void idle() override {}
    f32 getSubmitLoad() override { return 0.f; }
    f32 getBuildLoad() override;

    // A dynamic vertex buffer of more than `bytes` from this frame's set, with
    // one reference for the caller; null for 4 MB and more.
    void getScratchVertexBuffer(d3d10::ID3D10Buffer** out, u32 bytes);

    void selectOutputAndMode(OutputSelection* out, i32 width, i32 height);
    void findOutputForWindow(OutputRecord* out);

    // Rebuilds device, swap chain, back buffer, scratch buffers, states and
    // every device resource after a loss; 0 or the failing step's result.
    win32::HRESULT recreateDevice(i32 width, i32 height, u8 fullscreen, u8 keepDevice);

    // Window modes after start-up (main thread, between frames). Each change
    // runs under `busy`; the first three do nothing while it is set.
    void changeResolution(i32 width, i32 height, u8 fullscreen);
    void resizeBuffers(i32 width, i32 height);
    void resizeTarget(i32 width, i32 height);
    // After a full-screen change to `width` x `height`: when the window's client
    // area has another size, the buffers and stored sizes take that one.
    void followClientSize(i32 width, i32 height);
    // One activation change: leaves or re-enters exclusive full screen.
    void onActivate(u8 active);
    // Moves a window that no output shows to the middle of the primary screen.
    void centerWindowIfOffscreen();

    void addDeviceResource(CGraDeviceResource* node);
    void removeDeviceResource(CGraDeviceResource* node);
    // Asks every listed device resource to rebuild, in list order.
    void resetDeviceResources();

    d3d10::ID3D10Device1* device1 = nullptr;
    d3d10::ID3D10RenderTargetView* backBufferView = nullptr;
    dxgi::IDXGISwapChain* swapChain = nullptr;
    u8 vsync = 0;
    i32 backBufferWidth = 0;
    i32 backBufferHeight = 0;
    std::atomic<u32> vblankResetEnabled{0};
    i32 stampSlot = 0;
    u8 presenting = 0;
    CMutex submitFlipMutex{"GraMgr_SubmitFlipMutex"};
    CEventFlag submitCheck{"Gramgr_SubmitCheck"};
    CSemaphore submitsSemaphore{1, 1, "GraMgrWinSubmitsSemaphore"};
    ScratchBufferSet scratch[3];
    i32 scratchSlot = 0;
    u8 deviceLost = 0;
    u8 busy = 0;
    std::vector<OutputRecord> outputs;
    i32 adapterNumber = 0;
    i32 outputIndex = 0;
    // The class the window thread registers, so the one unregistered at tear-down.
    const char* windowClassName = "PlumGraWindow";
    win32::HINSTANCE instance = nullptr;
    win32::HWND window = nullptr;
    u8 fullscreen = 0;
    u8 borderless = 0;
    const char* title = "PlumWin";
    u32 iconId = 0;
    CMutex resourceMutex{"LW_NO_NAME"};
    CGraDeviceResourceEnd resourceHead;
    CGraDeviceResourceEnd resourceTail;
    dxgi::DXGI_SWAP_CHAIN_DESC swapChainDesc{};

private:
    void fillScratchSets();
    void releaseScratchSets();
    d3d10::ID3D10Buffer* createScratchBuffer(u32 cls);
    bool m_japanese = false;
};

extern CGraMgrWin* g_graMgr;

CGraMgrWin* getGraMgr();
