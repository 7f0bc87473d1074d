/*
 * Runs the Direct3D 10 device, the swap chain and the game window behind one global manager.
 * initDevice makes the window first, because output selection and the swap chain need its handle,
 * then the device, the chain, the targets and the scratch buffers. flip presents and moves the
 * frame and scratch slots round rings of three. A lost device only sets deviceLost there;
 * recreateDevice does the rebuild and asks the resources in a linked list, guarded by
 * resourceMutex, to remake themselves.
 */
#include "Graphics/CGraMgrWin.h"

#include "Core/App/CAppWindow.h"
#include "Core/App/PlatformGlobals.h"
#include "Core/Thread/threadSleep.h"
#include "Core/Timer/VirtualVBlank.h"
#include "Graphics/CGraRenderTargetWin.h"
#include "Graphics/GraDeviceStates.h"
#include "Graphics/GraMessages.h"
#include "Host/d3d10/D3D10Device.h"
#include "Host/d3d10/DeviceWindow.h"
#include "Host/dxgi/IDXGIAdapter.h"
#include "Host/dxgi/IDXGIDevice.h"
#include "Host/dxgi/IDXGIFactory.h"
#include "Host/dxgi/IDXGIOutput.h"
#include "Host/dxgi/IDXGISwapChain.h"
#include "Host/win32/Cursor.h"
#include "Host/win32/Window.h"

using namespace d3d10;
using namespace dxgi;

CGraMgrWin* g_graMgr = nullptr;

CGraMgrWin* getGraMgr()
{
    return g_graMgr;
}

namespace {

// Tried in this order: the GPU, the WARP software rasteriser, then the reference device. The first
// success ends the search; if all fail, the caller gets the last error.
constexpr D3D10_DRIVER_TYPE kDriverTypes[3] = {D3D10_DRIVER_TYPE_HARDWARE, D3D10_DRIVER_TYPE_WARP,
                                               D3D10_DRIVER_TYPE_REFERENCE};
constexpr u32 kScratchMaxBytes = 8u << 19; // 4 MB: the first size no class holds

void vblankCallback()
{
    if (g_graMgr)
        g_graMgr->onVBlank();
}

HRESULT createDevice(IDXGIAdapter* adapter, ID3D10Device1** out)
{
    HRESULT hr = E_FAIL;
    for (D3D10_DRIVER_TYPE type : kDriverTypes) {
        hr = D3D10CreateDevice1(adapter, type, nullptr, D3D10_CREATE_DEVICE_BGRA_SUPPORT, D3D10_FEATURE_LEVEL_10_0,
                                D3D10_1_SDK_VERSION, out);
        if (SUCCEEDED(hr))
            return hr;
    }
    return hr;
}

} // namespace

void OutputSelection::releaseReferences()
{
    safeRelease(output);
    safeRelease(adapter);
    safeRelease(factory);
}

CGraMgrWin::CGraMgrWin()
{
    // An empty list is the two end nodes pointing at each other, so linking and unlinking need no
    // special case for the first or last resource.
    resourceHead.next = &resourceTail;
    resourceTail.prev = &resourceHead;
}

CGraMgrWin::~CGraMgrWin()
{
    // Drops the device's bindings first, since bound views and buffers would otherwise stay
    // referenced through the releases below.
    if (device)
        device->ClearState();
    destroyWindow();
    delete colorTarget;
    colorTarget = nullptr;
    delete depthTarget;
    depthTarget = nullptr;
    {
        // Resources that outlive the manager must not unlink themselves
        // through its end nodes (or a later manager's list) when they go.
        CMutexLock lock(resourceMutex);
        for (CGraDeviceResource* n = resourceHead.next; n && n != &resourceTail;) {
            // The successor must be read before the links are cleared.
            CGraDeviceResource* next = n->next;
            n->prev = n->next = nullptr;
            n = next;
        }
        resourceHead.next = &resourceTail;
        resourceTail.prev = &resourceHead;
    }
    releaseScratchSets();
    safeRelease(swapChain);
    safeRelease(backBufferView);
    safeRelease(device1);
    safeRelease(device);
}

void CGraMgrWin::createWindow()
{
    const i32 mode = fullscreen ? 1 : borderless ? 2 : 0;
    if (g_appWindow) {
        g_appWindow->create(windowWidth, windowHeight, mode, title, iconId);
        instance = g_appWindow->instance;
        window = g_appWindow->window;
        // A borderless window leaves the requested back-buffer size alone; the other modes take
        // the size the application window reports, which may differ from the request.
        if (!borderless) {
            backBufferWidth = g_appWindow->width;
            backBufferHeight = g_appWindow->height;
        }
    } else {
        // Without an application window object (a test that made its own
        // window) the device window named already is the game window.
        window = host::gfx::deviceWindow();
    }
    // The device's GL context is made for this window.
    host::gfx::setDeviceWindow(window);
}

// flip calls this on a quit request and the destructor calls it again, so each handle is nulled
// once used and its step is then skipped. The window goes before its class because Windows does
// not unregister a class that still has windows.
i32 CGraMgrWin::destroyWindow()
{
    win32::ShowCursor(win32::TRUE);
    if (window) {
        // The window belongs to the window thread; the Host hands the call there.
        win32::DestroyWindow(window);
        window = nullptr;
    }
    if (instance) {
        win32::UnregisterClassA(windowClassName, instance);
        instance = nullptr;
    }
    return 0;
}

// A false return leaves the members made so far in place, and the destructor releases them. The
// references in the selection are local and must be released on each way out once the selection
// has succeeded.
bool CGraMgrWin::initDevice(i32 windowW, i32 windowH, i32 modeW, i32 modeH, i32 mode, i32)
{
    windowWidth = windowW;
    windowHeight = windowH;
    backBufferWidth = modeW;
    backBufferHeight = modeH;
    fullscreen = mode == 1;
    borderless = mode == 2;
    createWindow();
    m_japanese = graJapaneseLocale();

    OutputSelection sel;
    selectOutputAndMode(&sel, backBufferWidth, backBufferHeight);
    if (!sel.ok)
        return false;
    adapterNumber = sel.adapterNumber;
    outputIndex = sel.outputIndex;

    HRESULT hr = createDevice(sel.adapter, &device1);
    if (FAILED(hr)) {
        showGraMessage(107, hr, m_japanese);
        sel.releaseReferences();
        return false;
    }
    deviceLost = 0;
    safeRelease(device);
    // QueryInterface adds a reference, so device and device1 are two counted pointers to one
    // device and each needs its own release.
    device1->QueryInterface(IID_ID3D10Device, reinterpret_cast<void**>(&device));

    DXGI_SWAP_CHAIN_DESC& d = swapChainDesc;
    d = {};
    d.BufferDesc.Width = UINT(backBufferWidth);
    d.BufferDesc.Height = UINT(backBufferHeight);
    // Only with vsync does the rate chosen for the output count; otherwise a fixed 60/1 is asked
    // for.
    d.BufferDesc.RefreshRate = vsync ? DXGI_RATIONAL{sel.refreshNumerator, sel.refreshDenominator} : DXGI_RATIONAL{60, 1};
    d.BufferDesc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    d.SampleDesc = {1, 0};
    d.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
    d.BufferCount = 2;
    d.OutputWindow = window;
    d.Windowed = fullscreen ? win32::FALSE : win32::TRUE;
    d.SwapEffect = DXGI_SWAP_EFFECT_DISCARD;
    d.Flags = DXGI_SWAP_CHAIN_FLAG_ALLOW_MODE_SWITCH;
    // CreateSwapChain takes a non-const pointer; passing a copy keeps swapChainDesc as filled
    // here, and recreateDevice builds the next chain from it.
    DXGI_SWAP_CHAIN_DESC desc = d;
    hr = sel.factory->CreateSwapChain(device1, &desc, &swapChain);
    if (FAILED(hr)) {
        showGraMessage(108, hr, m_japanese);
        sel.releaseReferences();
        return false;
    }
    IDXGIFactory* parent = nullptr;
    // The association has to be made on the factory that owns the swap chain, hence GetParent. It
    // stops DXGI from reacting to Alt+Enter and window changes by itself.
    if (SUCCEEDED(swapChain->GetParent(IID_IDXGIFactory, reinterpret_cast<void**>(&parent)))) {
        parent->MakeWindowAssociation(window, DXGI_MWA_NO_WINDOW_CHANGES | DXGI_MWA_NO_ALT_ENTER);
        parent->Release();
    }
    ID3D10Texture2D* buffer = nullptr;
    hr = swapChain->GetBuffer(0, IID_ID3D10Texture2D, reinterpret_cast<void**>(&buffer));
    if (FAILED(hr)) {
        showGraMessage(109, hr, m_japanese);
        sel.releaseReferences();
        return false;
    }
    hr = device1->CreateRenderTargetView(buffer, nullptr, &backBufferView);
    // The view holds its own reference to the texture, so the local one is dropped before the
    // result is checked and no path leaks it.
    buffer->Release();
    if (FAILED(hr)) {
        showGraMessage(110, hr, m_japanese);
        sel.releaseReferences();
        return false;
    }
    // The colour target keeps format index 0 and the size for re-creation and
    // draws into the back buffer.
    colorTarget = new CGraRenderTarget();
    colorTarget->createColor(0, backBufferWidth, backBufferHeight);
    colorTarget->release();
    colorTarget->attachView(backBufferView);
    depthTarget = new CGraRenderTarget();
    depthTarget->createDepth(0, backBufferWidth, backBufferHeight);

    submitCheck.reset();
    g_vblankCallback = vblankCallback;
    createRasterizerStates();
    createSamplerStates();
    fillScratchSets();
    scratchSlot = 0;
    vblankResetEnabled = 1;
    frameSlot = 1;
    while (presenting)
        threadSleep(0);
    stampSlot = frameSlot;
    frameStartTime[stampSlot] = getPerfCounter();
    busy = 0;
    sel.releaseReferences();
    return true;
}

void CGraMgrWin::bindBackBuffer(CDrawContext*)
{
    // The draw context binds colourTarget into slot 0 and depthTarget; it has
    // no recorder to bind into until the draw context exists.
}

void CGraMgrWin::flip(CDrawContext*)
{
    // With old = 1 the next frame takes slot 2 and oldestSlot becomes 0, the slot to be
    // overwritten after that. getBuildLoad therefore reads a slot whose start and flip stamps are
    // no longer changing; right after the first flip both are still 0 and the load is 0.
    const i32 old = frameSlot;
    frameSlot = (old + 1) % 3;
    oldestSlot = (old + 2) % 3;
    // The end stamp comes before the flush, the vblank wait and Present, and the next start stamp
    // after them, so the measured time leaves out waiting for the display.
    flipTime[stampSlot] = getPerfCounter();
    if (device)
        device->Flush();
    stampSlot = (stampSlot + 1) % 3;

    if (g_quitRequested) {
        destroyWindow();
        return;
    }
    // At 30 frames a second a count of 0 or 1 vblanks costs one more wait; from 2 on the frame is
    // presented without it.
    if (g_frameRate == 30 && g_vblanksSinceFlip <= 1)
        waitVBlank();
    ++g_vblankCallbackPending;

    presenting = 1;
    // Interval 1 waits for a vertical blank, 0 does not. A missing chain, as a failed
    // recreateDevice leaves it, counts as success and shows nothing.
    const HRESULT hr = swapChain ? swapChain->Present(vsync ? 1 : 0, 0) : S_OK;
    if (hr == DXGI_ERROR_DEVICE_REMOVED || hr == DXGI_ERROR_DEVICE_RESET) {
        if (device1)
            device1->GetDeviceRemovedReason();
        // The rebuild is the main loop's, once per turn, so a device that never
        // comes back still leaves the game a way to close.
        if (!deviceLost)
            showGraMessage(501, hr, false);
        // Also limits the message to one per loss; a completed recreateDevice clears it.
        deviceLost = 1;
    }
    presenting = 0;

    // Only the use counts of the new slot go back to 0. Its buffers stay and are handed out again
    // in the same order, three flips after their last use.
    scratchSlot = (scratchSlot + 1) % 3;
    for (u32& used : scratch[scratchSlot].used)
        used = 0;

    while (presenting)
        threadSleep(0);
    stampSlot = frameSlot;
    frameStartTime[stampSlot] = getPerfCounter();
}

void CGraMgrWin::onVBlank()
{
    if (vblankResetEnabled)
        g_vblanksSinceFlip = 0;
}

f32 CGraMgrWin::getBuildLoad()
{
    const u64 e = flipTime[oldestSlot] - frameStartTime[oldestSlot];
    const u64 rate = g_frameRate;
    // A frame rate of 0 has no frame budget to measure against.
    if (e == 0 || rate == 0)
        return 0.f;
    const u64 budget = g_perfFrequency / rate;
    if (budget == 0)
        return 0.f;
    // Multiplying before the integer division keeps two decimals of the percentage. With a
    // frequency of 10000000 and 60 frames a second the budget is 166666 ticks; 83333 ticks spent
    // give 833330000 / 166666 = 5000, so 50.0.
    return f32(e * 10000 / budget) / 100.0f;
}

ID3D10Buffer* CGraMgrWin::createScratchBuffer(u32 cls)
{
    // Class sizes double from 8 bytes: class 4 holds 128 and class 10 holds 8192. Dynamic usage
    // with CPU write access lets the user map the buffer.
    D3D10_BUFFER_DESC d{8u << cls, D3D10_USAGE_DYNAMIC, D3D10_BIND_VERTEX_BUFFER, D3D10_CPU_ACCESS_WRITE, 0};
    ID3D10Buffer* b = nullptr;
    const HRESULT hr = device ? device->CreateBuffer(&d, nullptr, &b) : E_FAIL;
    if (FAILED(hr)) {
        showGraMessage(301, hr, false);
        return nullptr;
    }
    return b;
}

void CGraMgrWin::getScratchVertexBuffer(ID3D10Buffer** out, u32 bytes)
{
    *out = nullptr;
    if (bytes >= kScratchMaxBytes)
        return;
    u32 cls = 0;
    // The class must be larger than the request, not equal to it: 100 bytes go to class 4 (128),
    // exactly 128 to class 5 (256). The limit above keeps the largest request, 4194303 bytes, in
    // class 19.
    while (bytes >= (8u << cls))
        ++cls;
    ScratchBufferSet& set = scratch[scratchSlot];
    // k numbers the requests for this class within the frame. Entries below k may already be in
    // use, so entry k is the next free one; a list that is too short gains a new buffer, which
    // stays for later rounds.
    const u32 k = set.used[cls]++;
    if (set.buffers[cls].size() > k) {
        *out = set.buffers[cls][k];
        (*out)->AddRef();
        return;
    }
    ID3D10Buffer* b = createScratchBuffer(cls);
    if (!b)
        return;
    set.buffers[cls].push_back(b);
    // The list keeps the creation reference; this second one is the caller's to release.
    b->AddRef();
    *out = b;
}

void CGraMgrWin::fillScratchSets()
{
    for (ScratchBufferSet& set : scratch) {
        for (u32 cls = 0; cls < ScratchBufferSet::kClasses; ++cls) {
            set.buffers[cls].reserve(200);
            if (cls >= 10)
                continue;
            auto& list = set.buffers[cls];
            for (ID3D10Buffer*& b : list)
                safeRelease(b);
            // Small sizes get more buffers: class 0 (8 bytes) 200, class 9 (4096 bytes) 20,
            // together 1100 in each of the three sets. Classes from 10 up start empty and grow in
            // getScratchVertexBuffer.
            list.assign(200 - 20 * cls, nullptr);
            for (ID3D10Buffer*& b : list)
                b = createScratchBuffer(cls);
            // A buffer that could not be made leaves no hole for the lookup to hand out.
            std::erase(list, nullptr);
        }
    }
}

void CGraMgrWin::releaseScratchSets()
{
    for (ScratchBufferSet& set : scratch)
        for (auto& list : set.buffers) {
            for (ID3D10Buffer*& b : list)
                safeRelease(b);
            list.clear();
        }
}

// Links the node in just before the tail, so resources are reset in the order they were added. The
// node must not be listed already, or its old neighbours would keep pointing at it.
void CGraMgrWin::addDeviceResource(CGraDeviceResource* node)
{
    CMutexLock lock(resourceMutex);
    node->prev = resourceTail.prev;
    node->next = &resourceTail;
    resourceTail.prev->next = node;
    resourceTail.prev = node;
}

void CGraMgrWin::removeDeviceResource(CGraDeviceResource* node)
{
    CMutexLock lock(resourceMutex);
    // Null links mean the node is not listed, so a second removal, or one after a manager's
    // destructor cleared the links, changes nothing.
    if (!node->prev || !node->next)
        return;
    node->prev->next = node->next;
    node->next->prev = node->prev;
    node->prev = node->next = nullptr;
}

void CGraMgrWin::resetDeviceResources()
{
    CMutexLock lock(resourceMutex);
    // The step to n->next comes after the callback, so onDeviceReset must not unlink its own node:
    // the null link would end the walk early. Its result is not looked at, and one failed resource
    // does not stop the others.
    for (CGraDeviceResource* n = resourceHead.next; n && n != &resourceTail; n = n->next)
        n->onDeviceReset();
}

// Takes size and window mode from the members. deviceLost is cleared only at the very end, so a
// failure at any step leaves it as it was and the rebuild can be tried again.
HRESULT CGraMgrWin::recreateDevice(i32, i32, u8, u8)
{
    // Targets, bindings and the view let go of the back buffer before the chain and the device are
    // released.
    if (colorTarget)
        colorTarget->release();
    if (depthTarget)
        depthTarget->release();
    if (device1)
        device1->ClearState();
    safeRelease(swapChain);
    safeRelease(backBufferView);
    safeRelease(device1);

    OutputSelection sel;
    selectOutputAndMode(&sel, backBufferWidth, backBufferHeight);
    if (!sel.ok)
        return E_FAIL;
    adapterNumber = sel.adapterNumber;
    outputIndex = sel.outputIndex;

    HRESULT hr = createDevice(sel.adapter, &device1);
    if (FAILED(hr)) {
        showGraMessage(401, hr, false);
        sel.releaseReferences();
        return hr;
    }
    // The old base pointer is kept until a new device exists, so after a failed attempt device is
    // still the old one, and flip may flush it.
    safeRelease(device);
    device1->QueryInterface(IID_ID3D10Device, reinterpret_cast<void**>(&device));

    IDXGIDevice* dxgiDevice = nullptr;
    IDXGIAdapter* adapter = nullptr;
    IDXGIFactory* factory = nullptr;
    // Usable at every stage below, because pointers not yet obtained are null. The GetBuffer
    // failure comes after the same pointers were released once, so this relies on safeRelease
    // nulling what it releases and skipping null.
    auto fail = [&](int number, HRESULT result) {
        showGraMessage(number, result, false);
        safeRelease(factory);
        safeRelease(adapter);
        safeRelease(dxgiDevice);
        sel.releaseReferences();
        return result;
    };
    // Walks from device to adapter to factory, so the chain is made by the factory the new device
    // belongs to, as DXGI requires.
    if (FAILED(hr = device1->QueryInterface(IID_IDXGIDevice, reinterpret_cast<void**>(&dxgiDevice))))
        return fail(402, hr);
    if (FAILED(hr = dxgiDevice->GetAdapter(&adapter)))
        return fail(403, hr);
    if (FAILED(hr = adapter->GetParent(IID_IDXGIFactory, reinterpret_cast<void**>(&factory))))
        return fail(404, hr);
    // The kept description follows the current back-buffer size, so the new
    // chain matches the depth target made below.
    swapChainDesc.BufferDesc.Width = UINT(backBufferWidth);
    swapChainDesc.BufferDesc.Height = UINT(backBufferHeight);
    swapChainDesc.OutputWindow = window;
    swapChainDesc.Windowed = fullscreen ? win32::FALSE : win32::TRUE;
    DXGI_SWAP_CHAIN_DESC desc = swapChainDesc;
    if (FAILED(hr = factory->CreateSwapChain(device1, &desc, &swapChain)))
        return fail(405, hr);
    IDXGIFactory* parent = nullptr;
    if (SUCCEEDED(swapChain->GetParent(IID_IDXGIFactory, reinterpret_cast<void**>(&parent)))) {
        parent->MakeWindowAssociation(window, DXGI_MWA_NO_WINDOW_CHANGES | DXGI_MWA_NO_ALT_ENTER);
        parent->Release();
    }
    safeRelease(factory);
    safeRelease(adapter);
    safeRelease(dxgiDevice);
    sel.releaseReferences();

    ID3D10Texture2D* buffer = nullptr;
    if (FAILED(hr = swapChain->GetBuffer(0, IID_ID3D10Texture2D, reinterpret_cast<void**>(&buffer))))
        return fail(406, hr);
    hr = device1->CreateRenderTargetView(buffer, nullptr, &backBufferView);
    buffer->Release();
    if (FAILED(hr))
        return hr;

    delete colorTarget;
    colorTarget = nullptr;
    delete depthTarget;
    depthTarget = nullptr;
    {
        // Holding the lock keeps the list unchanged while scratch buffers and states are remade
        // ahead of the resources. resetDeviceResources locks the same mutex again, so CMutex must
        // let its holder do that.
        CMutexLock lock(resourceMutex);
        // Every scratch buffer was made on the old device: the larger classes
        // are emptied too, so the lookup never hands one of them out.
        releaseScratchSets();
        fillScratchSets();
        createRasterizerStates();
        createSamplerStates();
        resetDeviceResources();
    }
    depthTarget = new CGraRenderTarget();
    depthTarget->createDepth(0, backBufferWidth, backBufferHeight);
    colorTarget = new CGraRenderTarget();
    colorTarget->createColor(0, backBufferWidth, backBufferHeight);
    colorTarget->release();
    colorTarget->attachView(backBufferView);
    deviceLost = 0;
    return S_OK;
}
