// The real game in its normal mode (the file manager's own reads, the map's
// streaming with decoding and texture creation on the main thread, the
// real clock) while the player dashes from one corner of an area to the
// opposite one and back, three times: on a large area the bench writes (40 x
// 80 blocks, each its own picture with hit cells and walls, a bank of 64
// images shown by sprites all over it, 310 placed objects and items, 180
// characters of which 50 enemies walk their rounds out of sight of the way),
// against the same walk on the sample's town, whose few blocks are all
// loaded at once. Per row: the main thread's CPU time per frame (p50, p99,
// max, and the frames over the 16.7 ms budget), the most blocks and bank
// images resident at once, and the resident size after the first and the
// sixth leg.
//
// The player is steered by a fake keyboard (the arrows and the dash held
// toward the next corner of the way) and their stamina is kept full. The
// frame pacing is off: frames run as fast as they are made. Runs in a
// folder of its own with a copy of the gamedata/ the build writes next to
// this program's folder, the large area written into it first.
#include "GameBench.h"

#include "Host/dinput/FakeInput.h"
#include "flow/Game/CGameTask.h"
#include "framework/App/CGameApp.h"
#include "framework/App/SystemHooks.h"
#include "framework/Display/DisplaySettings.h"
#include "framework/ScriptMgr/CScriptMgr.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Map/CMap.h"
#include "world/Map/CMapHolder.h"
#include "writers/AreaWriter.h"
#include "writers/ImageWriters.h"
#include "writers/LzsWriter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kWidth = 40, kHeight = 80;
constexpr int kBlockPixels = 256;
constexpr int kBankImages = 64;
constexpr const char* kLargeArea = "large.vlwk";
// The town's entry script puts the protagonist on the restart point and
// arms the area's cut-scenes (the large area has none).
constexpr const char* kEntryScript = "town";
constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr int kLegs = 6;

// Default keyboard bindings: decide Z, the arrows, dash E.
constexpr int kDecide = 44, kUp = 200, kLeft = 203, kRight = 205, kDown = 208, kDash = 18;

struct Point {
    float x, y;
};

// The way of a walk: from its first point to its last, through the corner
// where the diagonal part meets the straight one; legs go there and back.
using Way = std::vector<Point>;

// The large area's corners, and the town's (clear of its pond, its shrine,
// the wanderer's round and the cut-scene's region).
const Point kLargeFrom{128, 128}, kLargeTurn{kWidth * 256.0f - 128, kWidth * 256.0f - 128},
    kLargeTo{kWidth * 256.0f - 128, kHeight * 256.0f - 128};
const Point kTownFrom{1472, 64}, kTownTurn{576, 960}, kTownTo{64, 960};

// ---- the large area ---------------------------------------------------------

std::uint32_t mix(std::uint32_t v)
{
    v ^= v >> 16;
    v *= 0x7feb352du;
    v ^= v >> 15;
    v *= 0x846ca68bu;
    v ^= v >> 16;
    return v;
}

// A picture of flat spans of a few colours with a grain over some of its
// pixels, one of four layouts varied by `seed`: it compresses about as
// painted ground does, neither as a plain colour nor as noise.
tools::Bytes picture(std::uint32_t seed, int width, int height)
{
    const int layout = int(seed % 4);
    const std::uint32_t tint = mix(seed) & 0x3F3F3F;
    tools::Bytes bgra(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        int x = 0;
        while (x < width) {
            const std::uint32_t h = mix(seed * 977u + std::uint32_t(y) * 131071u + std::uint32_t(x));
            const int span = 3 + int(h % 14);
            std::uint32_t base;
            switch (layout) {
            case 0: base = (y / 16 % 2) ? 0x404838 : 0x343c2c; break;         // furrows
            case 1: base = ((x / 32 + y / 16) % 2) ? 0x5a4a40 : 0x4a3c34; break; // paving
            case 2: base = 0x202820 + std::uint32_t(y / 8) * 0x010101; break;   // a slope
            default: base = (h >> 8) % 3 ? 0x3a4a3a : 0x2e3a2e; break;         // grass
            }
            const std::uint32_t colour = (base + tint) & 0xFFFFFF;
            for (int i = 0; i < span && x < width; ++i, ++x) {
                const std::uint32_t g = mix(h + std::uint32_t(i));
                // About one pixel in six carries grain.
                const std::uint32_t c = g % 6 == 0 ? (colour ^ (g >> 8 & 0x0F0F0F)) : colour;
                uint8_t* p = &bgra[(size_t(y) * width + x) * 4];
                p[0] = std::uint8_t(c);
                p[1] = std::uint8_t(c >> 8);
                p[2] = std::uint8_t(c >> 16);
                p[3] = 0xFF;
            }
        }
    }
    return tools::writeTga32(width, height, bgra);
}

// Every block's cells (ground of three kinds, one solid corner cell) and a
// small walled box, both well clear of the way the player dashes: the
// diagonal crosses each block where its x and y inside the block are equal,
// the straight part at x 128 inside the block.
tools::AreaBlock blockWithoutPicture(std::uint64_t key)
{
    tools::AreaBlock b;
    for (size_t c = 0; c < b.cells.size(); ++c) {
        b.cells[c].surface[0] = std::int32_t(1 + (key + c) % 3);
        b.cells[c].light[0] = std::int32_t((key + c) % 2);
    }
    // Cell (0, 3): x 0-63, y 192-255 of the block.
    b.cells[3].flags = 2;
    const int bx = int(key % kWidth) * kBlockPixels, by = int(key / kWidth) * kBlockPixels;
    const int x0 = bx + 16, x1 = bx + 56, y0 = by + 176, y1 = by + 232;
    const int sides[4][4] = {{x0, y0, x1, y0}, {x1, y0, x1, y1}, {x1, y1, x0, y1}, {x0, y1, x0, y0}};
    for (const auto& s : sides) {
        tools::AreaWall w;
        w.x1 = s[0], w.y1 = s[1], w.x2 = s[2], w.y2 = s[3];
        b.walls.push_back(w);
    }
    return b;
}

tools::AreaObject object(std::int32_t kind, std::int32_t id, float x, float y)
{
    tools::AreaObject o;
    o.kind = kind;
    o.resourceId = id;
    o.x = std::int32_t(x);
    o.y = std::int32_t(y);
    return o;
}

// Where the k-th of n things stands along the way, `off` pixels aside from
// it: down and to the left of the diagonal, square to it, or left of the
// straight part; either way at least `off` from every part of the way.
Point besideTheWay(int k, int n, float off)
{
    const float t = (float(k) + 0.5f) / float(n);
    const float diagonal = kLargeTurn.x - kLargeFrom.x, straight = kLargeTo.y - kLargeTurn.y;
    const float along = t * (diagonal + straight);
    const float aside = off * 0.7071f;
    if (along < diagonal)
        return {std::max(kLargeFrom.x + along - aside, 64.0f), kLargeFrom.y + along + aside};
    return {kLargeTurn.x - off, kLargeTurn.y + (along - diagonal)};
}

tools::AreaDescription largeArea()
{
    tools::AreaDescription area;
    area.width = kWidth;
    area.height = kHeight;
    area.startX = std::int32_t(kLargeFrom.x);
    area.startY = std::int32_t(kLargeFrom.y);
    area.blocks.reserve(size_t(kWidth) * kHeight);
    for (std::uint64_t key = 0; key < std::uint64_t(kWidth) * kHeight; ++key)
        area.blocks.push_back(blockWithoutPicture(key));
    // Enemies on their rounds 1000 pixels off the way: their sight reaches 320.
    for (int k = 0; k < 50; ++k) {
        const Point p = besideTheWay(k, 50, 1000);
        tools::AreaObject e = object(1, 100, p.x, p.y);
        e.direction = 4;
        e.moveAbout = {{p.x, p.y, 0}, {p.x + 80, p.y, 0}, {p.x + 80, p.y + 80, 0}};
        area.objects.push_back(e);
    }
    // Crates and sheds, then items, nearer but out of the player's reach.
    for (int k = 0; k < 100; ++k) {
        const Point p = besideTheWay(k, 100, 420);
        area.objects.push_back(object(3, k % 2 ? 230 : 210, p.x, p.y));
    }
    for (int k = 0; k < 100; ++k) {
        const Point p = besideTheWay(k, 100, 300);
        area.objects.push_back(object(2, 3002, p.x + 20, p.y));
    }
    // Sets of a crate with an item by it, always drawn.
    for (int k = 0; k < 30; ++k) {
        const Point p = besideTheWay(k, 30, 600);
        tools::AreaSet s;
        s.left = std::int32_t(p.x) - 100, s.top = std::int32_t(p.y) - 100;
        s.right = std::int32_t(p.x) + 100, s.bottom = std::int32_t(p.y) + 100;
        s.variants.push_back({100, {object(3, 210, p.x, p.y), object(2, 3002, p.x + 40, p.y + 20)}});
        area.sets.push_back(s);
    }
    // A sprite on every second block of every second row, the bank's images in turn.
    int n = 0;
    for (std::uint32_t by = 0; by < kHeight; by += 2)
        for (std::uint32_t bx = 0; bx < kWidth; bx += 2, ++n) {
            tools::AreaSprite s;
            s.imageId = n % kBankImages;
            s.x = std::int32_t(bx * 256 + 96);
            s.y = std::int32_t(by * 256 + 40);
            s.w = 128;
            s.h = 96;
            area.sprites.push_back(s);
        }
    for (int i = 0; i < kBankImages; ++i)
        area.bankImages.push_back({picture(0x10000u + std::uint32_t(i), 128, 96), false});
    return area;
}

// The blocks' pictures, made and compressed a batch at a time on a few
// threads as the writer asks for them in order.
class Pictures {
public:
    tools::AreaImage operator()(std::uint64_t key)
    {
        if (key < m_first || key >= m_first + m_batch.size())
            makeBatch(key);
        tools::AreaImage image{std::move(m_batch[key - m_first]), true};
        m_bytes += image.file.size();
        return image;
    }
    std::uint64_t bytes() const { return m_bytes; }

private:
    void makeBatch(std::uint64_t first)
    {
        const std::uint64_t total = std::uint64_t(kWidth) * kHeight;
        m_first = first;
        m_batch.assign(size_t(std::min<std::uint64_t>(kBatch, total - first)), {});
        std::vector<std::thread> threads;
        for (unsigned t = 0; t < kThreads; ++t)
            threads.emplace_back([this, t] {
                for (size_t i = t; i < m_batch.size(); i += kThreads)
                    m_batch[i] = tools::writeLzs(picture(std::uint32_t(m_first + i), kBlockPixels, kBlockPixels));
            });
        for (std::thread& t : threads)
            t.join();
    }

    static constexpr std::uint64_t kBatch = 64;
    static constexpr unsigned kThreads = 4;
    std::uint64_t m_first = 0;
    std::vector<tools::Bytes> m_batch;
    std::uint64_t m_bytes = 0;
};

// ---- driving the game -------------------------------------------------------

std::shared_ptr<host::test::FakeInput> g_input;

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void hold(std::initializer_list<int> keys)
{
    for (auto& k : g_input->keys)
        k = 0;
    for (int k : keys)
        g_input->pressKey(k);
}

// One turn of the game's main loop, with the frame-skip debt forgiven: a
// frame made slow by a busy machine must not make the next one skip its draw.
void turn()
{
    if (g_gameApp) {
        g_gameApp->timeDebt = 0.0f;
        g_gameApp->skipDraw = 0;
    }
    mainLoopTurn();
}

CGameTask* gameTask() { return g_gameApp ? dynamic_cast<CGameTask*>(g_gameApp->current) : nullptr; }

std::shared_ptr<CCharacter> mainPlayer()
{
    return g_charMgr ? g_charMgr->getMainPlayer().lock() : nullptr;
}

// In play on a loaded area, no cut-scene running, the protagonist at its command.
bool playing()
{
    const CGameTask* task = gameTask();
    const auto player = mainPlayer();
    return task && task->state == GAME_TASK_STATE_PLAY && task->map && task->map->isLoaded() && player &&
        player->state == VW_CHARACTER_STATE_ACTIVE && g_scriptMgr && g_scriptMgr->demoState == CScriptMgr::kDemoIdle;
}

// Decide, tapped every 40 frames, reads the first-run notice, presses the
// title, starts a new game and answers the opening cut-scene, until the
// player has the protagonist in the town.
bool reachPlay(unsigned maxFrames)
{
    for (unsigned f = 0; f < maxFrames && !getDisplaySettings().quit.load(); ++f) {
        if (playing())
            return true;
        if (f % 40 < 3)
            hold({kDecide});
        else
            hold({});
        turn();
    }
    hold({});
    return playing();
}

// A whole walk, measured: frame by frame CPU time, the resident blocks and
// images, the resident size after the first and the last leg.
struct Walk {
    std::vector<double> ms;
    size_t peakBlocks = 0, peakImages = 0;
    double rssFirst = 0.0, rssLast = 0.0;
    std::string error;
};

void sample(Walk& w, double spent)
{
    w.ms.push_back(spent);
    if (const CGameTask* task = gameTask(); task && task->map) {
        w.peakBlocks = std::max(w.peakBlocks, task->map->blocks.size());
        w.peakImages = std::max(w.peakImages, task->map->images.size());
    }
}

// Holds the dash and the arrows toward `to`: both axes while both are off,
// then the one left. True once the player stands within a step of it.
bool steer(const CCharacter& p, Point to)
{
    const float dx = to.x - p.x, dy = to.y - p.y;
    const bool h = std::fabs(dx) >= 3.0f, v = std::fabs(dy) >= 3.0f;
    if (!h && !v)
        return true;
    const int kx = h ? (dx > 0 ? kRight : kLeft) : 0, ky = v ? (dy > 0 ? kDown : kUp) : 0;
    if (kx && ky)
        hold({kDash, kx, ky});
    else
        hold({kDash, kx ? kx : ky});
    return false;
}

// One leg along `points`; the frames are measured when `w` is given.
bool runLeg(const std::vector<Point>& points, Walk* w, std::string& error)
{
    float lastX = -1, lastY = -1;
    unsigned still = 0;
    for (const Point& to : points) {
        for (;;) {
            if (getDisplaySettings().quit.load()) {
                error = "the game was closed";
                return false;
            }
            const auto player = mainPlayer();
            if (!player || player->state != VW_CHARACTER_STATE_ACTIVE || !gameTask()) {
                char why[160];
                std::snprintf(why, sizeof why, "the protagonist was lost on the way (%s, state %d at (%.0f, %.0f))",
                    gameTask() ? "in play" : "out of the game", player ? player->state : -1, lastX, lastY);
                error = why;
                return false;
            }
            if (steer(*player, to))
                break;
            still = (player->x == lastX && player->y == lastY) ? still + 1 : 0;
            if (still > 120) {
                char at[96];
                std::snprintf(at, sizeof at, "the protagonist is held at (%.0f, %.0f)", player->x, player->y);
                error = at;
                return false;
            }
            lastX = player->x, lastY = player->y;
            // Stamina kept up: the dash never stops.
            g_charMgr->stamina = g_charMgr->staminaMax;
            const double start = threadCpuMs();
            turn();
            if (w)
                sample(*w, threadCpuMs() - start);
        }
    }
    hold({});
    return true;
}

Walk walk(const Way& way)
{
    Walk w;
    const Way back(way.rbegin(), way.rend());
    for (int leg = 0; leg < kLegs; ++leg) {
        if (!runLeg(leg % 2 ? back : way, &w, w.error))
            return w;
        // So far, in case a later leg goes wrong.
        std::vector<double> ms = w.ms;
        std::sort(ms.begin(), ms.end());
        std::fprintf(stderr, "leg %d: %zu frames, p50 %.3f p99 %.3f max %.3f ms, %ld over budget, %zu blocks, %zu images, %.1f MB\n",
            leg + 1, ms.size(), ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 99 / 100)], ms.back(),
            long(std::count_if(ms.begin(), ms.end(), [](double v) { return v > kBudgetMs; })), w.peakBlocks,
            w.peakImages, gamebench::residentMB());
        if (leg == 0)
            w.rssFirst = gamebench::residentMB();
    }
    w.rssLast = gamebench::residentMB();
    return w;
}

void report(benchmark::State& state, Walk& w)
{
    if (!w.error.empty()) {
        state.SkipWithError(w.error.c_str());
        return;
    }
    double total = 0.0;
    for (double v : w.ms)
        total += v;
    state.SetIterationTime(total / 1e3);
    std::vector<double> ms = w.ms;
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))]; };
    state.counters["frames"] = double(ms.size());
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = ms.empty() ? 0.0 : ms.back();
    state.counters["over_budget"] = double(std::count_if(ms.begin(), ms.end(), [](double v) { return v > kBudgetMs; }));
    state.counters["peak_blocks"] = double(w.peakBlocks);
    state.counters["peak_images"] = double(w.peakImages);
    state.counters["rss_first_mb"] = w.rssFirst;
    state.counters["rss_last_mb"] = w.rssLast;
}

bool g_inTown = false;

// Brings the protagonist to the way's first point (unmeasured), then walks.
void walkRow(benchmark::State& state, const Way& way)
{
    for (auto _ : state) {
        std::string error;
        if (!runLeg({way.front()}, nullptr, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        Walk w = walk(way);
        report(state, w);
    }
}

void BM_DashAcrossTown(benchmark::State& state)
{
    if (!g_inTown) {
        state.SkipWithError("the game did not come to play in the town");
        return;
    }
    walkRow(state, {kTownFrom, kTownTurn, kTownTo});
}
BENCHMARK(BM_DashAcrossTown)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The area change of the game's own: the next area named, the scene leaves
// the town, loads the large area and runs the entry script, which puts the
// protagonist on the restart point.
bool enterLargeArea()
{
    const CGameTask* task = gameTask();
    if (!task || !task->map || !g_mapHolder)
        return false;
    g_mapHolder->setRestartPoint(-1, kLargeFrom.x, kLargeFrom.y);
    task->map->setNextMap(kLargeArea, kEntryScript, -1);
    hold({});
    // Out of play first, then back in it on the new area.
    for (unsigned f = 0; f < 600 && playing(); ++f)
        turn();
    for (unsigned f = 0; f < 6000 && !playing() && !getDisplaySettings().quit.load(); ++f)
        turn();
    const CGameTask* now = gameTask();
    return playing() && now->map && std::strstr(now->map->fileName, kLargeArea);
}

void BM_DashAcrossLargeArea(benchmark::State& state)
{
    if (!g_inTown || !enterLargeArea()) {
        state.SkipWithError("the game did not come to play on the large area");
        return;
    }
    walkRow(state, {kLargeFrom, kLargeTurn, kLargeTo});
}
BENCHMARK(BM_DashAcrossLargeArea)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void comeToPlay() { g_inTown = reachPlay(20000); }

// The run folder with the large area written into its gamedata/.
fs::path makeRunFolder()
{
    const fs::path run = gamebench::makeRunFolder("area_stream_bench");
    const fs::path file = run / "gamedata" / kLargeArea;
    {
        // Only the cells and walls stand in memory; each picture is made as
        // its block is written.
        std::ofstream out(file, std::ios::binary);
        Pictures pictures;
        tools::writeArea(out, largeArea(), std::ref(pictures));
        std::fprintf(stderr, "area_stream_bench: %s: %u x %u blocks, %.1f MB of pictures (%.2f of their size)\n",
            file.c_str(), kWidth, kHeight, double(pictures.bytes()) / 1e6,
            double(pictures.bytes()) / (double(kWidth) * kHeight * (256.0 * 256 * 4 + 18)));
    }
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    gamebench::headlessUnlessAsked();
    const fs::path run = makeRunFolder();
    g_input = std::make_shared<host::test::FakeInput>();
    dinput::setInputBackend(g_input);
    gamebench::g_started = &comeToPlay;
    return gamebench::runInGame(argc, argv, run, [] {
        // No wait for the vertical blank: frames run as fast as they are made.
        g_systemHooks.waitVBlank = nullptr;
    });
}
