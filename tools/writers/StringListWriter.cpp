/*
 * Sorts entries by id, then builds the records and the text block in one pass, so that each record
 * can store where its text will start.
 */
#include "writers/StringListWriter.h"

#include "writers/TableWriter.h"

#include <algorithm>
#include <stdexcept>

namespace tools {

std::vector<std::uint8_t> writeStringList(std::vector<StringListEntry> entries)
{
    if (entries.size() > 0xFFFF)
        throw std::invalid_argument("more than 65535 strings");
    std::stable_sort(entries.begin(), entries.end(),
        [](const StringListEntry& a, const StringListEntry& b) { return a.id < b.id; });

    using table::putU32;
    std::vector<std::uint8_t> texts;
    std::vector<TableRecord> records;
    const std::size_t recordBytes = entries.size() * 16;
    for (const StringListEntry& e : entries) {
        TableRecord r;
        r.id = e.id;
        putU32(r.body, 0);
        // Taken before the text is appended. With two entries the records fill 32 bytes, so "ab"
        // starts at 32 and the next text at 35.
        putU32(r.body, std::uint32_t(recordBytes + texts.size()));
        putU32(r.body, e.fontType);
        records.push_back(std::move(r));
        texts.insert(texts.end(), e.text.begin(), e.text.end());
        texts.push_back(0);
    }
    std::vector<std::uint8_t> out = writeTable(16, records);
    out.insert(out.end(), texts.begin(), texts.end());
    return out;
}

} // namespace tools
