// The map's wall tests against a brute-force test of every wall of the same
// area, and a block's decode with its texture against the .lzs decode alone,
// in the same run. The wall tests look only at one block's walls, so they
// should stay flat as the area grows; the texture step should add little
// to the decode (no device here: the texture's CPU side only).
#include "Core/File/FileMgr.h"
#include "Core/Memory/juniper/jnMemory.h"
#include "Graphics/Texture/CGraTextureMgr.h"
#include "framework/GameData/CGameData.h"
#include "framework/Resource/Lzs.h"
#include "world/Map/CMap.h"
#include "world/Map/MapImageDecode.h"
#include "writers/AreaWriter.h"
#include "writers/ImageWriters.h"
#include "writers/LzsWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// Compares the map's wall queries with a scan over all walls, and a block image's full path to a
// texture with its decompression alone. Bench builds a random area, loads it into a CMap and keeps
// a flat copy of the same walls, so both sides answer for the same data. The three line benchmarks
// share that one instance and cycle through the same lines. The two image benchmarks share the
// file from blockImage.
constexpr u32 kSide = 8;            // blocks a side
constexpr u32 kWallsPerBlock = 20;
constexpr size_t kLines = 1024;

struct Line {
    f32 x1, y1, x2, y2;
};

// The flat copy of a wall that the brute-force loop reads; crosses looks only at the end points,
// not at the layer.
struct Wall {
    f32 x1, y1, x2, y2;
    i32 layer;
};

// The globals point at members of this object, so it has to outlive their use. map is declared
// last and therefore destroyed first, while files and gameData still exist.
struct Bench {
    FileMgr files{8};
    CGameData gameData;
    std::vector<Wall> walls;
    std::vector<Line> lines;
    std::unique_ptr<CMap> map;

    Bench()
    {
        files.ringMask.store(7);
        g_fileMgr = &files;
        gameData.exists = 1;
        g_gameData = &gameData;
        std::mt19937 rng(99);
        std::uniform_real_distribution<f32> in(0.0f, 255.0f);
        tools::AreaDescription a;
        a.width = a.height = kSide;
        a.blocks.resize(kSide * kSide);
        for (u32 k = 0; k < a.blocks.size(); ++k) {
            // The block's corner in area coordinates: k = 10 is column 2, row 1, so (512, 256).
            const f32 bx = f32(k % kSide) * 256.0f, by = f32(k / kSide) * 256.0f;
            for (u32 w = 0; w < kWallsPerBlock; ++w) {
                tools::AreaWall wall;
                // Five of a block's 20 walls get layer 3, the other 15 layer 1.
                wall.layer = w % 4 == 0 ? 3 : 1;
                wall.side = 2;
                // Both ends are drawn from 0 to 255 past the corner, so a wall stays inside its
                // own block. The cast drops the fraction, and the flat copy takes the truncated
                // values so that the two sets match.
                wall.x1 = i32(bx + in(rng));
                wall.y1 = i32(by + in(rng));
                wall.x2 = i32(bx + in(rng));
                wall.y2 = i32(by + in(rng));
                a.blocks[k].walls.push_back(wall);
                walls.push_back({f32(wall.x1), f32(wall.y1), f32(wall.x2), f32(wall.y2), wall.layer});
            }
        }
        // Starts lie between 0 and 2047 and each end at most 24 away on either axis, so a line
        // near the border can end outside the area.
        std::uniform_real_distribution<f32> anywhere(0.0f, kSide * 256.0f - 1.0f), step(-24.0f, 24.0f);
        for (size_t i = 0; i < kLines; ++i) {
            const f32 x = anywhere(rng), y = anywhere(rng);
            lines.push_back({x, y, x + step(rng), y + step(rng)});
        }
        const tools::Bytes bytes = tools::writeArea(a);
        RefPtr<CFileHandle> handle;
        files.openMemory(handle, const_cast<u8*>(bytes.data()), u32(bytes.size()));
        handle->size = u32(bytes.size());
        map = std::make_unique<CMap>();
        map->readFrom(handle);
        // The load advances one step per call. The limit of 16 keeps a map that does not reach
        // kMapRunning from looping forever.
        for (int i = 0; i < 16 && map->loadState != kMapRunning; ++i)
            map->loadStep();
    }
};

Bench& bench()
{
    // Built by the first benchmark that asks, before its timing loop starts.
    static Bench b;
    return b;
}

i32 sign(f32 v) { return v > 0.0f ? 1 : v < 0.0f ? -1 : 0; }

// Whether two segments cross, by the side of each end against the other.
bool crosses(const Line& l, const Wall& w)
{
    // s1 and s2 tell on which side of the wall the line's ends lie, s3 and s4 the reverse. They
    // cross when neither pair shares a side; 0 means on the line and counts as crossing. For the
    // line (0,0)-(4,0) and the wall (2,-1)-(2,1) the signs are -1, 1, 1, -1, so both products are
    // -1 and the result is true.
    const i32 s1 = sign((l.y1 - w.y1) * (w.x1 - w.x2) + (w.x1 - l.x1) * (w.y1 - w.y2));
    const i32 s2 = sign((l.y2 - w.y1) * (w.x1 - w.x2) + (w.x1 - l.x2) * (w.y1 - w.y2));
    const i32 s3 = sign((l.x1 - w.x1) * (l.y1 - l.y2) + (w.y1 - l.y1) * (l.x1 - l.x2));
    const i32 s4 = sign((l.x1 - w.x2) * (l.y1 - l.y2) + (w.y2 - l.y1) * (l.x1 - l.x2));
    return s1 * s2 <= 0 && s3 * s4 <= 0;
}

void BM_CheckHitLine(benchmark::State& state)
{
    Bench& b = bench();
    size_t i = 0, hits = 0;
    HitResult r;
    for (auto _ : state) {
        const Line& l = b.lines[i++ % kLines];
        hits += b.map->checkHitLine(l.x1, l.y1, l.x2, l.y2, 8.0f, 0, r);
    }
    // Using the sum keeps the compiler from dropping the calls whose results feed it.
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CheckHitLine);

void BM_SightLine(benchmark::State& state)
{
    Bench& b = bench();
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Line& l = b.lines[i++ % kLines];
        hits += b.map->isHitSightLine(l.x1, l.y1, l.x2, l.y2);
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SightLine);

// The baseline: every wall of the area against the line.
void BM_BruteForceAllWalls(benchmark::State& state)
{
    Bench& b = bench();
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Line& l = b.lines[i++ % kLines];
        // No early exit on a hit: each line is tested against all 8 * 8 * 20 = 1280 walls, and
        // still counts as one item.
        for (const Wall& w : b.walls)
            hits += crosses(l, w);
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BruteForceAllWalls);

const tools::Bytes& blockImage()
{
    static const tools::Bytes file = [] {
        tools::Bytes bgra(256 * 256 * 4);
        // The left half takes 40 plus the row modulo 8, the right half 200, in all four channels.
        // Byte 5120 is column 0 of row 5 and gets 45.
        for (size_t p = 0; p < bgra.size(); ++p)
            bgra[p] = u8((p / 4) % 256 < 128 ? 40 + (p / 1024) % 8 : 200);
        return tools::writeLzs(tools::writeTga32(256, 256, bgra));
    }();
    return file;
}

void BM_BlockDecodeAndTexture(benchmark::State& state)
{
    // Reuses a texture manager that is already there, or makes one and stores it in the global as
    // well; this happens once per process.
    static CGraTextureMgr* textures = g_textureMgr ? g_textureMgr : (g_textureMgr = new CGraTextureMgr);
    const tools::Bytes& file = blockImage();
    for (auto _ : state) {
        u32 size = 0;
        u8* decoded = decodeStoredImage(file.data(), file.size(), size);
        RefPtr<CGraResource> texture;
        textures->createTextureFromImage(&texture, decoded, size, "tex");
        // The decoded buffer belongs to this loop and is freed only after the texture has been
        // made from it. The texture itself goes at the end of the iteration, inside the timing.
        jn::memory::free(decoded);
        benchmark::DoNotOptimize(texture.get());
    }
    state.SetBytesProcessed(state.iterations() * i64(256 * 256 * 4));
}
BENCHMARK(BM_BlockDecodeAndTexture);

// The baseline: the .lzs decode of the same block image alone.
void BM_LzsDecodeAlone(benchmark::State& state)
{
    const tools::Bytes& file = blockImage();
    LzsHeader h;
    lzsReadHeader(file.data(), file.size(), h);
    // Sized from the header, since the unpacked data is a whole TGA file and so larger than its
    // pixels.
    std::vector<u8> out(h.unpackedSize);
    for (auto _ : state) {
        lzsDecode(file.data() + 4, h.unpackedSize, out.data(), h.packedSize, h.escape, u32(file.size() - 16));
        benchmark::DoNotOptimize(out.data());
    }
    // Counts the pixel bytes only, as the texture benchmark does, so the difference in rate is the
    // cost of the texture step.
    state.SetBytesProcessed(state.iterations() * i64(256 * 256 * 4));
}
BENCHMARK(BM_LzsDecodeAlone);

} // namespace

BENCHMARK_MAIN();
