#pragma once

#include "framework/Data/CDataBaseTable.h"
#include "framework/Data/TableStrides.h"

// Table of 212-byte records: the character table, one record per character number.
class CCharacterDataBase : public CDataBaseTable {
public:
    CCharacterDataBase() : CDataBaseTable(kCharacterTableStride) {}
};
