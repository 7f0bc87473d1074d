#pragma once

#include "framework/Data/CDataBaseTable.h"
#include "world/Map/MapTableStrides.h"

// "MapListDataBase.dat", 132-byte records: the map list: id, name, scroll-layer layout.
class CMapListDataBase : public CDataBaseTable {
public:
    CMapListDataBase() : CDataBaseTable(kMapListStride) {}
};
