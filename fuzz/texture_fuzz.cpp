// An image file through the whole texture path: the readers, the texture pool
// on the offscreen GL device and a first draw that samples it (the draw makes
// the palette copy), once with the driver's S3TC and, for block-compressed
// images, once more with the CPU block decoder. Whatever the file, it is
// refused or drawn, and nothing reads outside its buffers. Each input is a
// whole frame of the game's kind (TextureRound.h), so the process stays the
// same size over millions of them.
#include "FuzzSeed.h"
#include "ImageSeeds.h"

#include "Graphics/GraInit.h"
#include "Graphics/support/GfxTestWindow.h"
#include "Graphics/support/GraTestParams.h"
#include "Graphics/support/TextureRound.h"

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

// Made once the device is up, and kept for the life of the process.
gfxtest::TextureRound* g_round = nullptr;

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
    // Set before the driver's threads start; inputs only change its value.
    gfxtest::useCpuBlockDecoder(false);
    static gfxtest::TestWindow window;
    if (!window.ok())
        return false;
    GraInitParams p = gfxtest::smallGraParams();
    if (graInit(&p) != 0 || graUtilInit() != 0)
        return false;
    g_round = new gfxtest::TextureRound();
    return true;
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
    bool blockCompressed = false;
    g_round->run(file, size, &blockCompressed);
    if (blockCompressed) {
        gfxtest::useCpuBlockDecoder(true);
        g_round->run(file, size);
        gfxtest::useCpuBlockDecoder(false);
    }
    std::free(file);
    return 0;
}
