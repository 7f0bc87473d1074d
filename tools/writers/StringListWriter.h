#pragma once
// Writes string lists ("StringListDataBase.dat", "StringListDataBase_en.dat"):
// a table of 16-byte records (id, unused word, text offset counted from the
// first record, font type) followed by the zero-terminated texts.

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

struct StringListEntry {
    std::uint32_t id = 0;
    std::string text; // bytes as the text windows draw them
    std::uint32_t fontType = 0;
};

// Entries are sorted by id (stably); throws on more than 65535 entries.
std::vector<std::uint8_t> writeStringList(std::vector<StringListEntry> entries);

} // namespace tools
