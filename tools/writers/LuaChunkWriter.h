#pragma once
// Lua 5.2 chunks for tests and sample data: compiled by the system's luac5.2,
// and rewritten into the layout a 32-bit program writes (4-byte size_t), the
// layout of the shipped bundle's chunks.

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// Compiles Lua source to a native precompiled chunk (stripped of debug
// information unless `strip` is false). Throws std::runtime_error with the
// compiler's message when the source does not compile.
std::vector<std::uint8_t> compileLuaChunk(const std::string& source, bool strip = true);

// The same chunk as a 32-bit program would have written it: the header's
// size_t width becomes 4 and every string length shrinks to 4 bytes. Throws
// std::runtime_error when the input is not a well-formed native chunk.
std::vector<std::uint8_t> luaChunkTo32Bit(const std::vector<std::uint8_t>& native);

} // namespace tools
