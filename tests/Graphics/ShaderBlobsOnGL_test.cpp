/*
 * Takes each embedded shader blob through the parser, the D3D10 device and a GL program of its
 * own, and checks the blob's constant buffer tables against the layout that GL reports. This
 * matters because constants are written at the offsets from the tables, while the shader reads
 * them where GL put them. A second test checks that the parser turns down blobs that are cut
 * short, extended or altered.
 */
#include "Graphics/support/GfxTestWindow.h"

#include "GraphicsShaderBlobs.h"
#include "Host/d3d10/D3D10Device.h"
#include "Host/d3d10/ShaderBlob.h"
#include "Host/dxgi/DisplayList.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

using namespace d3d10;

namespace {

TEST(ShaderBlobs, EveryBlobCompilesAndItsTablesMatchWhatGLReports)
{
    // Opened first and kept to the end, since the GL calls below need a current context.
    gfxtest::TestWindow window;
    ASSERT_TRUE(window.ok());
    // One adapter with a single 64 by 48 output, so that the result does not depend on the
    // displays of the machine.
    dxgi::test::setAdapters({{"a", {{"s", {0, 0, 64, 48}, {dxgi::test::mode(64, 48, 60, 1)}}}}});
    ID3D10Device1* device = nullptr;
    ASSERT_EQ(D3D10CreateDevice1(nullptr, D3D10_DRIVER_TYPE_HARDWARE, nullptr, 0, D3D10_FEATURE_LEVEL_10_0,
                                 D3D10_1_SDK_VERSION, &device),
              S_OK);
    ASSERT_GT(g_shaderBlobCount, 0u);
    for (unsigned i = 0; i < g_shaderBlobCount; ++i) {
        const ShaderBlobEntry& e = g_shaderBlobs[i];
        SCOPED_TRACE(e.name);
        ShaderBlob blob;
        ASSERT_TRUE(parseShaderBlob(e.data, e.size, &blob));
        const bool vertex = blob.stage == ShaderStage::Vertex;
        // Through the device, then alone in a program of its own to ask GL for its layout.
        if (vertex) {
            ID3D10VertexShader* vs = nullptr;
            ASSERT_EQ(device->CreateVertexShader(e.data, e.size, &vs), S_OK);
            vs->Release();
        } else {
            ID3D10PixelShader* ps = nullptr;
            ASSERT_EQ(device->CreatePixelShader(e.data, e.size, &ps), S_OK);
            ps->Release();
        }
        const GLuint shader = glCreateShader(vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
        // The blob's source carries no version line, and GLSL wants that directive ahead of all
        // other code.
        const std::string source = "#version 330 core\n" + blob.source;
        // Points into source, which therefore has to stay unchanged until glShaderSource has
        // copied the text.
        const char* text = source.c_str();
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        const GLuint program = glCreateProgram();
        glAttachShader(program, shader);
        glLinkProgram(program);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        // A shader that failed to compile also fails to link, so this one check covers both steps.
        ASSERT_TRUE(linked);
        for (const auto& cb : blob.constantBuffers) {
            const GLuint index = glGetUniformBlockIndex(program, cb.glName.c_str());
            ASSERT_NE(index, GL_INVALID_INDEX) << cb.glName;
            GLint size = 0;
            glGetActiveUniformBlockiv(program, index, GL_UNIFORM_BLOCK_DATA_SIZE, &size);
            // The size must agree exactly: a smaller buffer would leave the end of the GL block
            // without data.
            EXPECT_EQ(GLuint(size), cb.size) << cb.glName;
            for (const auto& v : cb.variables) {
                const char* name = v.name.c_str();
                GLuint u = GL_INVALID_INDEX;
                glGetUniformIndices(program, 1, &name, &u);
                ASSERT_NE(u, GL_INVALID_INDEX) << v.name;
                // If the query fails, -1 stays in place and turns into a huge unsigned value that
                // matches no real offset.
                GLint offset = -1;
                glGetActiveUniformsiv(program, 1, &u, GL_UNIFORM_OFFSET, &offset);
                EXPECT_EQ(GLuint(offset), v.offset) << v.name;
            }
        }
        glDeleteProgram(program);
        glDeleteShader(shader);
    }
    device->Release();
    dxgi::test::clearAdapters();
}

TEST(ShaderBlobs, DamagedBlobsAreRefused)
{
    const ShaderBlobEntry& e = g_shaderBlobs[0];
    ShaderBlob blob;
    // Every proper prefix, from zero bytes to one short of the full size, must be refused.
    for (unsigned n = 0; n < e.size; ++n)
        EXPECT_FALSE(parseShaderBlob(e.data, n, &blob)) << n;
    std::vector<unsigned char> longer(e.data, e.data + e.size);
    longer.push_back(0);
    EXPECT_FALSE(parseShaderBlob(longer.data(), longer.size(), &blob));
    longer.assign(e.data, e.data + e.size);
    // A single changed bit in the first byte, with the length back to the right value.
    longer[0] ^= 1;
    EXPECT_FALSE(parseShaderBlob(longer.data(), longer.size(), &blob));
}

} // namespace
