#pragma once
// Helpers shared by the script host tests: a host with a bundle built from
// Lua sources by the writers, and reading a context's globals.

#include "Core/Timer/VirtualVBlank.h"
#include "framework/Script/CScriptHost.h"
#include "writers/ScriptBundleWriter.h"

#include <gtest/gtest.h>
#include <lua.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace scripttest {

inline std::unique_ptr<CScriptHost> makeHost(const std::vector<tools::ScriptSource>& sources,
                                             tools::ChunkLayout layout = tools::ChunkLayout::Bit32)
{
    g_frameRate = 60;
    auto host = std::make_unique<CScriptHost>();
    const std::vector<std::uint8_t> bundle = tools::buildScriptBundle(sources, layout);
    EXPECT_TRUE(host->installBundle(bundle.data(), u32(bundle.size())));
    return host;
}

// A global of the context's state as a number; empty when it is not one.
inline std::optional<double> globalNumber(const ScriptContext& context, const char* name)
{
    lua_State* L = context.luaState();
    lua_getglobal(L, name);
    int isNumber = 0;
    const double v = lua_tonumberx(L, -1, &isNumber);
    lua_pop(L, 1);
    return isNumber ? std::optional<double>(v) : std::nullopt;
}

} // namespace scripttest
