// QZCMP_V1 and IMQ decoding speed. The headline compares a type-7 block with
// zlib's own uncompress over the same 16 MiB in the same run: the block
// decoder adds a header check and the engine's allocator, which must cost
// next to nothing (target: at least 0.95 of zlib's speed).
#include "Core/Decode/Imq.h"
#include "Core/Decode/QzcmpDecoders.h"
#include "writers/ImqWriter.h"
#include "writers/QzcmpWriter.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <vector>

namespace {

using Bytes = std::vector<u8>;
constexpr size_t kDataSize = 16u << 20;

// Something like game data: tables of small records, text, and noisy runs.
const Bytes& content()
{
    static const Bytes data = [] {
        Bytes d(kDataSize);
        u32 x = 12345;
        for (size_t i = 0; i < d.size(); ++i) {
            x = x * 1103515245u + 12345u;
            switch ((i >> 12) % 3) {
            case 0: d[i] = u8((i % 48) < 8 ? i / 48 : (i % 48) * 3); break;
            case 1: d[i] = u8("the lantern flickers in the ashen corridor "[i % 43]); break;
            default: d[i] = (x >> 28) < 3 ? u8(x >> 20) : d[i - 64]; break;
            }
        }
        return d;
    }();
    return data;
}

const Bytes& type7Block()
{
    static const Bytes block = tools::encodeQzcmpZlib(content());
    return block;
}

void decodeType7(const Bytes& block, Bytes& out)
{
    u8* p = out.data();
    u32 n = 0;
    if (qzcmpDecodeZlib(block.data(), u32(block.size()), &p, &n, u32(out.size()), kQzcmpNoLimit) != QzcmpStatus::Ok)
        std::abort();
}

void decodeZlib(const Bytes& block, Bytes& out)
{
    uLongf n = uLongf(out.size());
    if (uncompress(out.data(), &n, block.data() + 20, uLong(block.size() - 20)) != Z_OK)
        std::abort();
}

void BM_ZlibUncompress(benchmark::State& state)
{
    Bytes out(kDataSize);
    for (auto _ : state) {
        decodeZlib(type7Block(), out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(i64(state.iterations()) * i64(kDataSize));
}

void BM_QzcmpType7(benchmark::State& state)
{
    Bytes out(kDataSize);
    for (auto _ : state) {
        decodeType7(type7Block(), out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(i64(state.iterations()) * i64(kDataSize));
}

// Both decoders in turn in every iteration, so drift in the machine's speed
// hits both alike; the counter is type 7's speed relative to zlib's.
void BM_Type7AgainstZlib(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    Bytes out(kDataSize);
    double zlibSeconds = 0, type7Seconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        decodeZlib(type7Block(), out);
        auto t1 = Clock::now();
        decodeType7(type7Block(), out);
        auto t2 = Clock::now();
        zlibSeconds += std::chrono::duration<double>(t1 - t0).count();
        type7Seconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    state.counters["type7_speed_vs_zlib"] = type7Seconds > 0 ? zlibSeconds / type7Seconds : 0;
}

void BM_QzcmpLz(benchmark::State& state)
{
    static const Bytes block = tools::encodeQzcmpLz(content());
    Bytes out(kDataSize);
    for (auto _ : state) {
        u8* p = out.data();
        u32 n = 0;
        if (qzcmpDecodeLz(block.data(), u32(block.size()), &p, &n, u32(out.size()), kQzcmpNoLimit) != QzcmpStatus::Ok)
            std::abort();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(i64(state.iterations()) * i64(kDataSize));
}

// A 1024 x 1024 32-bit picture with flat areas, gradients and repeated rows.
void BM_ImqDecode(benchmark::State& state)
{
    constexpr u32 kStride = 4096, kRows = 1024;
    static const Bytes block = [] {
        tools::ImqImage img;
        img.bpp = 32;
        img.stride = u16(kStride);
        img.rows = u16(kRows);
        img.unitBytes = 4;
        img.pixels.resize(size_t(kStride) * kRows);
        for (u32 y = 0; y < kRows; ++y)
            for (u32 x = 0; x < kStride; ++x)
                img.pixels[size_t(y) * kStride + x] = (y % 8 == 7) ? img.pixels[size_t(y - 1) * kStride + x]
                                                                    : u8((x / 4) < 300 ? y : (x / 4 + y / 3) * 5 + x % 4);
        return tools::writeImq(img);
    }();
    Bytes out(size_t(kStride) * kRows);
    for (auto _ : state) {
        if (imqDecode(out.data(), out.size(), block.data(), block.size(), kStride, kRows) != kRows)
            std::abort();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(i64(state.iterations()) * i64(out.size()));
}

BENCHMARK(BM_ZlibUncompress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QzcmpType7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Type7AgainstZlib)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QzcmpLz)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImqDecode)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
