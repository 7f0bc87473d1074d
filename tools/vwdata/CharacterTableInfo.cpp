// vwdata info for the character and item tables: each record by its named fields.
#include "vwdata/TableFields.h"

#include "framework/Data/CDataBaseIndex.h"
#include "writers/CharacterTableRows.h"

#include <cstdio>
#include <cstring>

namespace vwdata {

// Prints every record of a table field by field, using the layout that findTableLayout finds for
// the file name. Returns false, with nothing printed, when there is no such layout.
bool printTableFields(const std::string& fileName, const CDataBaseIndex& index)
{
    const tools::TableLayout* layout = tools::findTableLayout(fileName);
    if (!layout)
        return false;
    for (i32 i = 0; i < i32(index.count); ++i) {
        const u8* record = index.record(i);
        std::printf("  record %d, id %u\n", i, index.ids[i]);
        // Runs on across the fields, so a field's offset depends on the counts of those before it.
        u32 at = 4;
        for (const tools::TableField& field : layout->fields) {
            std::printf("    %-20s", field.name.c_str());
            // Stops at the stride even if the layout lists more: a stride of 12 prints the words
            // at 4 and 8.
            for (u32 k = 0; k < field.count && at + 4 <= layout->stride; ++k, at += 4) {
                const u8* p = record + at;
                // Assembled bytewise as little-endian, whatever the host's order or the record's
                // alignment.
                const u32 word = u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24;
                if (field.real) {
                    f32 value;
                    std::memcpy(&value, &word, 4);
                    std::printf(" %g", double(value));
                } else {
                    std::printf(" %d", i32(word));
                }
            }
            std::printf("\n");
        }
    }
    return true;
}

} // namespace vwdata
