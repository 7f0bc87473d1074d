// Parse speed of a large generated animation file, in bytes per second,
// against a plain copy of the same bytes as the baseline.
#include "Pixie/PixieResource.h"
#include "writers/PxdWriter.h"

#include <benchmark/benchmark.h>

#include <string>

#include <cstring>
#include <vector>

namespace {

// "p" + std::to_string(n) trips a false -Wrestrict in GCC 12's optimiser.
std::string numbered(const char* prefix, int n)
{
    std::string s = prefix;
    s += std::to_string(n);
    return s;
}

// 64 objects of 8 animations, each a tree of 15 parts with 3 keyframes, and
// 64 textures of 32 x 32 pixels.
const std::vector<u8>& largeFile()
{
    static const std::vector<u8> bytes = [] {
        using namespace tools;
        PxdFile f;
        for (int obj = 0; obj < 64; ++obj) {
            PxdObject o;
            o.name = numbered("o", obj);
            o.references = {obj};
            for (u16 a = 1; a <= 8; ++a) {
                PxdAnimation an;
                an.number = a;
                an.keyframes = {{0, 1, 0, 0}, {30, 2, 0, 0}};
                an.root = pxdQuadPart("root", 64 + obj, 32, 32);
                for (int c = 0; c < 14; ++c) {
                    PxdPart p = pxdQuadPart(numbered("p", c), 64 + obj, 16, 16, f32(c), 0);
                    p.keyframes.push_back(p.keyframes[0]);
                    p.keyframes.back().frame = 10;
                    p.keyframes.push_back(p.keyframes[0]);
                    p.keyframes.back().frame = 20;
                    an.root.children.push_back(p);
                }
                o.animations.push_back(an);
            }
            f.elements.push_back(o);
        }
        for (int t = 0; t < 64; ++t)
            f.textures.push_back(pxdTexture32(numbered("t", t), 32, 32, std::vector<u8>(4096, u8(t))));
        return writePxd(f);
    }();
    return bytes;
}

void BM_PxdParse(benchmark::State& state)
{
    const std::vector<u8>& bytes = largeFile();
    for (auto _ : state) {
        PixieResource r(bytes.data(), u32(bytes.size()), "bench.pxd");
        benchmark::DoNotOptimize(r.elementCount);
    }
    state.SetBytesProcessed(i64(state.iterations()) * i64(bytes.size()));
}
BENCHMARK(BM_PxdParse);

void BM_CopyBaseline(benchmark::State& state)
{
    const std::vector<u8>& bytes = largeFile();
    std::vector<u8> copy(bytes.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(i64(state.iterations()) * i64(bytes.size()));
}
BENCHMARK(BM_CopyBaseline);

} // namespace

BENCHMARK_MAIN();
