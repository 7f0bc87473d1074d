#pragma once
// What a QZCMP_V1 decoder reports. Every decoder stops at the end of its input
// or at the end of the room it was given and says which happened.

#include "Core/Types.h"

enum class QzcmpStatus : i32 {
    Ok = 0,
    WrongType,      // the block is not of the decoder's encode type
    Unsupported,    // the entry point does not handle this encode type
    BadHeader,      // no magic, packed size outside the block or too small, unpacked size too large
    Truncated,      // the stream ended before the unpacked size was written
    Corrupt,        // a reference before the output or outside the window, a bad inner block
    OutputTooSmall, // the caller's buffer cannot hold the result
    NoMemory,
    ZlibError,      // zlib refused the stream (corrupt, truncated or longer than announced)
    TooDeep,        // blocks nested more than kQzcmpMaxNesting levels
};

const char* qzcmpStatusName(QzcmpStatus status);
