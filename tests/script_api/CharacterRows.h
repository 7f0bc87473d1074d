#pragma once
// What the character function rows share: characters standing where a row
// wants them, and one report of Lua run with a chosen current object.

#include "ScriptApiRows.h"

#include <memory>
#include <string>

namespace scriptapitest {

// A new character of the kind and number at (x, y), without a script.
inline std::shared_ptr<CCharacter> putAt(ScriptApiHarness& world, CharacterType type, i32 number, f32 x, f32 y)
{
    auto c = world.put(type, number, CHARACTER_STATE_NONE);
    c->x = x;
    c->y = y;
    return c;
}

// `lua` on a context of its own with `current` as the only current object
// (an empty entry when null); the one report it must make.
inline Report reportWith(ScriptApiHarness& world, const std::shared_ptr<CCharacter>& current, const std::string& lua)
{
    g_scriptMgr->resetCurrentObject(current);
    const std::vector<Report>& reports = world.run(lua);
    EXPECT_TRUE(world.finished());
    EXPECT_EQ(reports.size(), 1u);
    return reports.empty() ? Report{} : reports[0];
}

} // namespace scriptapitest
