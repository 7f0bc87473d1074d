// The loop tags of a sound file's comments on arbitrary text: one comment per
// line, counted lengths (no terminating zero), and the loop each gives on
// streams of several lengths always lies inside the stream.
#include "FuzzSeed.h"

#include "Sound/LoopTags.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> bytesOf(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!vwfuzz::seeding())
        return 0;
    vwfuzz::writeSeed("loop", bytesOf("LOOPSTART=44100\nLOOPLENGTH=88200\nUSING_BGM=1"));
    vwfuzz::writeSeed("odd", bytesOf("LOOPSTART=-5\nLOOPLENGTH=99999999999999999999999\nUSING_BGM=-1\nSTREAMING=1\n"
                                     "loopstart=3\nLOOPSTART=12abc"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Each comment gets a block of its own bytes, so a read past its length shows.
    std::vector<std::vector<char>> texts;
    size_t start = 0;
    for (size_t i = 0; i <= size; ++i) {
        if (i == size || data[i] == '\n') {
            texts.emplace_back(data + start, data + i);
            start = i + 1;
        }
    }
    std::vector<char*> comments;
    std::vector<int> lengths;
    for (auto& t : texts) {
        comments.push_back(t.empty() ? nullptr : t.data());
        lengths.push_back(static_cast<int>(t.size()));
    }
    const Plum::Sound::LoopTags tags =
        Plum::Sound::parseLoopTags(comments.data(), lengths.data(), static_cast<int>(comments.size()));
    for (u64 total : {u64(1), u64(44100), u64(1) << 40, ~u64(0)}) {
        const Plum::Sound::LoopRange loop = Plum::Sound::resolveLoop(tags, total);
        if (loop.end > total || loop.end == 0 || loop.start >= loop.end)
            std::abort();
    }
    return 0;
}
