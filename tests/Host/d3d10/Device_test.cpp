/*
 * Exercises the Direct3D 10 and DXGI interfaces on top of OpenGL: presenting, texture upload,
 * device removal, interface queries, a device that outlives its window, and display mode lists.
 * DeviceTest opens a window, then makes the factory, takes the adapter from it and creates the
 * device on that adapter; a test that presents adds a swap chain with makeChain. Drawing is judged
 * by pixels read back through the host's test helpers. Objects are reference counted, and a test
 * releases what it obtained beyond the fixture's own pointers.
 */
#include "Graphics/support/GfxTestWindow.h"

#include "Host/d3d10/D3D10Device.h"
#include "Host/d3d10/GfxReadback.h"
#include "Host/dxgi/DisplayList.h"
#include "Host/dxgi/IDXGIAdapter.h"
#include "Host/dxgi/IDXGIDevice.h"
#include "Host/dxgi/IDXGIFactory.h"
#include "Host/dxgi/IDXGIOutput.h"
#include "Host/dxgi/IDXGISwapChain.h"

#include <gtest/gtest.h>

#include <memory>

using namespace d3d10;
using namespace dxgi;

namespace {

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window.ok()) << SDL_GetError();
        ASSERT_EQ(CreateDXGIFactory(IID_IDXGIFactory, reinterpret_cast<void**>(&factory)), S_OK);
        ASSERT_EQ(factory->EnumAdapters(0, &adapter), S_OK);
        ASSERT_EQ(D3D10CreateDevice1(adapter, D3D10_DRIVER_TYPE_HARDWARE, nullptr, D3D10_CREATE_DEVICE_BGRA_SUPPORT,
                                     D3D10_FEATURE_LEVEL_10_0, D3D10_1_SDK_VERSION, &device),
                  S_OK);
    }
    void TearDown() override
    {
        // Goes from the newest object back to the oldest, while the window is still open.
        safeRelease(chain);
        safeRelease(device);
        safeRelease(adapter);
        safeRelease(factory);
    }
    // Makes a windowed chain with two buffers on the fixture's window. Call it at most once in a
    // test, as the fixture keeps a single chain pointer and releases just that one.
    HRESULT makeChain(UINT w, UINT h)
    {
        DXGI_SWAP_CHAIN_DESC d{};
        d.BufferDesc = test::mode(w, h, 60, 1);
        d.SampleDesc = {1, 0};
        d.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
        d.BufferCount = 2;
        d.OutputWindow = window.hwnd();
        d.Windowed = win32::TRUE;
        d.Flags = DXGI_SWAP_CHAIN_FLAG_ALLOW_MODE_SWITCH;
        return factory->CreateSwapChain(device, &d, &chain);
    }

    gfxtest::TestWindow window;
    // These must start as null, because TearDown runs even when SetUp stopped at a failed
    // assertion.
    IDXGIFactory* factory = nullptr;
    IDXGIAdapter* adapter = nullptr;
    ID3D10Device1* device = nullptr;
    IDXGISwapChain* chain = nullptr;
};

TEST_F(DeviceTest, ClearedBackBufferPresentsAndReadsBack)
{
    ASSERT_EQ(makeChain(32, 16), S_OK);
    ID3D10Texture2D* buffer = nullptr;
    ASSERT_EQ(chain->GetBuffer(0, IID_ID3D10Texture2D, reinterpret_cast<void**>(&buffer)), S_OK);
    ID3D10RenderTargetView* view = nullptr;
    ASSERT_EQ(device->CreateRenderTargetView(buffer, nullptr, &view), S_OK);
    // Green is 0.5 * 255 = 127.5, which may round either way, so the check below allows a
    // difference of 1. The other channels are 0 or 1 and must match exactly.
    const float colour[4] = {1.f, 0.5f, 0.f, 1.f};
    device->ClearRenderTargetView(view, colour);
    EXPECT_EQ(chain->Present(0, 0), S_OK);

    const auto pixels = host::test::readBackBuffer(chain);
    ASSERT_EQ(pixels.size(), 32u * 16u * 4u);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        EXPECT_EQ(pixels[i], 255);
        EXPECT_NEAR(pixels[i + 1], 128, 1);
        EXPECT_EQ(pixels[i + 2], 0);
        EXPECT_EQ(pixels[i + 3], 255);
    }
    // While a view holds the back buffer the chain cannot replace it.
    EXPECT_EQ(chain->ResizeBuffers(2, 8, 8, DXGI_FORMAT_UNKNOWN, 0), DXGI_ERROR_INVALID_CALL);
    view->Release();
    buffer->Release();
    // With the view and the buffer released, the same call now succeeds, and the read-back shrinks
    // from 32 by 16 pixels to 8 by 8.
    EXPECT_EQ(chain->ResizeBuffers(2, 8, 8, DXGI_FORMAT_UNKNOWN, 0), S_OK);
    EXPECT_EQ(host::test::readBackBuffer(chain).size(), 8u * 8u * 4u);
}

TEST_F(DeviceTest, TexturesKeepTheirRowsAndChannelOrder)
{
    // Two rows of BGRA pixels, uploaded with a padded pitch, read back unchanged.
    const std::uint8_t rows[2][12] = {{1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0}, {9, 10, 11, 12, 13, 14, 15, 16, 0, 0, 0, 0}};
    D3D10_TEXTURE2D_DESC d{2, 2, 1, 1, DXGI_FORMAT_B8G8R8A8_UNORM, {1, 0}, D3D10_USAGE_DEFAULT,
                           D3D10_BIND_SHADER_RESOURCE | D3D10_BIND_RENDER_TARGET, 0, 0};
    // The pitch of 12 is 8 bytes for two pixels and 4 of padding. Ignoring it would put the first
    // row's zeros into the second row. The 16 bytes read back hold no padding and keep the BGRA
    // order.
    D3D10_SUBRESOURCE_DATA init{rows, 12, 0};
    ID3D10Texture2D* texture = nullptr;
    ASSERT_EQ(device->CreateTexture2D(&d, &init, &texture), S_OK);
    const auto pixels = host::test::readTexturePixels(texture);
    const std::vector<std::uint8_t> expected{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    EXPECT_EQ(pixels, expected);
    texture->Release();

    d.Format = DXGI_FORMAT_UNKNOWN;
    EXPECT_EQ(device->CreateTexture2D(&d, nullptr, &texture), E_INVALIDARG);
    // The format is valid again, so the next refusal comes from the usage: an immutable texture
    // can take its contents only at creation, and it is given none.
    d.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    d.Usage = D3D10_USAGE_IMMUTABLE;
    EXPECT_EQ(device->CreateTexture2D(&d, nullptr, &texture), E_INVALIDARG);
}

TEST_F(DeviceTest, InjectedPresentFailureMarksTheDeviceRemoved)
{
    ASSERT_EQ(makeChain(8, 8), S_OK);
    EXPECT_EQ(device->GetDeviceRemovedReason(), S_OK);
    // The failure is used up by one call, so the second Present below succeeds. The device keeps
    // the failed call's code as its removed reason.
    host::test::failGfxCall(host::test::GfxCall::Present, DXGI_ERROR_DEVICE_RESET);
    EXPECT_EQ(chain->Present(1, 0), DXGI_ERROR_DEVICE_RESET);
    EXPECT_EQ(device->GetDeviceRemovedReason(), DXGI_ERROR_DEVICE_RESET);
    EXPECT_EQ(chain->Present(1, 0), S_OK);
}

TEST_F(DeviceTest, DeviceAnswersItsInterfacesAndAdapter)
{
    ID3D10Device* base = nullptr;
    ASSERT_EQ(device->QueryInterface(IID_ID3D10Device, reinterpret_cast<void**>(&base)), S_OK);
    EXPECT_EQ(base, static_cast<ID3D10Device*>(device));
    base->Release();

    IDXGIDevice* dxgiDevice = nullptr;
    ASSERT_EQ(device->QueryInterface(IID_IDXGIDevice, reinterpret_cast<void**>(&dxgiDevice)), S_OK);
    IDXGIAdapter* a = nullptr;
    ASSERT_EQ(dxgiDevice->GetAdapter(&a), S_OK);
    // The device answers with the very adapter it was created on, and that adapter with the very
    // factory it came from. Both calls add a reference, which is released below.
    EXPECT_EQ(a, adapter);
    IDXGIFactory* f = nullptr;
    ASSERT_EQ(a->GetParent(IID_IDXGIFactory, reinterpret_cast<void**>(&f)), S_OK);
    EXPECT_EQ(f, factory);
    f->Release();
    a->Release();
    dxgiDevice->Release();

    // An output is not something a device can be asked for, so the query must fail.
    void* none = nullptr;
    EXPECT_EQ(device->QueryInterface(IID_IDXGIOutput, &none), E_NOINTERFACE);
}

TEST_F(DeviceTest, ADeviceThatOutlivesItsWindowLeavesTheOtherDevicesObjectsAlone)
{
    // A second device on a window of its own, kept alive only by a texture
    // once that window is gone. Each GL context numbers its objects from 1,
    // so the two devices' textures, framebuffers and vertex arrays share names.
    auto other = std::make_unique<gfxtest::TestWindow>();
    ASSERT_TRUE(other->ok());
    ID3D10Device1* orphan = nullptr;
    ASSERT_EQ(D3D10CreateDevice1(adapter, D3D10_DRIVER_TYPE_HARDWARE, nullptr, D3D10_CREATE_DEVICE_BGRA_SUPPORT,
                                 D3D10_FEATURE_LEVEL_10_0, D3D10_1_SDK_VERSION, &orphan),
              S_OK);
    D3D10_TEXTURE2D_DESC d{4, 4, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D10_USAGE_DEFAULT,
                           D3D10_BIND_SHADER_RESOURCE | D3D10_BIND_RENDER_TARGET, 0, 0};
    ID3D10Texture2D* orphanTexture = nullptr;
    ASSERT_EQ(orphan->CreateTexture2D(&d, nullptr, &orphanTexture), S_OK);
    // The texture still holds its device, which from here on is reached only through
    // orphanTexture->device().
    orphan->Release();
    other.reset();
    // Without its window the device can make nothing more.
    ID3D10Texture2D* refused = nullptr;
    EXPECT_EQ(orphanTexture->device()->CreateTexture2D(&d, nullptr, &refused), DXGI_ERROR_DEVICE_REMOVED);
    EXPECT_EQ(refused, nullptr);

    ID3D10Texture2D* texture = nullptr;
    // The first device must go on working beside the orphan, so its own texture is made and
    // cleared while the orphan is still alive.
    ASSERT_EQ(device->CreateTexture2D(&d, nullptr, &texture), S_OK);
    ID3D10RenderTargetView* view = nullptr;
    ASSERT_EQ(device->CreateRenderTargetView(texture, nullptr, &view), S_OK);
    // Runs once before and once after the orphan's end, with a different red. A stale picture
    // would still show 255 in the first byte, so the zeros expected later prove that the second
    // clear reached this texture.
    auto clearAndRead = [&](float red) {
        const float colour[4] = {red, 0.f, 1.f, 1.f};
        device->ClearRenderTargetView(view, colour);
        return host::test::readTexturePixels(texture);
    };
    EXPECT_EQ(clearAndRead(1.f)[0], 255);
    // The last reference ends the orphaned device and its context.
    orphanTexture->Release();
    // The orphan's cleanup has run by now. Had it deleted its object names in this device's
    // context, the texture or its framebuffer could be gone and this clear lost.
    const auto pixels = clearAndRead(0.f);
    ASSERT_EQ(pixels.size(), 4u * 4u * 4u);
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        EXPECT_EQ((std::vector<std::uint8_t>(pixels.begin() + long(i), pixels.begin() + long(i) + 4)),
                  (std::vector<std::uint8_t>{0, 0, 255, 255}))
            << "pixel " << i / 4;
    view->Release();
    texture->Release();
}

// Uses no fixture, as listing modes needs neither a window nor a device. The adapter list is set
// before the factory is made and cleared at the end, so that later tests do not see it.
TEST(DisplayModes, ModeListsCountThenCopy)
{
    test::setAdapters({{"a", {{"out", {0, 0, 800, 600}, {test::mode(800, 600, 60, 1), test::mode(640, 480, 75, 1)}}}}});
    IDXGIFactory* factory = nullptr;
    ASSERT_EQ(CreateDXGIFactory(IID_IDXGIFactory, reinterpret_cast<void**>(&factory)), S_OK);
    IDXGIAdapter* adapter = nullptr;
    ASSERT_EQ(factory->EnumAdapters(0, &adapter), S_OK);
    IDXGIAdapter* second = nullptr;
    EXPECT_EQ(factory->EnumAdapters(1, &second), DXGI_ERROR_NOT_FOUND);
    EXPECT_EQ(second, nullptr);
    IDXGIOutput* output = nullptr;
    ASSERT_EQ(adapter->EnumOutputs(0, &output), S_OK);
    DXGI_OUTPUT_DESC od{};
    ASSERT_EQ(output->GetDesc(&od), S_OK);
    EXPECT_EQ(od.DesktopCoordinates.right, 800);

    UINT count = 0;
    // With a null array the call just counts, which tells a caller how much room to provide for
    // the second call.
    ASSERT_EQ(output->GetDisplayModeList(DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_ENUM_MODES_INTERLACED, &count, nullptr), S_OK);
    EXPECT_EQ(count, 2u);
    DXGI_MODE_DESC modes[2]{};
    // Room for one mode when there are two: the call must report that there is more, not pass off
    // a short list as complete.
    count = 1;
    EXPECT_EQ(output->GetDisplayModeList(DXGI_FORMAT_R8G8B8A8_UNORM, 0, &count, modes), DXGI_ERROR_MORE_DATA);
    // count carries the array's size in and the number of modes out, so it is set again before
    // each call that copies.
    count = 2;
    ASSERT_EQ(output->GetDisplayModeList(DXGI_FORMAT_R8G8B8A8_UNORM, 0, &count, modes), S_OK);
    EXPECT_EQ(modes[1].RefreshRate.Numerator, 75u);
    UINT other = 0;
    // Modes belong to a format. A format that has none is no error: the call succeeds and the
    // count is 0.
    ASSERT_EQ(output->GetDisplayModeList(DXGI_FORMAT_B8G8R8A8_UNORM, 0, &other, nullptr), S_OK);
    EXPECT_EQ(other, 0u);
    output->Release();
    adapter->Release();
    factory->Release();
    test::clearAdapters();
}

} // namespace
