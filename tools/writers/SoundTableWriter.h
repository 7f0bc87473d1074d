#pragma once
// The sound table "SoundDataBase.dat": 28-byte records of an id, a file name
// without extension (at most 19 characters, zero-padded to 20) and a type
// (0 effect volume, 1 music volume, other values no user volume).

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

struct SoundTableRecord {
    std::uint32_t id = 0;
    std::string name;
    std::int32_t type = 0;
};

// Records in the order given; throws when a name is longer than 19 characters.
std::vector<std::uint8_t> writeSoundTable(const std::vector<SoundTableRecord>& records);

} // namespace tools
