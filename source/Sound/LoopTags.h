#pragma once
// The loop tags of a sound file's Vorbis comments, and the loop they give
// once checked against the stream.

#include "Core/Types.h"

namespace Plum::Sound {

struct LoopTags {
    bool hasStart = false;
    bool hasEnd = false;
    u64 start = 0; // samples
    u64 end = 0;   // samples: an end position, not a length
    bool streaming = false;
};

// Reads "LOOPSTART=", "LOOPLENGTH=", "USING_BGM=" (non-zero streams) and
// "STREAMING=" (ignored). Prefixes are case-sensitive; the last comment of a
// kind wins. Values are read like atoi but saturate instead of overflowing;
// a negative or missing number reads as 0.
LoopTags parseLoopTags(char** comments, const int* lengths, int count);

struct LoopRange {
    u64 start = 0; // samples
    u64 end = 0;   // samples
};

// The loop a stream of `total` samples plays: a missing or 0 end is the end
// of the stream, an end past it is clamped, and a start that is not before
// the end becomes 0.
LoopRange resolveLoop(const LoopTags& tags, u64 total);

} // namespace Plum::Sound
