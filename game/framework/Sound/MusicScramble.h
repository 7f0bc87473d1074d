#pragma once
// The byte transformation music files are stored under: each byte is XORed
// with 0x5C and rotated left by three bits; reading undoes it.

#include "Core/Types.h"

#include <cstddef>

inline u8 scrambleMusicByte(u8 b)
{
    u8 x = static_cast<u8>(b ^ 0x5C);
    return static_cast<u8>((x << 3) | (x >> 5));
}

inline u8 unscrambleMusicByte(u8 b)
{
    u8 x = static_cast<u8>((b >> 3) | (b << 5));
    return static_cast<u8>(x ^ 0x5C);
}

inline void unscrambleMusic(u8* data, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        data[i] = unscrambleMusicByte(data[i]);
}
