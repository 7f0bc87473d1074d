#pragma once

#include "framework/Data/CDataBaseTable.h"
#include "world/Map/MapTableStrides.h"

// "MapScrollX.dat", 76-byte records: horizontal follow factor and drift of nine scroll layers.
class CMapScrollXDataBase : public CDataBaseTable {
public:
    CMapScrollXDataBase() : CDataBaseTable(kMapScrollXStride) {}
};
