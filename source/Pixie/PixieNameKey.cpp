/*
 * Packs up to eight name bytes into an integer and back, first byte lowest: "ab" becomes 0x6261.
 */
#include "Pixie/PixieNameKey.h"

#include "Pixie/PxdBytes.h"

u64 makeNameKey(const char* name)
{
    u64 key = 0;
    if (!name)
        return 0;
    for (u32 i = 0; i < 8 && name[i]; ++i)
        key |= u64(u8(name[i])) << (8 * i);
    return key;
}

u64 nameKeyFromBytes(const u8* name8) { return pxdU64(name8); }

void nameFromKey(u64 key, char out[9])
{
    u32 i = 0;
    for (; i < 8; ++i) {
        const char c = char((key >> (8 * i)) & 0xFF);
        if (!c)
            break;
        out[i] = c;
    }
    // i is at most 8 here, so the terminator fits the ninth byte.
    out[i] = 0;
}
