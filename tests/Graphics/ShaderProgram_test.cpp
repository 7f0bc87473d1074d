/*
 * Tests how shader programs take their layout from blob tables and how the registry binds them.
 * vertexBlob() and pixelBlob() write small blobs with tables chosen by the test, make() turns them
 * into programs, and constant blocks made from those programs are written and bound. Tests that
 * count binds reset applyCount first, as the registry is shared state. The last test checks that a
 * shader the device refuses ends the process.
 */
#include "Graphics/support/GraTestEnv.h"

#include "Graphics/CGraConstBlock.h"
#include "Graphics/CGraFrameArena.h"
#include "Graphics/CShaderProgram.h"
#include "Graphics/CShaderProgramRegistry.h"
#include "Graphics/CVertexLayoutMgr.h"
#include "Host/d3d10/D3D10Device.h"
#include "Host/d3d10/ShaderBlob.h"

#include <cstring>
#include <deque>

using namespace d3d10;

namespace {

// Sources GL compiles; the tables are the test's own.
std::vector<u8> vertexBlob(std::vector<ShaderBlobVariable> globals, std::vector<std::string> inputs = {"POSITION"})
{
    ShaderBlob b;
    b.stage = ShaderStage::Vertex;
    b.source = "void main() { gl_Position = vec4(0.0); }\n";
    if (!globals.empty()) {
        u32 size = 0;
        // The buffer has to reach the end of the furthest variable, whatever the order of the
        // list. The size is then rounded up to a multiple of 16: a lone 4-byte variable gives 16,
        // a 64-byte matrix stays at 64.
        for (const auto& v : globals)
            size = std::max(size, v.offset + v.size);
        b.constantBuffers.push_back({"$Globals", "VS_Globals", 0, (size + 15) & ~15u, 0, globals});
        // The buffer is listed a second time as a resource. The fourth field is the bind point: 0
        // here and 2 in the pixel blob, so a mix-up of the two stages shows.
        b.resources.push_back({"$Globals", "VS_Globals", 0, 0, 1});
    }
    for (const auto& in : inputs)
        b.inputs.push_back({in, 0, in});
    return writeShaderBlob(b);
}

std::vector<u8> pixelBlob(std::vector<ShaderBlobVariable> globals, std::vector<ShaderBlobResource> textures = {})
{
    ShaderBlob b;
    b.stage = ShaderStage::Pixel;
    b.source = "layout(location = 0) out vec4 o; void main() { o = vec4(1.0); }\n";
    b.resources = textures;
    if (!globals.empty()) {
        // The size is fixed at 16 bytes, so the globals passed in must fit into one four-component
        // register.
        b.constantBuffers.push_back({"$Globals", "PS_Globals", 0, 16, 2, globals});
        b.resources.push_back({"$Globals", "PS_Globals", 0, 2, 1});
    }
    return writeShaderBlob(b);
}

class ShaderProgramTest : public gfxtest::GraTest {
protected:
    // The code must outlive its program, as embedded code does.
    std::shared_ptr<CShaderProgram> make(std::vector<u8> vsCode, std::vector<u8> psCode, u32 preset = 0)
    {
        // A deque leaves references to its elements valid when more are added at the end, so vs
        // survives the next line and earlier programs keep their code through later calls.
        const auto& vs = code.emplace_back(std::move(vsCode));
        const auto& ps = code.emplace_back(std::move(psCode));
        std::shared_ptr<CShaderProgram> p;
        g_shaderRegistry->createProgram(&p, vs.data(), ps.data(), u32(vs.size()), u32(ps.size()));
        p->setBlendPreset(preset);
        return p;
    }
    std::deque<std::vector<u8>> code;
};

TEST_F(ShaderProgramTest, GlobalsAreLaidOutFromTheVariablesAndWritesStayInTheirConstant)
{
    ASSERT_TRUE(start());
    // offset3 fills bytes 0 to 11, three words, and scale takes the fourth at byte 12.
    const auto vs = vertexBlob({{"offset3", 0, 12}, {"scale", 12, 4}});
    const auto ps = pixelBlob({{"tint", 0, 16}});
    auto p = make(vs, ps);
    EXPECT_EQ(p->vertexGlobalsSize, 16u);
    EXPECT_EQ(p->findVertexConstant("scale")->offset, 12);
    EXPECT_EQ(p->findVertexConstant("offset3")->words, 3);
    EXPECT_EQ(p->pixelGlobalsBindPoint, 2); // bind points for both stages
    // The count is the highest bind point plus one, 2 + 1 = 3, although just one buffer is in use.
    EXPECT_EQ(p->pixelBufferSlotCount, 3u);

    CGraConstBlock* block = nullptr;
    CGraConstBlock::create(block, p);
    ASSERT_NE(block, nullptr);
    const float zero[4] = {};
    EXPECT_EQ(std::memcmp(block->vertexData, zero, 16), 0); // cleared when made
    // The 99 lies beyond the three words of offset3. If it were copied, it would overwrite scale,
    // which is data[3].
    const float values[4] = {1, 2, 3, 99};
    p->setConstant(block, "offset3", values);
    const float* data = static_cast<const float*>(block->vertexData);
    EXPECT_EQ(data[2], 3.f);
    EXPECT_EQ(data[3], 0.f); // 3 words written, not 4
    // A name that the program does not have must be tolerated without ending the test.
    p->setConstant(block, "missing", values);

    // A block written through another program keeps its own program's layout.
    auto other = make(vertexBlob({{"scale", 0, 4}}), ps);
    // scale is at byte 0 in the other program but at byte 12 in the block's own. The value must
    // land in data[3]; with the caller's offset it would replace the 1 in data[0].
    other->setConstant(block, "scale", &values[3]);
    EXPECT_EQ(data[3], 99.f);
    EXPECT_EQ(data[0], 1.f);
    block->release();
}

TEST_F(ShaderProgramTest, TextureSlotsCountFromTheHighestBindPoint)
{
    ASSERT_TRUE(start());
    std::vector<ShaderBlobResource> five;
    const char* names[] = {"color_texture", "a_texture", "b_texture", "c_texture", "sight_texture"};
    for (u32 i = 0; i < 5; ++i)
        five.push_back({names[i], names[i], 2, i, 1});
    EXPECT_EQ(make(vertexBlob({}), pixelBlob({}, five))->textureSlotCount, 5u);
    // The third field tells a texture (2) from a sampler (3). Both sit at bind point 0 and so
    // share one slot.
    const std::vector<ShaderBlobResource> shared{{"tex", "tex", 2, 0, 1}, {"samp", "samp", 3, 0, 1}};
    auto p = make(vertexBlob({}), pixelBlob({}, shared));
    EXPECT_EQ(p->textureSlotCount, 1u);
    EXPECT_EQ(p->vertexGlobalsSize, 0u);
    // Without globals there is no buffer to point at, and -1 marks that, since 0 would be a valid
    // index.
    EXPECT_EQ(p->vertexGlobalsIndex, -1);
}

TEST_F(ShaderProgramTest, BlendPresetsSetTheBlendState)
{
    ASSERT_TRUE(start());
    auto replace = make(vertexBlob({}), pixelBlob({}), 0);
    D3D10_BLEND_DESC d{};
    replace->blendState->GetDesc(&d);
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(d.BlendEnable[i]);
    auto kept = make(vertexBlob({}), pixelBlob({}), 5);
    kept->blendState->GetDesc(&d);
    EXPECT_TRUE(d.BlendEnable[7]);
    // Zero times the source plus one times the destination leaves the target as it was, even
    // though blending is switched on.
    EXPECT_EQ(d.SrcBlend, D3D10_BLEND_ZERO);
    EXPECT_EQ(d.DestBlend, D3D10_BLEND_ONE);
    EXPECT_EQ(kept->preset.sampleMask, 1u);
}

TEST_F(ShaderProgramTest, BindingIsRepeatedOnlyWhenItChangesAndLayoutsShareInputLayouts)
{
    ASSERT_TRUE(start());
    const VertexElement pos[] = {{0, 3}};
    const u32 layout = g_vertexLayoutMgr->add(pos, 1, "pos");
    const u32 pair = g_vertexLayoutMgr->add((const VertexElement[]){{0, 3}, {0, 2}}, 2, "pos_uv");
    auto a = make(vertexBlob({}), pixelBlob({}));
    auto b = make(vertexBlob({}), pixelBlob({}));
    CGraConstBlock* ba = nullptr;
    CGraConstBlock* bb = nullptr;
    CGraConstBlock::create(ba, a);
    CGraConstBlock::create(bb, b);
    auto* device = g_graMgr->device;
    // Counts from zero here, so the figures below cover only the binds made in this test.
    g_shaderRegistry->applyCount = 0;
    EXPECT_TRUE(g_shaderRegistry->bindProgram(device, ba, layout, true));
    // The same block and layout again: the bind succeeds without another apply, so the count stays
    // at 1.
    EXPECT_TRUE(g_shaderRegistry->bindProgram(device, ba, layout, true));
    EXPECT_EQ(g_shaderRegistry->applyCount, 1u);
    g_shaderRegistry->bindingInvalidated = 1; // a pass began or ended
    g_shaderRegistry->bindProgram(device, ba, layout, true);
    EXPECT_EQ(g_shaderRegistry->applyCount, 2u);

    g_shaderRegistry->bindProgram(device, bb, layout, true);
    ASSERT_NE(a->inputLayout, nullptr);
    // Two separate programs with the same inputs and the same vertex layout end up with one input
    // layout object between them.
    EXPECT_EQ(a->inputLayout, b->inputLayout);

    // One input against two elements: no input layout, and the draw is skipped.
    g_shaderRegistry->bindProgram(device, bb, pair, true);
    EXPECT_EQ(b->inputLayout, nullptr);
    // An index that was never registered is treated like a mismatch: the input layout is null and,
    // as the check on messages shows, no error is reported.
    g_shaderRegistry->bindProgram(device, bb, 200, true); // an index never given
    EXPECT_EQ(b->inputLayout, nullptr);
    EXPECT_TRUE(messages.empty());
    ba->release();
    bb->release();
}

TEST_F(ShaderProgramTest, ABlockWhoseStageDataTheArenaRefusedIsNotApplied)
{
    ASSERT_TRUE(start());
    auto withGlobals = make(vertexBlob({{"m", 0, 64}}), pixelBlob({}));
    auto without = make(vertexBlob({}), pixelBlob({}));
    // Uses up the frame arena in steps of 256 until it refuses, which leaves no room for the 64
    // bytes of the matrix.
    while (g_graFrameArena->allocVertex(256, 256))
        ;
    CGraConstBlock* starved = nullptr;
    CGraConstBlock* empty = nullptr;
    CGraConstBlock::create(starved, withGlobals);
    CGraConstBlock::create(empty, without);
    EXPECT_EQ(starved->vertexData, nullptr);
    // Applying this block would draw with no vertex constants, so the bind has to report failure.
    EXPECT_FALSE(g_shaderRegistry->bindProgram(g_graMgr->device, starved, 0, true));
    // This program has no globals, so its block needs nothing from the arena and binds although
    // the arena is full.
    EXPECT_TRUE(g_shaderRegistry->bindProgram(g_graMgr->device, empty, 0, true));
    starved->release();
    empty->release();
}

using ShaderProgramDeathTest = ShaderProgramTest;

// EXPECT_EXIT runs its statement in a child process, so the forced failure, the cleared message
// box handler and the exit itself do not reach the other tests. The exit code must be 1 and the
// text must appear on stderr.
TEST_F(ShaderProgramDeathTest, ARefusedShaderEndsTheProgram)
{
    ASSERT_TRUE(start());
    const auto vs = vertexBlob({});
    const auto ps = pixelBlob({});
    EXPECT_EXIT(
        {
            host::test::setMessageBoxHandler(nullptr);
            host::test::failGfxCall(host::test::GfxCall::CreatePixelShader, E_INVALIDARG);
            make(vs, ps);
        },
        ::testing::ExitedWithCode(1), "ERROR:CreatePixelShader\nERROR_CODE:E_INVALIDARG");
}

} // namespace
