// Reading the loop tags of a sound file and the loop they give on a stream.

#include "Sound/LoopTags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Plum::Sound;

namespace {

LoopTags parse(std::vector<std::string> texts)
{
    std::vector<char*> ptrs;
    std::vector<int> lengths;
    for (auto& t : texts) {
        ptrs.push_back(t.data());
        lengths.push_back(static_cast<int>(t.size()));
    }
    return parseLoopTags(ptrs.data(), lengths.data(), static_cast<int>(ptrs.size()));
}

} // namespace

TEST(LoopTags, ParsesTheTagsCaseSensitivelyWithTheLastOneWinning)
{
    struct Case {
        std::vector<std::string> comments;
        bool hasStart, hasEnd;
        u64 start, end;
        bool streaming;
    } cases[] = {
        {{}, false, false, 0, 0, false},
        {{"LOOPSTART=44100", "LOOPLENGTH=88200", "USING_BGM=1"}, true, true, 44100, 88200, true},
        {{"loopstart=5", "looplength=9", "using_bgm=1"}, false, false, 0, 0, false},
        {{"USING_BGM=0", "STREAMING=1"}, false, false, 0, 0, false},
        {{"USING_BGM=-1"}, false, false, 0, 0, true},
        {{"LOOPSTART=10", "LOOPSTART=20"}, true, false, 20, 0, false},
        {{"LOOPSTART=  7xyz"}, true, false, 7, 0, false},
        {{"LOOPSTART=-5", "LOOPLENGTH=abc"}, true, true, 0, 0, false},
        {{"LOOPLENGTH=99999999999999999999999"}, false, true, 0, ~u64(0), false},
        {{"TITLE=LOOPSTART=3"}, false, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        LoopTags t = parse(c.comments);
        std::string what = c.comments.empty() ? "(none)" : c.comments[0];
        EXPECT_EQ(t.hasStart, c.hasStart) << what;
        EXPECT_EQ(t.hasEnd, c.hasEnd) << what;
        EXPECT_EQ(t.start, c.start) << what;
        EXPECT_EQ(t.end, c.end) << what;
        EXPECT_EQ(t.streaming, c.streaming) << what;
    }
}

TEST(LoopTags, TheLoopStaysInsideTheStream)
{
    constexpr u64 total = 132300;
    struct Case {
        bool hasStart, hasEnd;
        u64 start, end;
        u64 wantStart, wantEnd;
    } cases[] = {
        {true, true, 44100, 88200, 44100, 88200},  // an end position, not a length
        {false, false, 0, 0, 0, total},            // no tags: the whole stream
        {true, true, 44100, 0, 44100, total},      // an end of 0 is no end
        {true, false, 44100, 0, 44100, total},     // a missing end is the stream's
        {true, true, 0, 500000, 0, total},         // an end past the stream is clamped
        {true, true, ~u64(0), ~u64(0), 0, total},  // overflowed values
        {true, true, 88200, 44100, 0, 44100},      // a start not before the end
        {true, true, 200000, 0, 0, total},         // a start past the stream
    };
    for (const Case& c : cases) {
        LoopTags t;
        t.hasStart = c.hasStart;
        t.hasEnd = c.hasEnd;
        t.start = c.start;
        t.end = c.end;
        LoopRange r = resolveLoop(t, total);
        EXPECT_EQ(r.start, c.wantStart) << c.start << " " << c.end;
        EXPECT_EQ(r.end, c.wantEnd) << c.start << " " << c.end;
    }
}
