#pragma once
// Lets the three map tables go at the end of a test: each global drops its
// reference, for the resource manager to purge, and is cleared.

#include "world/Map/CMapListDataBase.h"
#include "world/Map/CMapScrollXDataBase.h"
#include "world/Map/CMapScrollYDataBase.h"
#include "world/Map/MapTables.h"

namespace maptest {

inline void releaseMapTables()
{
    for (auto* table : {static_cast<CDataBaseTable*>(g_mapListDB), static_cast<CDataBaseTable*>(g_mapScrollXDB),
             static_cast<CDataBaseTable*>(g_mapScrollYDB)})
        if (table)
            table->refs -= 1;
    g_mapListDB = nullptr;
    g_mapScrollXDB = nullptr;
    g_mapScrollYDB = nullptr;
}

} // namespace maptest
