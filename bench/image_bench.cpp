// Decoding speed of each image reader on a 1024x1024 image, then the same
// decode followed by the upload to the device. The baseline is a plain copy of
// the decoded bytes in the same run; MB/s counts the decoded pixel bytes.
#include "Core/Memory/juniper/jnMemory.h"
#include "Graphics/Image/CImageReader.h"
#include "Graphics/Texture/TextureFormats.h"
#include "Host/d3d10/D3D10Device.h"
#include "Host/d3d10/DeviceWindow.h"
#include "Host/dxgi/DisplayList.h"
#include "writers/ImageWriters.h"
#include "writers/ImqWriter.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>

using namespace d3d10;

namespace {

// Measures image decoding per format, alone and with a texture upload, beside a plain memory copy.
// imageFile builds each format's encoded file once in memory, and Decoded runs one reader over it
// and holds the result for one iteration. The benchmark argument is cast to Format, so the order
// of the enum, the range 0 to 3 and the argument's name have to stay in step.
constexpr int kSide = 1024;
enum Format { kTga, kDds, kImq, kPlumTex };

// Pixels with some structure, so the compressed formats have work to do.
tools::Bytes pattern(u32 bytesPerPixel)
{
    // Every third run of 4096 bytes is noise; the others hold a value that steps once per 16
    // pixels. With 4 bytes a pixel, byte 5000 lies in the second run and gets 5000 / 64 = 78.
    tools::Bytes p(size_t(kSide) * kSide * bytesPerPixel);
    u32 x = 7;
    for (size_t i = 0; i < p.size(); ++i) {
        x = x * 1664525u + 1013904223u;
        p[i] = (i / 4096) % 3 == 0 ? u8(x >> 24) : u8(i / (bytesPerPixel * 16));
    }
    return p;
}

const tools::Bytes& imageFile(Format f)
{
    // One slot per format, filled on first use; an empty slot means not built yet. The slots live
    // as long as the process, so the returned reference stays valid.
    static tools::Bytes files[4];
    tools::Bytes& file = files[f];
    if (!file.empty())
        return file;
    switch (f) {
    case kTga: file = tools::writeTga32(kSide, kSide, pattern(4)); break;
    // Uses one solid colour instead of the pattern, so the blocks need no real compressor.
    case kDds: file = tools::writeDds(kSide, kSide, "DXT1", tools::solidBc1(kSide, kSide, 200, 40, 10)); break;
    case kImq: {
        tools::ImqImage imq;
        imq.stride = kSide;
        imq.rows = kSide;
        // All 256 entries are equal: the noise is in the indices, and any index the pattern yields
        // has an entry.
        imq.palette.assign(256, 0xFF808080u);
        imq.pixels = pattern(1);
        file = tools::writeImq(imq);
        break;
    }
    case kPlumTex:
        file = tools::writePlumTex(texture_format::kBgra8, kSide, kSide, 0, kSide * 4, {}, pattern(4), 2);
        break;
    }
    return file;
}

// One decode of the format's file; owns what the reader made.
struct Decoded {
    explicit Decoded(Format f)
    {
        // A reference into the static cache, so the file's bytes outlive the reader made from
        // them.
        const tools::Bytes& file = imageFile(f);
        reader.reset(createImageReader(file.data(), file.size(), "bench"));
        void* palette = nullptr;
        // bytes is set only when there is a reader and its decode succeeds; otherwise it stays 0,
        // which the callers test.
        if (reader && reader->decode(&pixels, &palette))
            bytes = reader->pixelBytes();
        // The palette is not needed after the decode and goes back at once, while the pixels stay
        // until the destructor.
        jn::memory::free(palette);
    }
    ~Decoded() { jn::memory::free(pixels); }
    // A copy would free the same pixels a second time.
    Decoded(const Decoded&) = delete;
    Decoded& operator=(const Decoded&) = delete;

    std::unique_ptr<CImageReader> reader;
    void* pixels = nullptr;
    u32 bytes = 0; // 0: the decode failed
};

void BM_Decode(benchmark::State& state)
{
    const auto f = static_cast<Format>(state.range(0));
    imageFile(f); // made outside the timing
    u64 bytes = 0;
    for (auto _ : state) {
        // Built and destroyed inside the loop, so the time covers making the reader, decoding and
        // freeing the buffers.
        Decoded d(f);
        if (!d.bytes) {
            state.SkipWithError("decode failed");
            return;
        }
        benchmark::DoNotOptimize(d.pixels);
        bytes += d.bytes;
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_Decode)->ArgName("tga_dds_imq_plumtex")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The baseline: copying a decoded-size buffer.
void BM_CopyBaseline(benchmark::State& state)
{
    // Four bytes a pixel make 4 MiB, the size of a 1024x1024 image in 32-bit colour.
    const tools::Bytes src = pattern(4);
    tools::Bytes dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size());
        benchmark::DoNotOptimize(dst.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * src.size()));
}
BENCHMARK(BM_CopyBaseline)->Unit(benchmark::kMillisecond);

ID3D10Device1* benchDevice()
{
    // The device is made once and shared by the runs for all formats. A failure is remembered too:
    // later calls return the same null pointer.
    static ID3D10Device1* device = [] {
        if (!std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        // Static because its address is the window handle, which has to stay unique as long as the
        // device lives.
        static int handleTag = 0;
        const auto hwnd = reinterpret_cast<win32::HWND>(&handleTag);
        host::test::registerGfxWindow(hwnd, window);
        host::gfx::setDeviceWindow(hwnd);
        dxgi::test::setAdapters({{"bench", {{"screen", {0, 0, 64, 64}, {dxgi::test::mode(64, 64, 60, 1)}}}}});
        ID3D10Device1* d = nullptr;
        if (FAILED(D3D10CreateDevice1(nullptr, D3D10_DRIVER_TYPE_HARDWARE, nullptr, 0, D3D10_FEATURE_LEVEL_10_0,
                                      D3D10_1_SDK_VERSION, &d)))
            return static_cast<ID3D10Device1*>(nullptr);
        return d;
    }();
    return device;
}

void BM_DecodeAndUpload(benchmark::State& state)
{
    const auto f = static_cast<Format>(state.range(0));
    ID3D10Device1* device = benchDevice();
    // Fills the cache before the loop, so that encoding the file is not timed.
    imageFile(f);
    if (!device) {
        state.SkipWithError("no device");
        return;
    }
    u64 bytes = 0;
    for (auto _ : state) {
        Decoded d(f);
        if (!d.bytes) {
            state.SkipWithError("decode failed");
            return;
        }
        const CImageReader* reader = d.reader.get();
        D3D10_TEXTURE2D_DESC desc{};
        desc.Width = reader->width;
        desc.Height = reader->height;
        desc.MipLevels = desc.ArraySize = 1;
        desc.Format = texture_format::deviceFormat(reader->formatCode);
        desc.SampleDesc = {1, 0};
        desc.BindFlags = D3D10_BIND_SHADER_RESOURCE;
        // Block rows hold four pixel rows.
        const u32 pitch = f == kDds ? u32(reader->width) / 4 * 8 : d.bytes / reader->height;
        // DXT1 takes 8 bytes per 4x4 block, so a row of blocks is 1024 / 4 * 8 = 2048 bytes. The
        // other formats divide the decoded size by the height. The slice pitch is 0 because a 2D
        // texture does not use it.
        const D3D10_SUBRESOURCE_DATA initial{d.pixels, pitch, 0};
        ID3D10Texture2D* texture = nullptr;
        if (FAILED(device->CreateTexture2D(&desc, &initial, &texture))) {
            state.SkipWithError("upload failed");
            return;
        }
        // Released in each iteration so that textures do not pile up over the run.
        texture->Release();
        bytes += d.bytes;
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_DecodeAndUpload)->ArgName("tga_dds_imq_plumtex")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
