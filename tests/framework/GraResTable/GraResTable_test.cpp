// The graphics resource table: first registration wins, lookups never block
// an id, and the game's sixty programs and five layouts as registered.

#include "framework/Screen/support/ScreenTestEnv.h"

#include "Graphics/CShaderProgram.h"
#include "Graphics/CVertexLayoutMgr.h"
#include "GraphicsShaderBlobs.h"
#include "Host/d3d10/ShaderBlob.h"

#include <epoxy/gl.h>

#include <cstring>

namespace {

using screentest::ScreenTest;

// Adds nothing of its own; it gives these tests ScreenTest's set-up under their own suite name.
class GraResTableTest : public ScreenTest {};

TEST_F(GraResTableTest, TheFirstTextureOfAnIdStaysAndALaterOneIsLetGoAtOnce)
{
    CGraResTable table;
    RefPtr<CGraResource> first = solid(0xFF0000FFu);
    RefPtr<CGraResource> second = solid(0xFF00FF00u);
    // Taken before the table sees the texture, so any reference the table kept would show as a
    // higher count afterwards.
    const u32 secondRefs = second->refCount;
    table.addTexture(7, first.get());
    table.addTexture(7, second.get());
    EXPECT_EQ(table.getTexture(7).get(), first.get());
    EXPECT_EQ(second->refCount, secondRefs) << "the table keeps no reference to the loser";
}

TEST_F(GraResTableTest, LookingUpAnUnregisteredIdAnswersEmptyAndDoesNotBlockItsRegistration)
{
    CGraResTable table;
    // The lookups come first on purpose. If a miss stored an empty entry, the rule that the first
    // registration wins would shut out the real one below.
    EXPECT_EQ(table.getTexture(3).get(), nullptr);
    EXPECT_EQ(table.getShader(106), nullptr);
    EXPECT_EQ(table.getLayoutIndex(55), 0u);

    RefPtr<CGraResource> t = solid(0xFFFFFFFFu);
    table.addTexture(3, t.get());
    const std::shared_ptr<CShaderProgram> p = g_graResTable->getShader(100);
    table.addShader(106, p);
    // A missing layout reads as index 0, so a non-zero index is registered to tell the two apart.
    table.addLayoutIndex(55, 9);
    EXPECT_EQ(table.getTexture(3).get(), t.get());
    EXPECT_EQ(table.getShader(106), p);
    EXPECT_EQ(table.getLayoutIndex(55), 9u);
}

TEST_F(GraResTableTest, GameProgramsAreBasePlusPresetWithThatBlendPreset)
{
    // Each base id owns six programs in a row, one per blend preset: base 100 covers 100 to 105,
    // and 106 stays empty. Sixty programs in all therefore means ten bases.
    for (i32 base : kGameBaseProgramIds)
        for (i32 preset = 0; preset < 6; ++preset) {
            SCOPED_TRACE(base + preset);
            const std::shared_ptr<CShaderProgram> p = g_graResTable->getShader(base + preset);
            ASSERT_NE(p, nullptr);
            EXPECT_NE(p->vertexShader, nullptr);
            EXPECT_NE(p->pixelShader, nullptr);
            EXPECT_EQ(std::memcmp(&p->preset, &g_blendPresets[preset], sizeof(BlendPreset)), 0);
        }
    EXPECT_EQ(g_graResTable->shaders.size(), 60u);
    EXPECT_EQ(g_graResTable->getShader(106), nullptr);
    EXPECT_NE(g_graResTable->getShader(101), g_graResTable->getShader(100));
}

TEST_F(GraResTableTest, EveryGameVertexShaderLinksWithItsPixelShaderOnGL)
{
    // The blobs of each pair, linked as one program the way the device does.
    auto blobSource = [](const char* name) {
        // Finds a blob by name and puts the version line in front, since GLSL wants it before any
        // other code. An unknown name records a failure and gives an empty source, so the loop can
        // go on.
        for (unsigned i = 0; i < g_shaderBlobCount; ++i)
            if (std::string(g_shaderBlobs[i].name) == name) {
                d3d10::ShaderBlob blob;
                EXPECT_TRUE(d3d10::parseShaderBlob(g_shaderBlobs[i].data, g_shaderBlobs[i].size, &blob));
                return "#version 330 core\n" + blob.source;
            }
        ADD_FAILURE() << name;
        return std::string();
    };
    for (i32 base : kGameBaseProgramIds) {
        SCOPED_TRACE(base);
        // For base 100 this leads to g_shaderBlob_Game100_vs and g_shaderBlob_Game100_ps.
        const std::string stem = "g_shaderBlob_Game" + std::to_string(base);
        const GLuint program = glCreateProgram();
        for (const auto& [suffix, kind] : {std::pair{"_vs", GL_VERTEX_SHADER}, std::pair{"_ps", GL_FRAGMENT_SHADER}}) {
            const std::string source = blobSource((stem + suffix).c_str());
            const GLuint shader = glCreateShader(kind);
            const char* text = source.c_str();
            glShaderSource(shader, 1, &text, nullptr);
            glCompileShader(shader);
            glAttachShader(program, shader);
            // Deleting an attached shader only marks it; GL keeps it until the program is deleted,
            // so the link below still works.
            glDeleteShader(shader);
        }
        glLinkProgram(program);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        // Compile results are not read separately, because a shader that failed to compile also
        // makes the link fail.
        EXPECT_TRUE(linked);
        glDeleteProgram(program);
    }
}

TEST_F(GraResTableTest, GameLayoutsHaveTheirStridesAndElements)
{
    struct Case {
        i32 id;
        const char* name;
        u32 stride;
        u32 elements;
    };
    // From vt_t to vt2_t to vt3_t, each step adds one element and 8 bytes: 20, 28, 36.
    const Case cases[] = {
        {kLayoutVct, "vct_t", 24, 3}, {kLayoutVt, "vt_t", 20, 2},  {kLayoutVc, "vc_t", 16, 2},
        {kLayoutVt2, "vt2_t", 28, 3}, {kLayoutVt3, "vt3_t", 36, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two steps: the resource table turns the id into an index, and the layout manager turns
        // that index into a description.
        const VertexLayoutDesc* d = g_vertexLayoutMgr->getLayout(g_graResTable->getLayoutIndex(c.id));
        ASSERT_NE(d, nullptr);
        // An element list the utility drawing registered first keeps that name.
        EXPECT_TRUE(std::string(d->name) == c.name || std::string(d->name).rfind("GraUtil_", 0) == 0) << d->name;
        EXPECT_EQ(d->stride, c.stride);
        EXPECT_EQ(d->elementCount, c.elements);
    }
}

} // namespace
