// 10,000 small quads, each with its own program bind, constant upload and
// draw through the engine's program layer, against the same quads issued with
// bare GL calls (one program, uniform-buffer and vertex-buffer updates, an
// indexed strip) in the same run. Both sides finish with glFinish.
#include "GraphicsShaderBlobs.h"
#include "Graphics/CGraConstBlock.h"
#include "Graphics/CGraFrameArena.h"
#include "Graphics/CGraIndexBuffer.h"
#include "Graphics/CGraMgrWin.h"
#include "Graphics/CShaderProgram.h"
#include "Graphics/CShaderProgramRegistry.h"
#include "Graphics/CVertexLayoutMgr.h"
#include "Graphics/GraDeviceStates.h"
#include "Graphics/GraInit.h"
#include "Host/d3d10/D3D10Device.h"
#include "Host/d3d10/DeviceWindow.h"
#include "Host/d3d10/ShaderBlob.h"
#include "Host/dxgi/DisplayList.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

using namespace d3d10;

namespace {

// Exactly fills the 100 by 100 grid that quadAt lays out. A larger count would wrap back onto the
// first cells, and the arena size in startGraphics would have to grow with it.
constexpr int kQuads = 10000;
constexpr u32 kSide = 256;

// Tightly packed at 24 bytes: position at 0, colour at 12, texture coordinates at 16. The element
// list given to g_vertexLayoutMgr and the attribute offsets in BM_QuadsBareGL both depend on this
// order.
struct Vertex {
    float x, y, z;
    u8 r, g, b, a;
    float u, v;
};

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Column is i % 100 and row is i / 100 % 100, each cell being 0.02 of the -1 to 1 clip range. Quad
// 257 is column 57, row 2, so its top left corner is at x = 0.14, y = 0.96. The corners go top
// left, top right, bottom left, bottom right, the order a triangle strip needs to cover the cell.
void quadAt(int i, Vertex out[4])
{
    const float x = -1.f + float(i % 100) * 0.02f, y = 1.f - float(i / 100 % 100) * 0.02f;
    // Wraps every 256 quads, so quad 257 gets red 1.
    const u8 c = u8(i);
    out[0] = {x, y, 0.5f, c, 128, 64, 255, 0, 0};
    out[1] = {x + 0.02f, y, 0.5f, c, 128, 64, 255, 1, 0};
    out[2] = {x, y - 0.02f, 0.5f, c, 128, 64, 255, 0, 1};
    out[3] = {x + 0.02f, y - 0.02f, 0.5f, c, 128, 64, 255, 1, 1};
}

// The graphics layer started once on an offscreen window.
bool startGraphics()
{
    // A static initialiser runs once, so both benchmarks share one device and GL context whichever
    // runs first, and a failed start is remembered rather than tried again.
    static const bool started = [] {
        // Must come before SDL_InitSubSystem, which reads the variable. A driver already chosen in
        // the environment is kept.
        if (!std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        SDL_Window* window = SDL_CreateWindow("bench", 0, 0, kSide, kSide, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        // Only the address matters: it serves as a unique, non-null window handle, and being
        // static it stays valid for the whole process.
        static int handleTag = 0;
        const auto hwnd = reinterpret_cast<win32::HWND>(&handleTag);
        host::test::registerGfxWindow(hwnd, window);
        host::gfx::setDeviceWindow(hwnd);
        dxgi::test::setAdapters({{"bench", {{"screen", {0, 0, kSide, kSide}, {dxgi::test::mode(kSide, kSide, 60, 1)}}}}});
        GraInitParams p;
        p.heapUnits0 = p.heapUnits1 = 0;
        // The constants alone take 10,000 * 2 * 256 = 5,120,000 bytes a frame.
        p.arenaVertexMB = 24; // 10,000 quads of two 256-byte constant blocks a frame
        p.arenaIndexMB = 5;
        p.windowWidth = p.modeWidth = kSide;
        p.windowHeight = p.modeHeight = kSide;
        p.vsync = 0;
        return graInit(&p) == 0;
    }();
    return started;
}

void BM_QuadsThroughPrograms(benchmark::State& state)
{
    if (!startGraphics()) {
        state.SkipWithError("no graphics");
        return;
    }
    const VertexElement vct[] = {{0, 3}, {5, 4}, {0, 2}};
    const u32 layout = g_vertexLayoutMgr->add(vct, 3, "vct_bench");
    std::shared_ptr<CShaderProgram> program;
    g_shaderRegistry->createProgram(&program, g_shaderBlob_Quad_vs, g_shaderBlob_QuadColor_ps,
        g_shaderBlob_Quad_vs_size, g_shaderBlob_QuadColor_ps_size);
    program->setBlendPreset(1);
    ID3D10Device* d = g_graMgr->device;
    ID3D10RenderTargetView* target = g_graMgr->backBufferView;
    // No depth view is bound, so the quads' z of 0.5 hides nothing.
    d->OMSetRenderTargets(1, &target, nullptr);
    const D3D10_VIEWPORT vp{0, 0, kSide, kSide, 0.f, 1.f};
    d->RSSetViewports(1, &vp);
    d->RSSetState(g_rasterizerStates[0]);
    d->IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    const float tint[3] = {1, 1, 1}, alphaScale = 1;
    for (auto _ : state) {
        for (int i = 0; i < kQuads; ++i) {
            // Starts null so that a failed create can be told from a block handed out.
            CGraConstBlock* block = nullptr;
            CGraConstBlock::create(block, program);
            if (!block) {
                state.SkipWithError("no constant block");
                return;
            }
            program->setMatrixConstant(block, CShaderProgramBase::kViewProjection, kIdentity);
            program->setMatrixConstant(block, CShaderProgramBase::kWorld, kIdentity);
            program->setConstant(block, "tint", tint);
            program->setConstant(block, "alphaScale", &alphaScale);
            g_shaderRegistry->bindProgram(d, block, layout, true);
            Vertex quad[4];
            quadAt(i, quad);
            ID3D10Buffer* vb = nullptr;
            g_graMgr->getScratchVertexBuffer(&vb, sizeof quad);
            void* mapped = nullptr;
            // The vertices are written and unmapped before the draw reads them; if the map fails,
            // the quad is not drawn.
            if (vb->Map(D3D10_MAP_WRITE_DISCARD, 0, &mapped) == S_OK) {
                std::memcpy(mapped, quad, sizeof quad);
                vb->Unmap();
                program->draw(d, vb, 4, g_sharedIndexBuffer, 0);
            }
            // Both references are given up only after the draw has used them. Without these calls
            // every frame would leave 10,000 buffers and blocks held.
            vb->Release();
            block->release();
        }
        // Waits for the GPU inside the timed loop, so a turn covers drawing as well as issuing the
        // calls, and the arena moves on only once the frame's draws are done.
        glFinish();
        g_graFrameArena->advance(true); // one frame's constants
    }
    // The library multiplies by the iteration count and divides by the measured time: frames of 5
    // ms give 2,000,000 quads a second.
    state.counters["quads_per_s"] = benchmark::Counter(double(kQuads), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_QuadsThroughPrograms)->Unit(benchmark::kMillisecond);

// Returns 0 if the blob cannot be parsed. The compile status is not read here; a shader that
// failed to compile makes the later link fail. The version line is put in front because GLSL
// allows only comments and white space before it.
GLuint compile(GLenum kind, const unsigned char* blobBytes, unsigned size)
{
    ShaderBlob blob;
    if (!parseShaderBlob(blobBytes, size, &blob))
        return 0;
    std::string source = "#version 330 core\n" + blob.source;
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

void BM_QuadsBareGL(benchmark::State& state)
{
    if (!startGraphics()) {
        state.SkipWithError("no graphics");
        return;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, g_shaderBlob_Quad_vs, g_shaderBlob_Quad_vs_size));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, g_shaderBlob_QuadColor_ps, g_shaderBlob_QuadColor_ps_size));
    // Attribute locations take effect at the next link, so they are set before glLinkProgram. They
    // must match the indices given to glVertexAttribPointer below.
    glBindAttribLocation(program, 0, "POSITION");
    glBindAttribLocation(program, 1, "COLOR");
    glBindAttribLocation(program, 2, "TEXCOORD");
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        state.SkipWithError("link failed");
        return;
    }
    // Binding points 0 and 1 are the ones the glBindBufferRange calls in the loop fill.
    glUniformBlockBinding(program, glGetUniformBlockIndex(program, "VS_Globals"), 0);
    glUniformBlockBinding(program, glGetUniformBlockIndex(program, "PS_Globals"), 1);
    // In order: vertices, indices, vertex shader constants, pixel shader constants.
    GLuint buffers[4], vao = 0;
    glGenBuffers(4, buffers);
    glGenVertexArrays(1, &vao);
    // Bound before the attributes and the index buffer, because the vertex array records both.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, kQuads * 4 * sizeof(Vertex), nullptr, GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    // GL_TRUE scales the colour bytes from 0..255 to 0..1.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(12));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(16));
    const GLushort indices[4] = {0, 1, 2, 3};
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STATIC_DRAW);
    // Like the engine's frame arena: each quad's data goes to its own range of
    // a buffer renewed once a frame, so no update waits for an earlier draw.
    constexpr GLsizeiptr kBlock = 256;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, kSide, kSide);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    float vsData[32];
    std::memcpy(vsData, kIdentity, sizeof kIdentity);
    std::memcpy(vsData + 16, kIdentity, sizeof kIdentity);
    // Stands for tint and alphaScale, all ones as on the engine's side.
    const float psData[4] = {1, 1, 1, 1};
    for (auto _ : state) {
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        // Renewing the storage keeps the buffer's name, so the attribute pointers recorded earlier
        // still hold.
        glBufferData(GL_ARRAY_BUFFER, kQuads * 4 * sizeof(Vertex), nullptr, GL_STREAM_DRAW);
        glBindBuffer(GL_UNIFORM_BUFFER, buffers[2]);
        glBufferData(GL_UNIFORM_BUFFER, kQuads * kBlock, nullptr, GL_STREAM_DRAW);
        glBindBuffer(GL_UNIFORM_BUFFER, buffers[3]);
        glBufferData(GL_UNIFORM_BUFFER, kQuads * kBlock, nullptr, GL_STREAM_DRAW);
        for (int i = 0; i < kQuads; ++i) {
            // Repeated for every quad though the program never changes, matching the bind per quad
            // on the engine's side. Moving it out of the loop would make the comparison uneven.
            glUseProgram(program);
            glBindBuffer(GL_UNIFORM_BUFFER, buffers[2]);
            glBufferSubData(GL_UNIFORM_BUFFER, i * kBlock, sizeof vsData, vsData);
            // Offsets are multiples of 256, which satisfies any uniform buffer alignment GL
            // permits; quad 3 starts at 768.
            glBindBufferRange(GL_UNIFORM_BUFFER, 0, buffers[2], i * kBlock, sizeof vsData);
            glBindBuffer(GL_UNIFORM_BUFFER, buffers[3]);
            glBufferSubData(GL_UNIFORM_BUFFER, i * kBlock, sizeof psData, psData);
            glBindBufferRange(GL_UNIFORM_BUFFER, 1, buffers[3], i * kBlock, sizeof psData);
            Vertex quad[4];
            quadAt(i, quad);
            glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
            glBufferSubData(GL_ARRAY_BUFFER, GLintptr(i) * GLintptr(sizeof quad), sizeof quad, quad);
            // The base vertex lets the same four indices serve every quad: quad 2 reads vertices 8
            // to 11, which start at byte 192, where its data was just written.
            glDrawElementsBaseVertex(GL_TRIANGLE_STRIP, 4, GL_UNSIGNED_SHORT, nullptr, i * 4);
        }
        glFinish();
    }
    state.counters["quads_per_s"] = benchmark::Counter(double(kQuads), benchmark::Counter::kIsIterationInvariantRate);
    // The library may call this function several times while settling the iteration count, so each
    // call removes the objects it made.
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(4, buffers);
    // The program is still current, so GL only marks it and deletes it once another takes its
    // place.
    glDeleteProgram(program);
}
BENCHMARK(BM_QuadsBareGL)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
