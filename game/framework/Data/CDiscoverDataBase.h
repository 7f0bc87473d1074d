#pragma once

#include "framework/Data/CDataBaseTable.h"
#include "framework/Data/TableStrides.h"

// Table of 48-byte records: enemy discovery parameters.
class CDiscoverDataBase : public CDataBaseTable {
public:
    CDiscoverDataBase() : CDataBaseTable(kDiscoverTableStride) {}
};
