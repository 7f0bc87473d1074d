#pragma once

#include "framework/Data/CDataBaseTable.h"
#include "framework/Data/TableStrides.h"

// Table of 16-byte records; the string lists load with it.
class CItemConsumeDataBase : public CDataBaseTable {
public:
    CItemConsumeDataBase() : CDataBaseTable(kStringListStride) {}
};
