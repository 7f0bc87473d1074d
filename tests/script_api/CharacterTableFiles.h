#pragma once
// The character manager's tables written from named rows into the world's
// gamedata/ and loaded by the manager, for the character function rows.

#include "ScriptApiHarness.h"

#include "framework/Data/CCharacterDataBase.h"
#include "framework/Data/CDiscoverDataBase.h"
#include "framework/Data/CHoldDataBase.h"
#include "framework/Data/TableStrides.h"
#include "writers/CharacterTableRows.h"

#include <vector>

namespace scriptapitest {

template <class Row>
std::vector<tools::TableRecord> tableRecords(const std::vector<Row>& rows)
{
    std::vector<tools::TableRecord> out;
    for (const Row& r : rows)
        out.push_back(r.record());
    return out;
}

// Writes and loads the tables that have rows; the others stay unloaded.
// False when one never came to load.
inline bool loadCharacterTables(ScriptApiHarness& world, const std::vector<tools::CharacterRow>& characters,
    const std::vector<tools::DiscoverRow>& discovers = {}, const std::vector<tools::HoldRow>& holds = {})
{
    if (!characters.empty()) {
        world.writeData("CharacterDataBase.dat", tools::writeTable(kCharacterTableStride, tableRecords(characters)));
        g_charMgr->loadCharacterDB();
    }
    if (!discovers.empty()) {
        world.writeData("DiscoverDataBase.dat", tools::writeTable(kDiscoverTableStride, tableRecords(discovers)));
        g_charMgr->loadDiscoverDB();
    }
    if (!holds.empty()) {
        world.writeData("HoldDataBase.dat", tools::writeTable(kHoldTableStride, tableRecords(holds)));
        g_charMgr->loadHoldDB();
    }
    const auto ready = [](const CDataBaseTable* t, bool wanted) { return !wanted || (t && t->loaded); };
    return world.framesUntil([&] {
        return ready(g_charMgr->characterDB, !characters.empty()) && ready(g_charMgr->discoverDB, !discovers.empty()) &&
               ready(g_charMgr->holdDB, !holds.empty());
    });
}

} // namespace scriptapitest
