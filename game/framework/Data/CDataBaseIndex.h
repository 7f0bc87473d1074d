#pragma once
// The id index of a fixed-record table ("...DataBase.dat"): the records' ids
// copied into a compact array once the file has loaded, searched by
// bisection, so a lookup touches 4 bytes per step and never the records.
//
// File: +0 u16 record count (the high half of the first word is not read),
// then count records of the table's stride, each beginning with its u32 id;
// ids ascend as unsigned numbers.

#include "Core/Types.h"

class CDataBaseIndex {
public:
    CDataBaseIndex() = default;
    virtual ~CDataBaseIndex();
    CDataBaseIndex(const CDataBaseIndex&) = delete;
    CDataBaseIndex& operator=(const CDataBaseIndex&) = delete;

    // Indexes the records of a loaded file of `size` bytes in place (the
    // index does not own them). False, with every search failing, when the
    // file is shorter than its count says or the ids go down; equal ids are
    // kept (a search answers whichever the bisection meets first). A count
    // of 0 keeps an earlier id array but makes every search fail.
    bool build(const u8* data, u64 size, u32 stride);

    // The record index of `id`, or -1.
    i32 find(u32 id) const;

    // The record at `index`, or null when out of range or not built.
    const u8* record(i32 index) const;
    // The record of `id`, or null.
    const u8* findRecord(u32 id) const { return record(find(id)); }

    u16 count = 0;
    const u8* records = nullptr;
    u32* ids = nullptr;
    u32 stride = 0;

private:
    void freeIds();
};
