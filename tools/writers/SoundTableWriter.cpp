/*
 * Converts sound records into fixed rows for writeTable, which adds the ids and the table header.
 */
#include "writers/SoundTableWriter.h"

#include "writers/TableWriter.h"

#include <stdexcept>

namespace tools {

std::vector<std::uint8_t> writeSoundTable(const std::vector<SoundTableRecord>& records)
{
    std::vector<TableRecord> rows;
    for (const SoundTableRecord& r : records) {
        if (r.name.size() > 19)
            throw std::invalid_argument("sound name longer than 19 characters: " + r.name);
        TableRecord row;
        row.id = r.id;
        row.body.assign(r.name.begin(), r.name.end());
        // Padding the name to 20 puts the type at a fixed place; 4 + 20 + 4 makes the 28-byte
        // stride.
        row.body.resize(20, 0);
        table::putU32(row.body, static_cast<std::uint32_t>(r.type));
        rows.push_back(std::move(row));
    }
    return writeTable(28, rows);
}

} // namespace tools
