// The game binary: registers the upward hooks, then runs the process entry.

#include "Core/App/WinMain.h"
#include "flow/Menu/CMenuMgr.h"
#include "framework/App/GameMain.h"
#include "framework/App/SystemHooks.h"
#include "framework/Boot/CStandInBootScene.h"
#include "script_api/ScriptApiModules.h"
#include "script_api/ScriptConstants.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Event/CEventMgr.h"
#include "world/Item/CItemMgr.h"
#include "world/Map/CMapHolder.h"

namespace {

// STAND-IN: the boot scene of the game flow takes this place once it exists.
CAppTask* makeFirstScene() { return new CStandInBootScene(); }

void deleteCharacterMgr()
{
    delete g_charMgr;
    g_charMgr = nullptr;
}

void deleteItemMgr()
{
    delete g_itemMgr;
    g_itemMgr = nullptr;
}

void deleteEventMap()
{
    delete g_eventMgr;
    g_eventMgr = nullptr;
}

void deleteMapHolder()
{
    delete g_mapHolder;
    g_mapHolder = nullptr;
}

} // namespace

int main()
{
    setGameMain(&GameMain);
    g_systemHooks.createFirstScene = &makeFirstScene;
    g_systemHooks.deleteCharacterMgr = &deleteCharacterMgr;
    g_systemHooks.deleteMapHolder = &deleteMapHolder;
    g_systemHooks.deleteItemMgr = &deleteItemMgr;
    g_systemHooks.deleteEventMap = &deleteEventMap;
    g_systemHooks.deleteMenuMgr = &deleteMenuMgr;
    g_scriptApiHooks = {&makeScriptApiModule, &registerScriptConstants};
    // The process has no module handle of its own; any non-null value names it.
    auto* instance = reinterpret_cast<win32::HINSTANCE>(static_cast<std::uintptr_t>(0x400000));
    return WinMain(instance, nullptr, nullptr, 0);
}
