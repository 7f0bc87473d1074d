// .lzs decoding throughput against zlib's uncompress of the same data, in the
// same run: the escape-coded stream is simpler than inflate and should be at
// least as fast.
#include "framework/Resource/Lzs.h"
#include "writers/LzsWriter.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// Something like animation data: keyframe records of a few parts, values
// drifting slowly, names repeating, some noise.
const std::vector<uint8_t>& sample()
{
    // Built once from a constant seed, so both decoders work on the same 1 MiB in each run.
    static const std::vector<uint8_t> data = [] {
        std::vector<uint8_t> d;
        std::mt19937 rng(1234);
        const char* parts[] = {"body", "head", "arm_l", "arm_r", "leg_l", "leg_r", "lamp"};
        int x = 0;
        while (d.size() < (1u << 20)) {
            for (const char* p : parts) {
                std::string rec = std::string(p) + '\0';
                // Pads each name with zeros to 12 bytes. Six values follow, so a record has 18
                // bytes, or 19 with the odd noise byte, which shifts all records after it.
                rec.resize(12, '\0');
                d.insert(d.end(), rec.begin(), rec.end());
                // The cast comes before the subtraction, so the step is -1, 0 or 1. The mask below
                // wraps the values: x = 254 gives 254, 255, 0, 1, 2, 3.
                x += int(rng() % 3) - 1;
                for (int k = 0; k < 6; ++k)
                    d.push_back(uint8_t((x + k) & 0xFF));
                if (rng() % 8 == 0)
                    d.push_back(uint8_t(rng()));
            }
        }
        // The size is tested only once per round of seven parts, so the last round can run over;
        // this cuts the data to exactly 1 MiB.
        d.resize(1u << 20);
        return d;
    }();
    return data;
}

void BM_LzsDecode(benchmark::State& state)
{
    const std::vector<uint8_t>& src = sample();
    const std::vector<uint8_t> file = tools::writeLzs(src);
    LzsHeader h;
    lzsReadHeader(file.data(), file.size(), h);
    std::vector<uint8_t> out(src.size());
    for (auto _ : state) {
        lzsDecode(file.data() + 4, h.unpackedSize, out.data(), h.packedSize, h.escape,
            uint32_t(file.size() - kLzsHeaderSize));
        benchmark::DoNotOptimize(out.data());
    }
    // Compared after the loop, so the check costs no measured time; it sees the output of the last
    // decode.
    if (out != src)
        state.SkipWithError("decoded .lzs differs from its source");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(src.size()));
    state.counters["packed"] = double(file.size());
}

void BM_ZlibUncompress(benchmark::State& state)
{
    const std::vector<uint8_t>& src = sample();
    // compressBound gives the worst-case size for the buffer. compress2 then replaces packedSize
    // with the real size, to which the vector is cut.
    uLongf packedSize = compressBound(uLong(src.size()));
    std::vector<uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, src.data(), uLong(src.size()), Z_BEST_COMPRESSION);
    packed.resize(packedSize);
    std::vector<uint8_t> out(src.size());
    for (auto _ : state) {
        // Set again each time because uncompress takes the buffer's capacity here and overwrites
        // it with the number of bytes written.
        uLongf outSize = uLongf(out.size());
        uncompress(out.data(), &outSize, packed.data(), uLong(packed.size()));
        benchmark::DoNotOptimize(out.data());
    }
    if (out != src)
        state.SkipWithError("inflated data differs from its source");
    // Counts unpacked bytes, as the .lzs benchmark does, so the two rates compare directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(src.size()));
    state.counters["packed"] = double(packed.size());
}

} // namespace

BENCHMARK(BM_LzsDecode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZlibUncompress)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
