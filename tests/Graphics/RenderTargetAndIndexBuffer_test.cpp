// The memory header goes first: it must see <math.h> before anything else includes it.
#include "Core/Memory/juniper/jnMemory.h"

#include "Graphics/support/GraTestEnv.h"

#include "Graphics/CGraIndexBuffer.h"
#include "Graphics/CGraRenderTargetWin.h"
#include "Host/d3d10/D3D10Device.h"

using namespace d3d10;

namespace {

class DeviceObjectsTest : public gfxtest::GraTest {};

TEST_F(DeviceObjectsTest, ReleasedTargetsAreRebuiltAsWhatTheyWere)
{
    ASSERT_TRUE(start());
    CGraRenderTarget colour;
    // The first argument is the format index. It has to survive release(), since onDeviceReset()
    // takes no arguments and must rebuild from what the target remembers.
    colour.createColor(7, 32, 16);
    colour.release();
    colour.release(); // a second release changes nothing
    EXPECT_EQ(colour.kind, CGraRenderTargetWin::kNoViews);
    EXPECT_EQ(colour.formatIndex, 7);
    // release() has set kind to kNoViews, so the target must remember separately whether it was
    // colour or depth.
    EXPECT_TRUE(colour.onDeviceReset());
    EXPECT_EQ(colour.kind, CGraRenderTargetWin::kColor);
    ASSERT_NE(colour.renderTargetView, nullptr);
    EXPECT_EQ(colour.renderTargetView->texture()->desc().Format, dxgi::DXGI_FORMAT_R16G16B16A16_FLOAT);

    CGraRenderTarget depth;
    depth.createDepth(1, 32, 16);
    depth.release();
    EXPECT_TRUE(depth.onDeviceReset());
    EXPECT_EQ(depth.kind, CGraRenderTargetWin::kDepth);

    // A widened, sampled target keeps its size, its texture size and its sampling.
    CGraRenderTarget pair;
    pair.createColorWithPitch(0, 960, 544, 1024);
    ID3D10Texture2D* t = pair.makeSampleable(1024, 544);
    ASSERT_NE(t, nullptr);
    // Only the caller's reference goes; the target still holds the texture, which is why it can be
    // asked for again below.
    t->Release();
    EXPECT_TRUE(pair.onDeviceReset());
    EXPECT_EQ(pair.width, 960);
    const D3D10_TEXTURE2D_DESC d = pair.sampledTexture()->desc();
    EXPECT_EQ(d.Width, 1024u);
    EXPECT_TRUE(d.BindFlags & D3D10_BIND_SHADER_RESOURCE);
}

TEST_F(DeviceObjectsTest, IndexBuffersKeepTheirIndicesAcrossADeviceReset)
{
    ASSERT_TRUE(start());
    ASSERT_NE(g_sharedIndexBuffer, nullptr);
    EXPECT_EQ(g_sharedIndexBuffer->count, 65535u);
    // The last entry equals its own position, as expected of a buffer whose indices simply count
    // up. At two bytes each, 65535 indices make the 131070 bytes checked next.
    EXPECT_EQ(static_cast<const u16*>(g_sharedIndexBuffer->data)[65534], 65534);
    EXPECT_EQ(g_sharedIndexBuffer->buffer->desc().ByteWidth, 131070u);
    EXPECT_EQ(g_sharedIndexBuffer->uploaded, 1);

    // Wide indices take four bytes, so 1000 of them need 4000 bytes both in memory and on the
    // device.
    CGraIndexBuffer* wide = CGraIndexBuffer::create();
    wide->wide = 1;
    wide->count = 1000;
    wide->data = jn::memory::alloc(4000, 16);
    wide->addRef();
    EXPECT_TRUE(wide->onDeviceReset());
    EXPECT_EQ(wide->buffer->desc().ByteWidth, 4000u);
    ID3D10Buffer* before = g_sharedIndexBuffer->buffer;
    // Holding the old buffer keeps its address from being used again, so the pointer comparison
    // really shows a new buffer. It also keeps before->device() valid after the rebuild.
    before->AddRef();
    ASSERT_EQ(g_graMgr->recreateDevice(0, 0, 0, 0), 0);
    EXPECT_NE(g_sharedIndexBuffer->buffer, before);
    EXPECT_NE(g_sharedIndexBuffer->buffer->device(), before->device());
    before->Release();
    // Balances the addRef above, after the buffer has been through the rebuild along with the
    // shared one.
    wide->release();
}

} // namespace
