#pragma once
// Where the framework finds the world. The world fills these in as it makes
// its managers and clears them as it deletes them; until then the framework
// acts as if the world were empty (no main player, no map, no events, no item
// table).

class CCharacterMgrServices;
class CEventMgrServices;
class CItemMgrServices;
class CMapHolderServices;

struct WorldServices {
    CCharacterMgrServices* characterMgr = nullptr;
    CEventMgrServices* eventMgr = nullptr;
    CItemMgrServices* itemMgr = nullptr;
    CMapHolderServices* mapHolder = nullptr;
};

extern WorldServices g_worldServices;
