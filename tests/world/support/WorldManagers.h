#pragma once
// The world's managers as the boot scene makes them and the shut-down deletes
// them, for the world tests, the world fuzz target and the world bench.

#include "framework/ScriptMgr/CScriptMgr.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Event/CEventMgr.h"
#include "world/Item/CItemMgr.h"
#include "world/Map/CMapHolder.h"
#include "world/Map/CMapMgr.h"

namespace worldtest {

inline void makeWorldManagers()
{
    g_charMgr = new CCharacterMgr();
    g_itemMgr = new CItemMgr();
    g_eventMgr = new CEventMgr();
    g_mapHolder = new CMapHolder();
    g_mapMgr = new CMapMgr();
    g_mapMgr->initParams();
    g_scriptMgr = new CScriptMgr();
}

// The item, event and map managers outlive the rest, as in the game;
// deleteLateManagers takes them.
inline void deleteWorldManagers()
{
    delete g_mapHolder;
    g_mapHolder = nullptr;
    delete g_scriptMgr;
    g_scriptMgr = nullptr;
    delete g_charMgr;
    g_charMgr = nullptr;
}

inline void deleteLateManagers()
{
    delete g_itemMgr;
    g_itemMgr = nullptr;
    delete g_eventMgr;
    g_eventMgr = nullptr;
    delete g_mapMgr;
    g_mapMgr = nullptr;
}

} // namespace worldtest
