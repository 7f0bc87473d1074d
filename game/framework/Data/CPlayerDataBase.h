#pragma once

#include "framework/Data/CDataBaseTable.h"
#include "framework/Data/TableStrides.h"

// Table of 32-byte records: the player table; also the item table.
class CPlayerDataBase : public CDataBaseTable {
public:
    CPlayerDataBase() : CDataBaseTable(kPlayerTableStride) {}
};
