/*
 * Connects the lower libraries to the game by storing function pointers in their hooks, so they
 * can start scenes, delete singletons and reach the script API without naming the game's classes.
 * Registration creates and deletes nothing itself; the work happens when a library calls a hook.
 * Most deletion hooks are instances of one template, which takes the address of the global pointer
 * and so acts on whatever it holds at the time of the call.
 */
#include "app/GameHooks.h"

#include "Core/App/WinMain.h"
#include "flow/Boot/CBootTask.h"
#include "flow/Game/CGameTask.h"
#include "flow/Menu/CMenuMgr.h"
#include "flow/Title/CTitleTask.h"
#include "framework/App/GameMain.h"
#include "framework/App/SystemHooks.h"
#include "framework/GraResTable/CGraResTable.h"
#include "framework/Screen/CScreenView.h"
#include "framework/Script/CScriptHost.h"
#include "framework/ScriptMgr/CScriptMgr.h"
#include "framework/Sound/CGameSoundMgr.h"
#include "script_api/ScriptApiModules.h"
#include "script_api/ScriptConstants.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Event/CEventMgr.h"
#include "world/Item/CItemMgr.h"
#include "world/Map/CMapHolder.h"

#include <cstdint>

namespace {

CAppTask* makeFirstScene() { return new CBootTask(); }
CAppTask* makeGameScene() { return new CGameTask(); }

// The shut-down deletes each singleton the boot made through its hook.
template <class T, T** Global>
void deleteGlobal()
{
    // Deleting null does nothing, so a singleton that was not made, or was already deleted here,
    // needs no check.
    delete *Global;
    *Global = nullptr;
}

} // namespace

void registerGameHooks()
{
    setGameMain(&GameMain);
    SystemHooks& h = g_systemHooks;
    h.createFirstScene = &makeFirstScene;
    CTitleTask::s_makeGameScene = &makeGameScene;
    h.deleteMapHolder = &deleteGlobal<CMapHolder, &g_mapHolder>;
    h.deleteScriptMgr = &deleteGlobal<CScriptMgr, &g_scriptMgr>;
    // The menu manager has its own delete function, so the template is not used.
    h.deleteMenuMgr = &deleteMenuMgr;
    h.deleteCharacterMgr = &deleteGlobal<CCharacterMgr, &g_charMgr>;
    h.deleteGameSoundMgr = &deleteGlobal<CGameSoundMgr, &g_gameSoundMgr>;
    h.deleteGraResTable = &deleteGlobal<CGraResTable, &g_graResTable>;
    h.deleteScriptHost = &deleteGlobal<CScriptHost, &g_scriptHost>;
    h.deleteScreenView = &deleteGlobal<CScreenView, &g_screenView>;
    h.deleteItemMgr = &deleteGlobal<CItemMgr, &g_itemMgr>;
    // The hook is named for a map, but the global it clears is the event manager.
    h.deleteEventMap = &deleteGlobal<CEventMgr, &g_eventMgr>;
    g_scriptApiHooks = {&makeScriptApiModule, &registerScriptConstants};
}

win32::HINSTANCE gameInstance() { return reinterpret_cast<win32::HINSTANCE>(static_cast<std::uintptr_t>(0x400000)); }
