// A player walked by its script past two enemies over 600 play frames: the
// heartbeat rises and falls, an enemy finds, chases and loses the player who
// hides, then forgets; the same run twice gives the same states every frame.
#include "../support/WorldTest.h"

#include "Core/Random/CRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace worldtest;

namespace {

// TestStep(dx, dy) moves the current object; TestRefuge(n) sets its refuge level.
int testStep(lua_State* L)
{
    if (auto c = currentObject()) {
        c->x += f32(luaL_checknumber(L, 1));
        c->y += f32(luaL_checknumber(L, 2));
    }
    return 0;
}

int testRefuge(lua_State* L)
{
    if (auto c = currentObject())
        c->refugeLevel = intArg(L, 1);
    return 0;
}

struct FrameState {
    i32 level, direction;
    i32 state0, lost0, state1;
    f32 px;
    bool operator==(const FrameState&) const = default;
};

class SensesScenario : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        g_scriptHost->addFunction(g_scriptHost->functionList(), {"TestStep", &testStep});
        g_scriptHost->addFunction(g_scriptHost->functionList(), {"TestRefuge", &testRefuge});
        installScripts({{"player", R"(
function player_100_initialize() TestSetState(2) end
function player_100_update()
    while true do
        local n = TestCount()
        TestStep(4, 0)
        if n == 300 then TestRefuge(2) end
        Yield()
    end
end
)"}});
    }

    std::vector<FrameState> run()
    {
        g_charMgr->removeAll();
        g_charMgr->heartBeatLevelFrames = 0;
        g_random.seed(5);
        auto player = putMainPlayer(100);
        player->x = -1400.0f;
        auto watcher = put(VW_CHARACTER_TYPE_ENEMY, 1);
        watcher->x = -300.0f;
        watcher->y = 50.0f;
        watcher->direction = 6;
        watcher->discoverViewRange = 250.0f;
        watcher->discoverViewCone = 0.5f;
        watcher->lostFrameLimit = 60;
        auto other = put(VW_CHARACTER_TYPE_ENEMY, 2);
        other->x = 300.0f;
        other->y = -60.0f;
        other->direction = 4;
        other->discoverNearRange = 40.0f;
        for (auto& e : {watcher, other}) {
            e->heartBeatFlag = 1;
            e->hitRadius = 20.0f;
        }
        auto doll = put(VW_CHARACTER_TYPE_ITEM, CCharacterMgr::kItemDoll); // never active: never seen
        doll->x = -250.0f;
        g_charMgr->runInitScripts();
        std::vector<FrameState> frames;
        for (i32 frame = 0; frame < 600; ++frame) {
            playFrame();
            frames.push_back({g_charMgr->heartBeatLevel, g_charMgr->heartBeatDirection, watcher->discoveryState,
                watcher->lostFrameCount, other->discoveryState, player->x});
        }
        return frames;
    }
};

TEST_F(SensesScenario, APlayerWalksPastTwoEnemies)
{
    const std::vector<FrameState> frames = run();
    auto firstWith = [&](auto&& pred) {
        return i32(std::find_if(frames.begin(), frames.end(), pred) - frames.begin());
    };
    const i32 found = firstWith([](const FrameState& f) { return f.state0 == kDiscoveryFound; });
    const i32 lost = firstWith([](const FrameState& f) { return f.state0 == kDiscoveryLost; });
    const i32 forgotten = lost + 60;
    ASSERT_LT(found, 300);
    // The player hides on its 300th update and is lost in the same frame.
    EXPECT_EQ(lost, 299);
    EXPECT_EQ(frames[size_t(forgotten - 1)].state0, kDiscoveryLost);
    EXPECT_EQ(frames[size_t(forgotten)].state0, kDiscoveryNone);
    for (i32 f = lost + 1; f < 600; ++f)
        ASSERT_NE(frames[size_t(f)].state0, kDiscoveryFound) << f;
    // The hidden player is never found by the second enemy's near range.
    for (const FrameState& f : frames)
        ASSERT_EQ(f.state1, kDiscoveryNone);

    // The level rises to 3 passing each enemy and falls to 0 far from both.
    EXPECT_EQ(frames[40].level, 0);
    const i32 peak = firstWith([](const FrameState& f) { return f.level == 3; });
    EXPECT_LT(frames[size_t(peak)].px, -300.0f + 170.0f);
    EXPECT_GT(frames[size_t(peak)].px, -300.0f - 170.0f);
    EXPECT_EQ(frames[350].level, 2);
    EXPECT_EQ(frames[450].level, 3);
    EXPECT_EQ(frames[599].level, 1);

    EXPECT_EQ(run(), frames);
}

} // namespace
