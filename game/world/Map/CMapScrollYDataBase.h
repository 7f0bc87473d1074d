#pragma once

#include "framework/Data/CDataBaseTable.h"
#include "world/Map/MapTableStrides.h"

// "MapScrollY.dat", 112-byte records: vertical follow factor, drift and shift of nine scroll layers.
class CMapScrollYDataBase : public CDataBaseTable {
public:
    CMapScrollYDataBase() : CDataBaseTable(kMapScrollYStride) {}
};
