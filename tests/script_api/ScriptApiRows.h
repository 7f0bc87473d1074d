#pragma once
// A script API test as a row: what to arrange in C++, the Lua that calls the
// functions and reports through TestReport, the values the first report must
// hold (Lua type, value, count), and what the world must look like after.

#include "ScriptApiHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace scriptapitest {

struct Expected {
    int type;
    double number = 0.0;
    std::string text;
    double tolerance = 0.0;
};

inline Expected num(double v) { return {LUA_TNUMBER, v, {}, 0.0}; }
inline Expected approx(double v, double tolerance = 1e-5) { return {LUA_TNUMBER, v, {}, tolerance}; }
inline Expected str(std::string v) { return {LUA_TSTRING, 0.0, std::move(v), 0.0}; }
inline Expected nil() { return {LUA_TNIL, 0.0, {}, 0.0}; }
inline Expected boolean(bool v) { return {LUA_TBOOLEAN, v ? 1.0 : 0.0, {}, 0.0}; }

struct ScriptRow {
    const char* name;
    std::function<void(ScriptApiHarness&)> arrange = {};
    std::string lua = {};
    std::vector<Expected> expected = {};
    std::function<void(ScriptApiHarness&)> check = {};
    int frames = 1;
};

inline void expectReport(const Report& report, const std::vector<Expected>& expected)
{
    ASSERT_EQ(report.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("value " + std::to_string(i + 1));
        const Expected& e = expected[i];
        const ReportedValue& v = report[i];
        ASSERT_EQ(v.type, e.type);
        if (e.type == LUA_TNUMBER) {
            if (e.tolerance > 0.0) {
                EXPECT_NEAR(v.number, e.number, e.tolerance);
            } else {
                EXPECT_EQ(v.number, e.number);
            }
        } else if (e.type == LUA_TSTRING) {
            EXPECT_EQ(v.text, e.text);
        } else if (e.type == LUA_TBOOLEAN) {
            EXPECT_EQ(v.boolean, e.number != 0.0);
        }
    }
}

// The one number that `call` gives, reported in one frame; -999, with a
// failure, when it reports anything else.
inline double reportedNumber(ScriptApiHarness& world, const std::string& call)
{
    const std::vector<Report>& reports = world.run("TestReport(" + call + ")");
    if (reports.size() != 1 || reports.front().size() != 1 || reports.front().front().type != LUA_TNUMBER) {
        ADD_FAILURE() << call << " reported no single number";
        return -999;
    }
    return reports.front().front().number;
}

// Runs `lua` in `world` over up to `frames` frames (`input` sets each
// frame's input first); it must finish having reported once, `expected`.
inline void expectOneReport(ScriptApiHarness& world, const std::string& lua, const std::vector<Expected>& expected,
                            int frames = 1, const std::function<void(int)>& input = {})
{
    const std::vector<Report>& reports = world.run(lua, frames, input);
    EXPECT_TRUE(world.finished());
    ASSERT_EQ(reports.size(), 1u);
    expectReport(reports[0], expected);
}

// Runs each row in a fresh world; the first report must match the row's values.
inline void runRows(const std::vector<ScriptRow>& rows)
{
    for (const ScriptRow& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptApiHarness world;
        if (row.arrange)
            row.arrange(world);
        const std::vector<Report>& reports = world.run(row.lua, row.frames);
        EXPECT_TRUE(world.finished());
        ASSERT_FALSE(reports.empty());
        expectReport(reports.front(), row.expected);
        if (row.check)
            row.check(world);
    }
}

} // namespace scriptapitest
