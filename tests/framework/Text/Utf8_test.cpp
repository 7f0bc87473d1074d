#include "framework/Text/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<u32> decodeAll(const std::string& s)
{
    std::vector<u32> out;
    const char* p = s.data();
    const char* end = s.data() + s.size();
    while (p < end)
        out.push_back(decodeUtf8(p, end));
    return out;
}

} // namespace

TEST(Utf8, DecodesAndCountsAlike)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<u32> codes;
    };
    const Case cases[] = {
        {"ascii", "Ab", {'A', 'b'}},
        {"two bytes", "\xC3\xA9", {0xE9}},
        {"three bytes", "\xE3\x81\x82", {0x3042}},
        {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
        // Bytes that start no sequence stand for one character each.
        {"lone continuation", "\x80" "a", {0, 'a'}},
        {"C0 and C1", "\xC0\xC1", {0, 0}},
        {"F5 to FD lead nothing", "\xF5\xF8\xFC\xFD" "a", {0, 0, 0, 0, 'a'}},
        // A sequence cut short gives one 0 for its lead and goes on after it.
        {"cut by the end", "a\xE3\x81", {'a', 0, 0}},
        {"cut by ascii", "\xE3" "ab", {0, 'a', 'b'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeAll(c.text), c.codes);
        EXPECT_EQ(countUtf8Chars(c.text.data(), c.text.size()), static_cast<i32>(c.codes.size()));
    }
}

TEST(Utf8, CountStopsAtTheTerminatorAndSkipsTheByteOrderMark)
{
    const std::string withNul("ab\0cd", 5);
    EXPECT_EQ(countUtf8Chars(withNul.data(), withNul.size()), 2);
    const std::string bom = "\xEF\xBB\xBF";
    EXPECT_EQ(countUtf8Chars(bom.data(), bom.size()), 0);
    const std::string bomText = bom + "\xE3\x81\x82x";
    EXPECT_EQ(countUtf8Chars(bomText.data(), bomText.size()), 2);
    // A decoder cursor never runs past a terminator hidden inside a sequence.
    const std::string nulInside("\xE3\0\x82", 3);
    EXPECT_EQ(countUtf8Chars(nulInside.data(), nulInside.size()), 1);
}

TEST(Utf8, CutNeverSplitsASequence)
{
    const std::string kana = "\xE3\x81\x82";
    struct Case {
        size_t asciiBefore;
        size_t expectCut;
    };
    // 255-byte lines: a three-byte character at 253, 254 or 255 must go whole.
    for (const Case c : {Case{252, 255}, Case{253, 253}, Case{254, 254}, Case{255, 255}}) {
        const std::string s = std::string(c.asciiBefore, 'a') + kana + "tail";
        SCOPED_TRACE(c.asciiBefore);
        EXPECT_EQ(utf8CutLength(s.data(), s.size(), 255), c.expectCut);
    }
    EXPECT_EQ(utf8CutLength("short", 5, 255), 5u);
}
