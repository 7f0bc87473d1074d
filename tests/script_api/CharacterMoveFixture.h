#pragma once
// What the movement rows share: characters put where a row wants them, a
// call made with one of them as the current object, and an area with one
// wall between an enemy and the main player, who has walked round its end.

#include "ScriptApiRows.h"

#include "world/support/ResidentArea.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace scriptapitest {

// A character without a script, at (x, y).
inline std::shared_ptr<CCharacter> placeCharacter(ScriptApiWorld& world, CharacterType type, i32 number, f32 x,
                                                  f32 y)
{
    std::shared_ptr<CCharacter> c = world.put(type, number, CHARACTER_STATE_NONE);
    c->x = x;
    c->y = y;
    return c;
}

// Runs `lua` once with `c` as the current object (none for null); the
// reports it made.
inline const std::vector<Report>& runOn(ScriptApiWorld& world, const std::shared_ptr<CCharacter>& c,
                                        const std::string& lua)
{
    g_scriptMgr->resetCurrentObject(c);
    const std::vector<Report>& reports = world.run(lua);
    EXPECT_TRUE(world.finished());
    return reports;
}

// A wall from (100, 0) down to (100, 150) in the first block; enemies wait
// at (50, 50) to its left.
constexpr f32 kWallX = 100.0f;
constexpr f32 kWallEnd = 150.0f;
constexpr f32 kEnemyX = 50.0f, kEnemyY = 50.0f;

inline bool loadWallArea(ScriptApiWorld& world)
{
    return world.loadArea("wall.vlwk", worldtest::oneWallArea(i32(kWallX), 0, i32(kWallX), i32(kWallEnd)));
}

// The main player walks from (150, 300), in clear line from the enemies'
// corner below the wall's end, up to (150, 60) behind the wall; its trail
// then holds both, newest first.
inline std::shared_ptr<CCharacter> playerBehindTheWall(ScriptApiWorld& world)
{
    std::shared_ptr<CCharacter> player = placeCharacter(world, VW_CHARACTER_TYPE_PLAYER, 2000, 150.0f, 300.0f);
    g_charMgr->setMainPlayer(player->id, player);
    world.frame();
    player->setPosition(150.0f, 60.0f, 0.0f);
    world.frame();
    return player;
}

// The two numbers of the step of `length` from one point toward another.
inline std::vector<Expected> stepBetween(double fromX, double fromY, double toX, double toY, double length)
{
    const double dx = toX - fromX, dy = toY - fromY, d = std::hypot(dx, dy);
    return {approx(dx / d * length, 1e-4), approx(dy / d * length, 1e-4)};
}

// The character's route points are these, in order.
inline void expectRoute(const CCharacter& c, const std::vector<RoutePoint>& route)
{
    ASSERT_EQ(c.routePoints.size(), route.size());
    size_t i = 0;
    for (const RoutePoint& p : c.routePoints) {
        EXPECT_EQ(p.x, route[i].x) << i;
        EXPECT_EQ(p.y, route[i].y) << i;
        ++i;
    }
}

} // namespace scriptapitest
