// An image file through the whole texture path: the readers, the texture pool
// on the offscreen GL device and a first draw that samples it (the draw makes
// the palette copy), once with the driver's S3TC and, for block-compressed
// images, once more with the CPU block decoder. Whatever the file, it is
// refused or drawn, and nothing reads outside its buffers.
#include "FuzzSeed.h"
#include "ImageSeeds.h"

#include "Graphics/CGraRenderTargetWin.h"
#include "Graphics/GraInit.h"
#include "Graphics/Texture/CGraTextureMgr.h"
#include "Graphics/Texture/TextureFormats.h"
#include "Graphics/support/CoveringQuad.h"
#include "Graphics/support/GfxTestWindow.h"
#include "Graphics/support/GraTestParams.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

// The GL driver and SDL keep allocations for the life of the process; the
// fuzz suppressions name system libraries only, so our own leaks still count.
// (CTest sets the same file; this serves a run by hand.)
extern "C" const char* __lsan_default_options()
{
    return "suppressions=" VW_SOURCE_DIR_PATH "/fuzz/lsan.supp:print_suppressions=0";
}

namespace {

constexpr int kTarget = 16;

struct Scene {
    CGraRenderTarget colour;
    CDrawContext* ctx = nullptr;
};

Scene g_scene;

// The files that once broke this path, kept with the tests.
void writeRegressionSeeds()
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(VW_SOURCE_DIR_PATH) / "tests/Graphics/Texture/regressions";
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
        if (!entry.is_regular_file() || entry.path().extension() == ".md")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const tools::Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        vwfuzz::writeSeed("regression_" + entry.path().parent_path().filename().string() + "_"
                + entry.path().filename().string(),
            bytes);
    }
}

bool startDevice()
{
    setenv("LP_NUM_THREADS", "2", 0);
    static gfxtest::TestWindow window;
    if (!window.ok())
        return false;
    GraInitParams p = gfxtest::smallGraParams();
    if (graInit(&p) != 0 || graUtilInit() != 0)
        return false;
    g_scene.colour.createColor(0, kTarget, kTarget);
    g_scene.ctx = new CDrawContext();
    g_scene.ctx->projectionMatrix = gfxtest::pixelProjection(kTarget);
    g_scene.ctx->matricesDirty = 1;
    return true;
}

// One textured quad over the target through the draw context, then the frame's
// housekeeping (the frame arena moves on).
void drawWith(const RefPtr<CGraResource>& texture)
{
    CDrawContext& ctx = *g_scene.ctx;
    ctx.reset();
    ctx.setColorTarget(&g_scene.colour, 0);
    ctx.setViewport(0, 0, kTarget, kTarget);
    ctx.clearColor = 0xFF000000u;
    ctx.setClearFlags(1, 0);
    ctx.beginPass();
    gfxtest::recordCoveringQuad(ctx, kTarget, 1, texture);
    ctx.endPass();
    ctx.execute();
    ctx.textures[0].reset();
    graFrame();
}

// Whether a texture was made of block-compressed data.
bool throughThePool(const u8* file, size_t size)
{
    RefPtr<CGraResource> texture;
    g_textureMgr->createTextureFromImage(&texture, file, size, "fuzz");
    if (!texture)
        return false;
    drawWith(texture);
    // With no task manager the last release frees the texture and its copies at once.
    return texture_format::blockBytes(static_cast<dxgi::DXGI_FORMAT>(texture->format)) != 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (vwfuzz::seeding()) {
        vwfuzz::writeImageSeeds();
        writeRegressionSeeds();
    }
    if (!startDevice())
        std::abort(); // no device: nothing here could be tested
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A private copy, so a read past the end lands in the sanitizer's red zone.
    u8* file = static_cast<u8*>(std::malloc(size ? size : 1));
    if (size)
        std::memcpy(file, data, size);
    unsetenv("VW_NO_S3TC");
    if (throughThePool(file, size)) {
        setenv("VW_NO_S3TC", "1", 1);
        throughThePool(file, size);
        unsetenv("VW_NO_S3TC");
    }
    std::free(file);
    return 0;
}
