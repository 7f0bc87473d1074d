/*
 * Scrambles each byte on its own, whatever its position, so output and input have the same length.
 */
#include "writers/MusicWriter.h"

#include "framework/Sound/MusicScramble.h"

namespace tools {

std::vector<std::uint8_t> scrambleMusic(const std::vector<std::uint8_t>& ogg)
{
    std::vector<std::uint8_t> out(ogg.size());
    for (size_t i = 0; i < ogg.size(); ++i)
        out[i] = scrambleMusicByte(ogg[i]);
    return out;
}

} // namespace tools
