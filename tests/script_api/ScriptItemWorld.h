#pragma once
// The item rows' world: the script harness with a character manager holding
// a main player, and an item manager over an item table held in place, as
// the resource manager leaves it loaded. Counts start at 0.

#include "ScriptApiRows.h"

#include "world/support/ItemTables.h"

#include "framework/Data/CPlayerDataBase.h"
#include "world/Character/CCharacter.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Item/CItemMgr.h"

#include <memory>
#include <vector>

namespace scriptapitest {

struct ScriptItemWorld {
    // Rows in ascending number order, as tables keep them.
    explicit ScriptItemWorld(const std::vector<tools::ItemRow>& rows)
        : world(std::make_unique<ScriptApiHarness>()),
          characters(std::make_unique<CCharacterMgr>()),
          items(std::make_unique<CItemMgr>()),
          tableBytes(worldtest::itemTable(rows)),
          table(std::make_unique<CPlayerDataBase>())
    {
        g_charMgr = characters.get();
        g_itemMgr = items.get();
        table->onLoaded(tableBytes.data(), u32(tableBytes.size()), "ItemDataBase.dat", nullptr);
        table->loaded = 1;
        items->itemTable = table.get();
        items->initItems();
        player = std::make_shared<CCharacter>(VW_CHARACTER_TYPE_PLAYER, 0);
        characters->characters[VW_CHARACTER_TYPE_PLAYER][0] = player;
        characters->mainPlayer = player;
    }
    ~ScriptItemWorld()
    {
        items->itemTable = nullptr;
        g_itemMgr = nullptr;
        items.reset();
        table.reset();
        g_charMgr = nullptr;
        characters.reset();
        world.reset();
    }
    ScriptItemWorld(const ScriptItemWorld&) = delete;
    ScriptItemWorld& operator=(const ScriptItemWorld&) = delete;

    // The one number a call gives.
    double number(const std::string& call) { return reportedNumber(*world, call); }

    std::unique_ptr<ScriptApiHarness> world;
    std::unique_ptr<CCharacterMgr> characters;
    std::unique_ptr<CItemMgr> items;
    std::vector<std::uint8_t> tableBytes;
    std::unique_ptr<CPlayerDataBase> table;
    std::shared_ptr<CCharacter> player;
};

} // namespace scriptapitest
