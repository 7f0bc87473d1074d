#pragma once

#include "framework/Data/CDataBaseTable.h"
#include "framework/Data/TableStrides.h"

// Table of 12-byte records: the hold table; also the flag-list table.
class CHoldDataBase : public CDataBaseTable {
public:
    CHoldDataBase() : CDataBaseTable(kHoldTableStride) {}
};
