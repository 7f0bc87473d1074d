// The enemy sight pass over 16 enemies, 4 players, 8 dolls and 64 gimmicks,
// against the same distance, cone and gimmick arithmetic over plain arrays:
// what the registry's maps, the shared pointers and the state rules add.
#include "../tests/world/support/WorldManagers.h"
#include "world/CharacterMgr/CCharacterMgr.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// Times one sight pass of 16 enemies over 12 candidates and 64 gimmicks, once as plain arithmetic
// and once through the character manager. Both take their positions from placeOf() with the same
// salts, 1 for enemies, 2 for candidates and 3 for gimmicks, so they work on the same layout.
// Range 400, cone 0.3 and the radius must stay equal on both sides for the times to be comparable.
constexpr int kEnemies = 16;
constexpr int kPlayers = 4;
constexpr int kDolls = 8;
constexpr int kGimmicks = 64;

struct Point {
    f32 x, y, radius;
};

// Positions spread over a 1000-pixel square by a fixed pattern.
Point placeOf(int i, int salt)
{
    // Enemy 0 (salt 1) lands on (131, 251) and candidate 0 (salt 2) on (262, 502).
    return {f32((i * 379 + salt * 131) % 1000), f32((i * 617 + salt * 251) % 1000), 12.0f};
}

// Tests run from cheap to costly: range, cone, then every gimmick that might block the view.
bool plainSees(const Point& e, const Point& c, const std::vector<Point>& gimmicks)
{
    const f32 dx = c.x - e.x;
    const f32 dy = c.y - e.y;
    const f32 r = std::sqrt(dx * dx + dy * dy);
    // A candidate on the very same spot counts as seen, and leaving here also avoids dividing by
    // zero below.
    if (!(r < 400.0f) || r == 0.0f)
        return r == 0.0f;
    const f32 ux = dx / r;
    const f32 uy = dy / r;
    // The enemy faces +x, so ux is the cosine of the angle to the candidate. The pair above has
    // 131 / 283 = 0.46 and passes.
    if (!(ux > 0.3f))
        return false;
    for (const Point& g : gimmicks) {
        const f32 ex = g.x - e.x;
        const f32 ey = g.y - e.y;
        const f32 s = std::sqrt(ex * ex + ey * ey);
        if (!(s < r) || s == 0.0f)
            continue;
        // s * k is how far along the sight line the gimmick lies. From (0, 0) towards (100, 0), a
        // gimmick at (50, 5) gives the point (50, 0), and 25 < 144 blocks the view.
        const f32 k = (ex / s) * ux + (ey / s) * uy;
        const f32 px = e.x + s * k * ux - g.x;
        const f32 py = e.y + s * k * uy - g.y;
        if (px * px + py * py < g.radius * g.radius)
            return false;
    }
    return true;
}

void BM_PlainSightArithmetic(benchmark::State& state)
{
    std::vector<Point> enemies, candidates, gimmicks;
    for (int i = 0; i < kEnemies; ++i)
        enemies.push_back(placeOf(i, 1));
    for (int i = 0; i < kDolls + kPlayers; ++i)
        candidates.push_back(placeOf(i, 2));
    for (int i = 0; i < kGimmicks; ++i)
        gimmicks.push_back(placeOf(i, 3));
    for (auto _ : state) {
        int seen = 0;
        for (const Point& e : enemies)
            for (const Point& c : candidates)
                if (plainSees(e, c, gimmicks)) {
                    ++seen;
                    // One seen candidate is enough, so seen counts enemies, 16 at most.
                    break;
                }
        benchmark::DoNotOptimize(seen);
    }
}
BENCHMARK(BM_PlainSightArithmetic);

void BM_EnemySightPass(benchmark::State& state)
{
    worldtest::makeWorldManagers();
    auto make = [](CharacterType type, int i, int salt) {
        auto c = g_charMgr->get(type, g_charMgr->create(type));
        const Point p = placeOf(i, salt);
        c->x = p.x;
        c->y = p.y;
        c->hitRadius = p.radius;
        c->state = VW_CHARACTER_STATE_ACTIVE;
        return c;
    };
    for (int i = 0; i < kEnemies; ++i) {
        auto e = make(VW_CHARACTER_TYPE_ENEMY, i, 1);
        e->direction = 6;
        e->discoverViewRange = 400.0f;
        e->discoverViewCone = 0.3f;
        e->lostFrameLimit = 1000000;
    }
    for (int i = 0; i < kDolls; ++i)
        make(VW_CHARACTER_TYPE_ITEM, i, 2)->resourceId = CCharacterMgr::kItemDoll;
    for (int i = 0; i < kPlayers; ++i)
        make(VW_CHARACTER_TYPE_PLAYER, kDolls + i, 2);
    for (int i = 0; i < kGimmicks; ++i)
        make(VW_CHARACTER_TYPE_GIMMICK, i, 3);
    for (auto _ : state) {
        // Every pass discovers anew, as the plain loop does.
        for (auto& [id, e] : g_charMgr->characters[VW_CHARACTER_TYPE_ENEMY])
            e->discoveryState = kDiscoveryNone;
        // The reset above is inside the timed loop, so its cost counts as well.
        g_charMgr->updateEnemySight();
    }
    // The library may call this function several times, and each call builds its managers anew.
    worldtest::deleteWorldManagers();
    worldtest::deleteLateManagers();
}
BENCHMARK(BM_EnemySightPass);

} // namespace

BENCHMARK_MAIN();
