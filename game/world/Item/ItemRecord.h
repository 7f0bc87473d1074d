#pragma once
// A record of the item table (32 bytes, in place in the loaded file), read
// field by field as little-endian words.

#include "Core/Types.h"

struct ItemRecord {
    static constexpr u32 kSize = 32;

    enum Attribute : i32 {
        kConsume = 0,
        kKey = 1,
        kCollection = 2,
    };

    i32 number() const { return word(0); }
    i32 attribute() const { return word(4); }
    i32 maxCount() const { return word(8); }
    i32 iconCell() const { return word(12); }
    i32 nameText() const { return word(16); }
    i32 descriptionText() const { return word(20); }
    // Nonzero: the item has no count, only a got flag.
    bool notCounted() const { return word(24) != 0; }
    i32 sortOrder() const { return word(28); }

    u8 bytes[kSize];

private:
    i32 word(u32 at) const
    {
        return i32(u32(bytes[at]) | u32(bytes[at + 1]) << 8 | u32(bytes[at + 2]) << 16 | u32(bytes[at + 3]) << 24);
    }
};
