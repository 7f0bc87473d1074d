/*
 * Checks which item popups start a sound, by adding them to a script manager and counting the busy
 * players of a test sound manager.
 */
#include "framework/ScriptMgr/CScriptMgr.h"

#include "../Sound/GameSoundTestSupport.h"
#include "TestWorld.h"

#include <gtest/gtest.h>

namespace {

class ItemGainSound : public gsoundtest::GameSoundTest {
protected:
    void SetUp() override
    {
        GameSoundTest::SetUp();
        g_gameSoundMgr = mgr.get();
        preload(68, 4410);
        world.addMainPlayer(0.0f, 0.0f, 0.0f, 0.0f);
    }
    void TearDown() override
    {
        // Cleared before the base fixture tears down the manager it points to.
        g_gameSoundMgr = nullptr;
        GameSoundTest::TearDown();
    }

    worldtest::TestWorld world;
    CScriptMgr scripts;
};

TEST_F(ItemGainSound, OnlyAGainOfItem3002PlaysEffect68)
{
    struct Case {
        i32 item;
        i32 count;
        bool plays;
    };
    for (const Case& c : {Case{3002, 1, true}, {3002, 3, true}, {3002, 0, false}, {3002, -1, false},
             {3001, 1, false}}) {
        SCOPED_TRACE(testing::Message() << c.item << " x " << c.count);
        // Popups left from an earlier case could suppress a loss of the same item.
        scripts.clearItemGains();
        scripts.addItemGain(c.item, c.count);
        const std::vector<gsoundtest::CSndPlayer*> busy = busyPlayers();
        EXPECT_EQ(busy.size(), c.plays ? 1u : 0u);
        for (gsoundtest::CSndPlayer* player : busy)
            player->stop();
    }
}

} // namespace
