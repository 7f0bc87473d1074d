/*
 * Builds item table bytes in memory for tests: itemRow fills one row from a few arguments, and
 * itemTable turns such rows into records, in the order given, and passes them to the table writer.
 */
#pragma once
// Item tables for the world tests, written with the named-field rows.

#include "Core/Types.h"
#include "framework/Data/CPlayerDataBase.h"
#include "writers/CharacterTableRows.h"
#include "writers/TableWriter.h"

#include <vector>

namespace worldtest {

inline tools::ItemRow itemRow(u32 number, i32 attribute, i32 maxCount = 99, bool notCounted = false)
{
    tools::ItemRow r;
    r.number = number;
    r.attribute = attribute;
    r.maxCount = maxCount;
    // The item's own number doubles as its name text, so different items get different texts.
    r.nameText = i32(number);
    r.notCounted = notCounted ? 1 : 0;
    return r;
}

inline std::vector<std::uint8_t> itemTable(const std::vector<tools::ItemRow>& rows)
{
    std::vector<tools::TableRecord> records;
    for (const tools::ItemRow& r : rows)
        records.push_back(r.record());
    return tools::writeTable(32, records);
}

} // namespace worldtest
