/*
 * Caps the decoded size per encode type, in 64-bit arithmetic that no 32-bit length can overflow.
 */
#include "Core/Decode/QzcmpBound.h"

#include "Core/Decode/QzcmpHeader.h"

u64 qzcmpMostDecoded(u32 encodeType, u64 streamLength)
{
    switch (encodeType) {
    case kQzcmpRle: return streamLength / 2 * 127;
    case kQzcmpSlide:
    case kQzcmpLz:
    // Rounds up to whole matches: 4 bytes allow 2 * 514 = 1028.
    case kQzcmpLzZlib: return (streamLength + 2) / 3 * 514;
    case kQzcmpHuffman: return streamLength;
    case kQzcmpZlib: return streamLength * 1032;
    }
    return 0;
}
