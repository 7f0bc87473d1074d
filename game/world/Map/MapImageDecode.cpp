/*
 * Refuses a stored image whose size is not positive or runs past the bytes read, and only then
 * decodes it.
 */
#include "world/Map/MapImageDecode.h"

#include "framework/Resource/Lzs.h"

u8* decodeStoredImage(const u8* file, u64 available, u32& decoded)
{
    // Every refusal below leaves the size at 0.
    decoded = 0;
    LzsHeader head;
    if (!file || !lzsReadHeader(file, available, head))
        return nullptr;
    // The stored size counts from the head at +4.
    if (static_cast<i32>(head.packedSize) <= 0 || 4 + u64(head.packedSize) > available)
        return nullptr;
    return lzsDecodeFile(file, 4 + u64(head.packedSize), decoded);
}
