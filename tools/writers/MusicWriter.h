#pragma once
// Music files as the game stores them: an Ogg Vorbis file with every byte
// scrambled (the game's reader undoes it).

#include <cstdint>
#include <vector>

namespace tools {

std::vector<std::uint8_t> scrambleMusic(const std::vector<std::uint8_t>& ogg);

} // namespace tools
