/*
 * Draws quads through the graphics manager, shader registry and device, then compares the pixels
 * read back with values worked out on the CPU. The fixture starts the device and registers one
 * vertex layout, program() pairs a pixel shader with a blend preset, and drawQuad() sets the state
 * and draws into the view it is given. Results come back by two routes: textures read back as B,
 * G, R, A bytes, while the back buffer reads as R, G, B, A and is read after flip(). Byte offsets
 * in the checks depend on which route was used.
 */
#include "Graphics/support/GraTestEnv.h"

#include "GraphicsShaderBlobs.h"
#include "Graphics/CGraConstBlock.h"
#include "Graphics/CGraIndexBuffer.h"
#include "Graphics/CGraResource.h"
#include "Graphics/CGraRenderTargetWin.h"
#include "Graphics/CShaderProgram.h"
#include "Graphics/CShaderProgramRegistry.h"
#include "Graphics/CVertexLayoutMgr.h"
#include "Graphics/GraDeviceStates.h"
#include "Host/d3d10/D3D10Device.h"
#include "Host/d3d10/GfxReadback.h"
#include "Host/dxgi/IDXGISwapChain.h"
#include "Core/Task/TaskMgr.h"
#include "Graphics/Texture/CGraTextureMgr.h"
#include "writers/ImageWriters.h"
#include "writers/ImqWriter.h"

#include <cmath>
#include <cstring>

using namespace d3d10;

namespace {

// Copied byte for byte into the vertex buffer, so the member order and the 24-byte size (12 + 4 +
// 8) must agree with the elements registered in SetUp.
struct Vertex {
    float x, y, z;
    u8 r, g, b, a;
    float u, v;
};

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Holds the vertex layout index that drawQuad() binds with. A test has to make its programs
// through program() or an equivalent whose vertex shader takes the same three inputs.
class QuadDrawTest : public gfxtest::GraTest {
protected:
    void SetUp() override
    {
        GraTest::SetUp();
        // A failed ASSERT returns from SetUp and gtest then skips the test body, so no test runs
        // with a device that did not start or a layout that was not added.
        ASSERT_TRUE(start());
        // One element for each attribute of Vertex, in the same order: three floats of position,
        // four bytes of colour, two floats of texture coordinate. The second number is the
        // component count.
        const VertexElement vct[] = {{0, 3}, {5, 4}, {0, 2}};
        layout = g_vertexLayoutMgr->add(vct, 3, "vct_test");
    }
    std::shared_ptr<CShaderProgram> program(const unsigned char* ps, unsigned psSize, u32 preset)
    {
        std::shared_ptr<CShaderProgram> p;
        g_shaderRegistry->createProgram(&p, g_shaderBlob_Quad_vs, ps, g_shaderBlob_Quad_vs_size, psSize);
        // The preset belongs to the program, so a test that needs another blend makes another
        // program.
        p->setBlendPreset(preset);
        return p;
    }
    // A quad from (left, top) to (right, bottom) in clip space, drawn as a strip
    // through the shared index buffer into `target`.
    void drawQuad(const std::shared_ptr<CShaderProgram>& p, ID3D10RenderTargetView* target, u32 w, u32 h, float left,
                  float top, float right, float bottom, const u8 rgba[4], CGraResource* texture = nullptr,
                  float maxU = 1.f)
    {
        ID3D10Device* d = g_graMgr->device;
        // No depth view is bound, so the quad's constant depth of 0.5 plays no part in what gets
        // drawn.
        d->OMSetRenderTargets(1, &target, nullptr);
        const D3D10_VIEWPORT vp{0, 0, w, h, 0.f, 1.f};
        d->RSSetViewports(1, &vp);
        // The corners below run left-top, right-top, left-bottom, which is clockwise on screen as
        // long as left < right and top > bottom. Swapping just one of these pairs turns the
        // winding round and the quad is culled.
        d->RSSetState(g_rasterizerStates[2]); // clockwise fronts, back faces culled
        CGraConstBlock* block = nullptr;
        CGraConstBlock::create(block, p);
        // ASSERT macros return from the function they stand in, which is why drawQuad returns
        // void. The calling test carries on after such a failure and will most likely report wrong
        // pixels as well.
        ASSERT_NE(block, nullptr);
        // With identity for both matrices the corner positions are already clip-space coordinates,
        // so -1 to 1 spans the whole viewport.
        p->setMatrixConstant(block, CShaderProgramBase::kViewProjection, kIdentity);
        p->setMatrixConstant(block, CShaderProgramBase::kWorld, kIdentity);
        // Ones are neutral factors: they leave the colours as the vertex and the texture give
        // them, so the expected values need no correction.
        const float tint[3] = {1, 1, 1}, alphaScale = 1;
        p->setConstant(block, "tint", tint);
        p->setConstant(block, "alphaScale", &alphaScale);
        // The texture is null for the colour-only programs; filter 0 is point sampling, which
        // keeps neighbouring texels from mixing in the format checks.
        block->setTexture(0, texture);
        block->textures[0].filter = 0;
        ASSERT_TRUE(g_shaderRegistry->bindProgram(d, block, layout, true));
        // v is 0 at the top edge and 1 at the bottom, so the first texture row lands at the top of
        // the quad. maxU below 1 limits sampling to the left part of a texture that is wider than
        // its picture.
        const Vertex quad[4] = {{left, top, 0.5f, rgba[0], rgba[1], rgba[2], rgba[3], 0.f, 0.f},
                                {right, top, 0.5f, rgba[0], rgba[1], rgba[2], rgba[3], maxU, 0.f},
                                {left, bottom, 0.5f, rgba[0], rgba[1], rgba[2], rgba[3], 0.f, 1.f},
                                {right, bottom, 0.5f, rgba[0], rgba[1], rgba[2], rgba[3], maxU, 1.f}};
        ID3D10Buffer* vb = nullptr;
        // The manager hands out a reference along with the buffer, which the Release after the
        // draw gives back.
        g_graMgr->getScratchVertexBuffer(&vb, sizeof quad);
        void* mapped = nullptr;
        // WRITE_DISCARD provides fresh storage, so an earlier draw that still uses the scratch
        // buffer keeps its own vertices.
        ASSERT_EQ(vb->Map(D3D10_MAP_WRITE_DISCARD, 0, &mapped), S_OK);
        std::memcpy(mapped, quad, sizeof quad);
        vb->Unmap();
        d->IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
        p->draw(d, vb, 4, g_sharedIndexBuffer, 0);
        vb->Release();
        block->release();
    }

    u32 layout = 0;
};

// One channel after blending source s (alpha a) over destination d, as the preset does.
float blended(u32 preset, float s, float a, float d, bool alpha)
{
    // Worked for the red channel of the first test, s = 1, a = 128/255 = 0.502, d = 0.2: preset 0
    // gives 1, preset 1 gives 0.502 + 0.2 * 0.498 = 0.602, preset 2 gives 0.702, preset 3 gives
    // 0.2 - 0.502 held at 0, preset 4 gives 0.2, and preset 5 falls to the default and keeps 0.2.
    switch (preset) {
    case 0: return s;
    case 1: return s * a + d * (1 - a);
    // Colour is scaled by the source alpha before it is added, but alpha is added as it is: 0.502
    // + 0.8 is held at 1. The two products with 0 or 1 select between these formulas.
    case 2: return std::min(1.f, s * a + d) * (alpha ? 0 : 1) + (alpha ? std::min(1.f, s + d) : 0);
    case 3: return std::max(0.f, d - s * a);
    // Colour is multiplied with the background while alpha blends as in preset 1.
    case 4: return alpha ? s * a + d * (1 - a) : s * d;
    default: return d;
    }
}

TEST_F(QuadDrawTest, EachBlendPresetOverAKnownBackground)
{
    CGraRenderTarget target;
    target.createColor(0, 960, 544);
    // The texture behind the target grows to 1024 texels a row, yet the target goes on reporting
    // 960. The returned reference is the test's to release.
    ID3D10Texture2D* texture = target.makeSampleable(1024, 544);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(target.width, 960);
    const float background[4] = {0.2f, 0.4f, 0.6f, 0.8f};
    const u8 colour[4] = {255, 128, 0, 128};
    // The same colour as the bytes above, as the shader sees it: 128 becomes 128/255, about 0.502,
    // and not exactly one half.
    const float src[4] = {1.f, 128 / 255.f, 0.f, 128 / 255.f};
    for (u32 preset = 0; preset < 6; ++preset) {
        SCOPED_TRACE(preset);
        auto p = program(g_shaderBlob_QuadColor_ps, g_shaderBlob_QuadColor_ps_size, preset);
        // Cleared for every preset, as otherwise each blend would start from the result of the one
        // before.
        g_graMgr->device->ClearRenderTargetView(target.renderTargetView, background);
        drawQuad(p, target.renderTargetView, 960, 544, -1, 1, 1, -1, colour);
        const auto pixels = host::test::readTexturePixels(texture);
        ASSERT_EQ(pixels.size(), 1024u * 544u * 4u);
        // Pixel (300, 200), well inside the drawn area. Rows are 1024 texels long, not 960,
        // because the whole texture is read back.
        const std::size_t at = (200 * 1024 + 300) * 4; // B, G, R, A
        // Maps the R, G, B, A order of src and background to the byte positions in the texture:
        // red is byte 2, blue byte 0.
        const int channel[4] = {2, 1, 0, 3};
        for (int c = 0; c < 4; ++c) {
            const float expected = blended(preset, src[c], src[3], background[c], c == 3);
            // The margin of 1.5 steps out of 255 allows for the device rounding to a whole byte.
            EXPECT_NEAR(pixels[at + std::size_t(channel[c])], expected * 255.f, 1.5f) << "channel " << c;
        }
    }
    texture->Release();
}

TEST_F(QuadDrawTest, TargetsKeepRowZeroAtTheTopAndSampleUpright)
{
    CGraRenderTarget target;
    target.createColor(0, 960, 544);
    ID3D10Texture2D* texture = target.makeSampleable(1024, 544);
    ASSERT_NE(texture, nullptr);
    const float black[4] = {0, 0, 0, 1};
    g_graMgr->device->ClearRenderTargetView(target.renderTargetView, black);
    const u8 red[4] = {255, 0, 0, 255};
    auto colourProgram = program(g_shaderBlob_QuadColor_ps, g_shaderBlob_QuadColor_ps_size, 0);
    // Clip-space y from 1 down to 0 covers rows 0 to 271 of 544.
    drawQuad(colourProgram, target.renderTargetView, 960, 544, -1, 1, 1, 0, red); // the upper half
    const auto pixels = host::test::readTexturePixels(texture);
    EXPECT_EQ(pixels[2], 255);                       // row 0: red
    EXPECT_EQ(pixels[(543 * 1024) * 4 + 2], 0);      // the bottom row: untouched

    // Sampled into the back buffer, the red half is still on top.
    ID3D10ShaderResourceView* view = nullptr;
    ASSERT_EQ(g_graMgr->device->CreateShaderResourceView(texture, nullptr, &view), S_OK);
    // A minimal resource that only carries a view, so that the target's texture can be passed to
    // drawQuad() without the texture manager.
    struct ViewTexture final : CGraResource {
        void init() override {}
    } sampled;
    sampled.view = view;
    // The test's own reference keeps this stack object from losing its last one when the block
    // gives up its hold.
    sampled.addRef();
    const u8 white[4] = {255, 255, 255, 255};
    auto textureProgram = program(g_shaderBlob_QuadTexture_ps, g_shaderBlob_QuadTexture_ps_size, 0);
    // Only 960 of the 1024 texels in a row belong to the picture, so u stops at 0.9375.
    drawQuad(textureProgram, g_graMgr->colorTarget->renderTargetView, 64, 48, -1, 1, 1, -1, white, &sampled,
             960.f / 1024.f);
    g_graMgr->flip(nullptr);
    const auto shown = host::test::readBackBuffer(g_graMgr->swapChain);
    EXPECT_EQ(shown[0], 255);                    // R of the top-left pixel
    EXPECT_EQ(shown[(47 * 64) * 4], 0);          // the bottom-left pixel is black
    // Unbinds the view and texture from the device before the test gives up its own reference.
    g_graMgr->device->ClearState();
    texture->Release();
}

TEST_F(QuadDrawTest, APaletteTextureDrawsWithItsFirstPaletteRow)
{
    // Two texels that use palette entries 0 and 1. The entries hold red in the lowest byte, so
    // 0xFF0000FF is opaque red and 0xFF00FF00 opaque green.
    tools::Bytes mapped = tools::writeTgaMapped(2, 1, {0, 1}, {0xFF0000FFu, 0xFF00FF00u}, 32);
    RefPtr<CGraResource> texture;
    g_textureMgr->createTextureFromImage(&texture, mapped.data(), mapped.size(), "pal");
    ASSERT_TRUE(texture);
    const float black[4] = {0, 0, 0, 1};
    g_graMgr->device->ClearRenderTargetView(g_graMgr->colorTarget->renderTargetView, black);
    const u8 white[4] = {255, 255, 255, 255};
    auto textureProgram = program(g_shaderBlob_QuadTexture_ps, g_shaderBlob_QuadTexture_ps_size, 0);
    drawQuad(textureProgram, g_graMgr->colorTarget->renderTargetView, 64, 48, -1, 1, 1, -1, white, texture.get());
    g_graMgr->flip(nullptr);
    const auto shown = host::test::readBackBuffer(g_graMgr->swapChain);
    // Each texel covers 32 of the 64 columns; columns 8 and 56 in the middle row lie well away
    // from the border between them.
    const std::size_t left = (24 * 64 + 8) * 4, right = (24 * 64 + 56) * 4; // R, G, B, A
    EXPECT_EQ(shown[left], 255);
    EXPECT_EQ(shown[left + 1], 0);
    EXPECT_EQ(shown[right], 0);
    EXPECT_EQ(shown[right + 1], 255);
    g_graMgr->device->ClearState();
    texture.reset();
    // Some rounds of the task manager let work that the release may have queued finish before
    // teardown.
    for (int frame = 0; g_taskMgr && frame < 20; ++frame)
        g_taskMgr->runAll();
}

// Each image format, drawn over the whole target with point sampling, shows
// its texels where they belong (block-compressed ones within their 5:6:5 error).
TEST_F(QuadDrawTest, EveryImageFormatDrawsItsSourcePixels)
{
    struct Texel {
        u8 r, g, b;
    };
    // Red depends on x alone and green on y alone, so a flipped, transposed or shifted picture
    // cannot pass. The values stay within a byte: texel (3, 3) is 220, 240, 110.
    auto colourAt = [](int x, int y) { return Texel{u8(40 + x * 60), u8(30 + y * 70), u8(200 - x * 20 - y * 10)}; };
    tools::Bytes bgra; // 4 x 4, top row first
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const Texel t = colourAt(x, y);
            bgra.insert(bgra.end(), {t.b, t.g, t.r, 255});
        }
    tools::Bytes grey;
    for (int i = 0; i < 16; ++i)
        grey.push_back(u8(i * 16));
    const std::vector<u32> palette = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFF808080u}; // red, green, blue, grey
    const Texel paletteColour[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {128, 128, 128}};
    tools::Bytes indices;
    // Each row starts one index later than the row above: 0 1 2 3, then 1 2 3 0, and so on, which
    // makes a vertical flip visible.
    for (int i = 0; i < 16; ++i)
        indices.push_back(u8((i + i / 4) % 4));
    tools::ImqImage imq;
    imq.stride = 4;
    imq.rows = 4;
    imq.palette = palette;
    // The file carries a full table of 256 entries. Padding is opaque black, a colour no texel
    // expects, so an index read wrongly past 3 shows up.
    imq.palette.resize(256, 0xFF000000u);
    imq.pixels = indices;
    const tools::Bytes bc1 = tools::solidBc1(8, 8, 200, 100, 50);
    tools::Bytes bc2, bc3;
    // BC2 and BC3 blocks are 16 bytes, eight of alpha and then a colour block like that of BC1, so
    // the 8-byte BC1 blocks are reused as they are.
    for (size_t b = 0; b < bc1.size(); b += 8) {
        bc2.insert(bc2.end(), 8, 0xFF); // explicit alpha, all opaque
        // Both alpha end points are 255 and all the selector bits 0, which picks the first end
        // point and makes every texel opaque.
        bc3.insert(bc3.end(), {255, 255, 0, 0, 0, 0, 0, 0});
        bc2.insert(bc2.end(), bc1.begin() + long(b), bc1.begin() + long(b) + 8);
        bc3.insert(bc3.end(), bc1.begin() + long(b), bc1.begin() + long(b) + 8);
    }

    enum Kind { kRamp, kGrey, kIndexed, kSolid };
    struct Case {
        const char* name;
        tools::Bytes file;
        Kind kind;
    };
    // The stored file must be written before the flag is cleared, because the table below writes
    // the same image again in its other form.
    imq.stored = true;
    const tools::Bytes imqStored = tools::writeImq(imq);
    imq.stored = false;
    const Case cases[] = {
        {"tga 32-bit", tools::writeTga32(4, 4, bgra), kRamp},
        {"tga grey", tools::writeTgaGrey(4, 4, grey), kGrey},
        {"tga colour-mapped", tools::writeTgaMapped(4, 4, indices, palette, 24), kIndexed},
        {"dds 32-bit", tools::writeDds(4, 4, "", bgra), kRamp},
        {"dds dxt1", tools::writeDds(8, 8, "DXT1", bc1), kSolid},
        {"dds dxt3", tools::writeDds(8, 8, "DXT3", bc2), kSolid},
        {"dds dxt5", tools::writeDds(8, 8, "DXT5", bc3), kSolid},
        {"imq stored", imqStored, kIndexed},
        {"imq stream", tools::writeImq(imq), kIndexed},
        {"plumtex stored", tools::writePlumTex(0x2000001, 4, 4, 0, 16, {}, bgra, 0), kRamp},
        {"plumtex lz", tools::writePlumTex(0x2000001, 4, 4, 0, 16, {}, bgra, 1), kRamp},
        {"plumtex zlib", tools::writePlumTex(0x2000001, 4, 4, 0, 16, {}, bgra, 2), kRamp},
    };
    const u8 white[4] = {255, 255, 255, 255};
    auto textureProgram = program(g_shaderBlob_QuadTexture_ps, g_shaderBlob_QuadTexture_ps_size, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<CGraResource> texture;
        g_textureMgr->createTextureFromImage(&texture, c.file.data(), c.file.size(), c.name);
        ASSERT_TRUE(texture);
        const float black[4] = {0, 0, 0, 1};
        g_graMgr->device->ClearRenderTargetView(g_graMgr->colorTarget->renderTargetView, black);
        drawQuad(textureProgram, g_graMgr->colorTarget->renderTargetView, 64, 48, -1, 1, 1, -1, white,
            texture.get());
        g_graMgr->flip(nullptr);
        const auto shown = host::test::readBackBuffer(g_graMgr->swapChain); // R, G, B, A
        const int side = c.kind == kSolid ? 8 : 4;
        for (int ty = 0; ty < side; ++ty)
            for (int tx = 0; tx < side; ++tx) {
                // Uncompressed formats may be off by one step. A 5-bit channel moves in steps of
                // about 8 (255 / 31), hence the wider margin for the solid colour.
                Texel want{};
                int tolerance = 1;
                switch (c.kind) {
                case kRamp: want = colourAt(tx, ty); break;
                case kGrey: want = {grey[size_t(ty * 4 + tx)], grey[size_t(ty * 4 + tx)], grey[size_t(ty * 4 + tx)]}; break;
                case kIndexed: want = paletteColour[indices[size_t(ty * 4 + tx)]]; break;
                case kSolid:
                    want = {200, 100, 50};
                    tolerance = 8; // 5:6:5 end points
                    break;
                }
                // The pixel at the centre of the texel. With 4 texels a side, tx = 0 gives 64 / 8
                // = 8 and tx = 3 gives 7 * 64 / 8 = 56; with 8 a side the first column is 4 and
                // the last 60.
                const int x = (2 * tx + 1) * 64 / (2 * side), y = (2 * ty + 1) * 48 / (2 * side);
                const u8* px = &shown[size_t(y * 64 + x) * 4];
                EXPECT_NEAR(px[0], want.r, tolerance) << tx << "," << ty;
                EXPECT_NEAR(px[1], want.g, tolerance) << tx << "," << ty;
                EXPECT_NEAR(px[2], want.b, tolerance) << tx << "," << ty;
            }
        texture.reset();
    }
    g_graMgr->device->ClearState();
    for (int frame = 0; g_taskMgr && frame < 20; ++frame)
        g_taskMgr->runAll();
}

} // namespace
