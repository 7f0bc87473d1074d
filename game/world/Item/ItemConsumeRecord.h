#pragma once
// A record of the consumable table (16 bytes, in place in the loaded file),
// read field by field as little-endian words.

#include "Core/Types.h"

struct ItemConsumeRecord {
    static constexpr u32 kSize = 16;

    i32 number() const { return word(0); }
    // How far the player throws the item, in map pixels.
    i32 throwDistance() const { return word(4); }
    // Above 0: enemies gather at the thrown item.
    i32 gather() const { return word(8); }
    // Frames (at 30 a second) until a thrown item is deleted.
    i32 deleteFrames() const { return word(12); }

    u8 bytes[kSize];

private:
    i32 word(u32 at) const
    {
        return i32(u32(bytes[at]) | u32(bytes[at + 1]) << 8 | u32(bytes[at + 2]) << 16 | u32(bytes[at + 3]) << 24);
    }
};
