#pragma once
// The menus' world with the game data, the character manager and the item
// manager, for the screens that read flags, items and the protagonist; and
// one frame of a screen with an action pressed.

#include "MenuTestWorld.h"
#include "../../world/support/ItemTables.h"

#include "flow/Menu/CMenuScreen.h"
#include "framework/Data/Language.h"
#include "framework/GameData/CGameData.h"
#include "framework/GameData/SaveBlocks.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Item/CItemMgr.h"

namespace menutest {

class MenuGameWorld : public MenuWorld {
protected:
    void SetUp() override
    {
        MenuWorld::SetUp();
        g_language = 1;
        g_gameData = new CGameData();
        g_charMgr = new CCharacterMgr();
        g_itemMgr = new CItemMgr();
    }
    void TearDown() override
    {
        endScreen();
        delete g_itemMgr;
        g_itemMgr = nullptr;
        delete g_charMgr;
        g_charMgr = nullptr;
        delete g_gameData;
        g_gameData = nullptr;
        g_language = 0;
        MenuWorld::TearDown();
    }
    void loadItems(const std::vector<tools::ItemRow>& rows)
    {
        writeData("ItemDataBase.dat", worldtest::itemTable(rows));
        g_itemMgr->loadItemDataBase();
        ASSERT_TRUE(stepUntil([] { return g_itemMgr->itemTable->loaded || g_itemMgr->itemTable->failed(); }));
        ASSERT_TRUE(g_itemMgr->itemTable->loaded);
        g_itemMgr->initItems();
    }
    // One update of the screen under test, the action pressed; the result
    // starts at 0 as the manager leaves it.
    void frame(i32 action = -1)
    {
        if (action >= 0)
            press(action);
        g_menuMgr->result = 0;
        if (screen)
            screen->update();
        clearFrameInput();
    }
    void endScreen()
    {
        if (screen)
            screen->term();
        delete screen;
        screen = nullptr;
    }

    CMenuScreen* screen = nullptr;
};

} // namespace menutest
