/*
 * Holds the three tables in globals and serves them through shared templates, so the tables differ
 * in type and file name alone. A load function must run first; until its table is loaded, lookups
 * return null or 0. Names are text inside the map list's data, which findMapIdByFile compares in
 * file order with the stem of a file name.
 */
#include "world/Map/MapTables.h"

#include "framework/Resource/RequestShared.h"
#include "world/Map/CMapListDataBase.h"
#include "world/Map/CMapScrollXDataBase.h"
#include "world/Map/CMapScrollYDataBase.h"
#include "world/Map/MapListRecord.h"
#include "world/Map/MapScrollRecord.h"

#include <cstring>

CMapListDataBase* g_mapListDB = nullptr;
CMapScrollXDataBase* g_mapScrollXDB = nullptr;
CMapScrollYDataBase* g_mapScrollYDB = nullptr;

namespace {

constexpr u32 kStemSize = 32;
constexpr u32 kExtensionLength = 5;
constexpr u32 kTableHeaderSize = 4;

// The global lets go of the old table before the new request, so a lookup made before the new
// table is loaded finds nothing rather than old records.
template <class T>
void reload(T*& global, const char* fileName)
{
    if (global) {
        global->refs -= 1;
        global = nullptr;
    }
    global = requestShared(fileName, new T);
}

bool isLoaded(const CDataBaseTable* t) { return t && t->loaded; }
// A missing table counts as failed, so a caller waiting for loaded or failed does not wait on a
// null global.
bool hasFailed(const CDataBaseTable* t) { return !t || t->failed(); }

template <class Record>
const Record* findIn(const CDataBaseTable* t, i32 key)
{
    if (!t || !t->loaded)
        return nullptr;
    return reinterpret_cast<const Record*>(t->findRecord(u32(key)));
}

} // namespace

void loadMapListDataBase() { reload(g_mapListDB, "MapListDataBase.dat"); }
void loadMapScrollXDataBase() { reload(g_mapScrollXDB, "MapScrollX.dat"); }
void loadMapScrollYDataBase() { reload(g_mapScrollYDB, "MapScrollY.dat"); }

bool mapListDataBaseLoaded() { return isLoaded(g_mapListDB); }
bool mapScrollXDataBaseLoaded() { return isLoaded(g_mapScrollXDB); }
bool mapScrollYDataBaseLoaded() { return isLoaded(g_mapScrollYDB); }
bool mapListDataBaseFailed() { return hasFailed(g_mapListDB); }
bool mapScrollXDataBaseFailed() { return hasFailed(g_mapScrollXDB); }
bool mapScrollYDataBaseFailed() { return hasFailed(g_mapScrollYDB); }

const MapListRecord* findMapListRecord(i32 key) { return findIn<MapListRecord>(g_mapListDB, key); }
const MapScrollXRecord* findMapScrollXRecord(i32 key) { return findIn<MapScrollXRecord>(g_mapScrollXDB, key); }
const MapScrollYRecord* findMapScrollYRecord(i32 key) { return findIn<MapScrollYRecord>(g_mapScrollYDB, key); }

const char* mapListName(const MapListRecord* record)
{
    if (!record || !g_mapListDB || !g_mapListDB->loaded || !g_mapListDB->data)
        return nullptr;
    // Name offsets count from behind the 4-byte header: offset 10 is byte 14 of the data.
    const u64 at = kTableHeaderSize + u64(record->nameOffset());
    if (at >= g_mapListDB->size)
        return nullptr;
    const char* name = reinterpret_cast<const char*>(g_mapListDB->data) + at;
    // The name must end inside the table's bytes.
    if (!std::memchr(name, '\0', g_mapListDB->size - at))
        return nullptr;
    return name;
}

i32 findMapIdByFile(const char* fileName)
{
    if (!fileName || !g_mapListDB || !g_mapListDB->loaded)
        return 0;
    const size_t length = std::strlen(fileName);
    // The length is tested first because the unsigned subtraction would wrap for a short name. A
    // 36-character name leaves a stem of 31, which fits with its terminator; 37 leaves 32 and is
    // refused.
    if (length < kExtensionLength || length - kExtensionLength >= kStemSize)
        return 0;
    // The zero fill ends the copied stem, since memcpy adds no terminator.
    char stem[kStemSize] = {};
    std::memcpy(stem, fileName, length - kExtensionLength);
    const CDataBaseIndex* index = g_mapListDB->index;
    for (i32 i = 0; i < i32(index->count); ++i) {
        const auto* record = reinterpret_cast<const MapListRecord*>(index->record(i));
        const char* name = mapListName(record);
        if (name && std::strcmp(name, stem) == 0)
            return record->id();
    }
    return 0;
}
