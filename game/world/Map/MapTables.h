#pragma once
// The three map tables, loaded once at boot one after the other and held for
// the run: "MapListDataBase.dat", "MapScrollX.dat", "MapScrollY.dat".

#include "Core/Types.h"

class CMapListDataBase;
class CMapScrollXDataBase;
class CMapScrollYDataBase;
struct MapListRecord;
struct MapScrollXRecord;
struct MapScrollYRecord;

extern CMapListDataBase* g_mapListDB;
extern CMapScrollXDataBase* g_mapScrollXDB;
extern CMapScrollYDataBase* g_mapScrollYDB;

// Each drops the previous table's reference and requests a new table.
void loadMapListDataBase();
void loadMapScrollXDataBase();
void loadMapScrollYDataBase();
// True once the table's records are in.
bool mapListDataBaseLoaded();
bool mapScrollXDataBaseLoaded();
bool mapScrollYDataBaseLoaded();
// True when the table can never load (the caller goes on without it).
bool mapListDataBaseFailed();
bool mapScrollXDataBaseFailed();
bool mapScrollYDataBaseFailed();

// The record of `key`, or null (no table, not loaded, no such id).
const MapListRecord* findMapListRecord(i32 key);
const MapScrollXRecord* findMapScrollXRecord(i32 key);
const MapScrollYRecord* findMapScrollYRecord(i32 key);

// The map's name, or null when its offset lies outside the table's data or
// the name has no terminator there.
const char* mapListName(const MapListRecord* record);

// The id of the first map, in file order, named like `fileName` without its
// five-character extension (".vlwk"); 0 when none matches, there is no
// table, or the name is shorter than 5 characters or its stem has 32 or more.
i32 findMapIdByFile(const char* fileName);
