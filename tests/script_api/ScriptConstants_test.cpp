/*
 * Checks the constants that the script host registers for Lua: how many there are, their order,
 * the end marker, a choice of values, and the one that depends on the frame rate. The lookups by
 * name read the list through g_scriptHost, so each test builds a ScriptApiHarness before it uses
 * them.
 */
#include "ScriptApiRows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

using namespace scriptapitest;

namespace {

i32 valueOf(const char* name)
{
    // The last entry has a null name, which strcmp must not be given.
    for (const ScriptConstantEntry& e : g_scriptHost->constantList())
        if (e.name && std::strcmp(e.name, name) == 0)
            return e.value;
    ADD_FAILURE() << name << " not registered";
    return -1;
}

size_t positionOf(const char* name)
{
    const std::vector<ScriptConstantEntry>& list = g_scriptHost->constantList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name && std::strcmp(list[i].name, name) == 0)
            return i;
    // An unknown name gives the position one past the end and adds no failure.
    return list.size();
}

} // namespace

TEST(ScriptConstants, OneHundredSeventyDistinctNamesThenTheTerminator)
{
    ScriptApiHarness world;
    const std::vector<ScriptConstantEntry>& list = g_scriptHost->constantList();
    ASSERT_EQ(list.size(), 171u);
    std::set<std::string> names;
    // Stops one short of the end, since the terminator has no name to check.
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        ASSERT_NE(list[i].name, nullptr) << i;
        // Searching backwards from position 0 can only match at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(std::string(list[i].name).rfind("VW_", 0), 0u) << list[i].name;
        names.insert(list[i].name);
    }
    // The set drops duplicates, so a full count of 170 shows that the names are distinct.
    EXPECT_EQ(names.size(), 170u);
    EXPECT_EQ(list.back().name, nullptr);
    EXPECT_EQ(list.back().value, -1);
}

TEST(ScriptConstants, ValuesThatAreEasyToGetWrong)
{
    ScriptApiHarness world;
    struct Case {
        const char* name;
        i32 value;
    };
    for (const Case c : {Case{"VW_TROPHY_LAST_BOSS_HALF_CLEAR", 10}, Case{"VW_TROPHY_STAGE_10_CLEAR", 11},
                         Case{"VW_GAMEFLAG_SYSTEM_ITEM_USE_LOCKED", 9}, Case{"VW_COMMON_ARRAY_INDEX_WAIT_LOOPFLAME", 35},
                         Case{"VW_COMMON_ARRAY_INDEX_WAIT_NOWFLAME", 36}, Case{"VW_ITEM_NO_SOLT", 3003},
                         Case{"VW_SYSTEM_SE_CHANCEL", 13}, Case{"VW_TEXT_DISP_Y", -9999},
                         Case{"VW_INVALID_TEMP_VARIABLE", -99999999}, Case{"VW_INPUT_MESSAGE", 16},
                         Case{"VW_TROPHY_APPEAR_GHOST_CROW", 32}, Case{"VW_FLAG_BOSS3_SWITCH_4", 613},
                         Case{"VW_FPS_RATE", 2}, Case{"VW_SCRIPT_FPS", 30}})
        EXPECT_EQ(valueOf(c.name), c.value) << c.name;
    // Registration order is not value order.
    EXPECT_LT(positionOf("VW_COMMON_ARRAY_INDEX_WAIT_SE"), positionOf("VW_COMMON_ARRAY_INDEX_WAIT_LOOPFLAME"));
    EXPECT_LT(positionOf("VW_COMMON_ARRAY_INDEX_WAIT_NOWFLAME"), positionOf("VW_COMMON_ARRAY_INDEX_INIT_X"));
    EXPECT_EQ(positionOf("VW_TASK_TITLE"), 0u);
    // Position 169 is the last real entry, directly before the terminator at 170.
    EXPECT_EQ(positionOf("VW_INPUT_MESSAGE"), 169u);
}

TEST(ScriptConstants, ScriptValFollowsTheFrameRateAtRegistrationAndScriptsSeeNumbers)
{
    struct Case {
        u32 frameRate;
        double scriptVal;
    };
    for (const Case c : {Case{60, 2}, Case{30, 1}, Case{120, 4}}) {
        SCOPED_TRACE(c.frameRate);
        // The value is fixed when the constants are registered, so each rate needs a new world. At
        // 120 the result is 120 / 30 = 4, while VW_FPS_RATE stays 2 at all three rates.
        ScriptApiHarness world(c.frameRate);
        const std::vector<Report>& reports = world.run("TestReport(VW_SCRIPT_VAL, VW_FPS_RATE, VW_TASK_GAME, VW_TEXT_DISP_Y)");
        ASSERT_EQ(reports.size(), 1u);
        expectReport(reports[0], {num(c.scriptVal), num(2), num(1), num(-9999)});
    }
}
