/*
 * Turns a sound file's comments into a loop in two steps. parseLoopTags scans the comments once
 * and records what it finds as unchecked sample positions, and resolveLoop then fits those
 * positions to the real stream length. Tag values can lie past the end or be out of order, so only
 * the resolved range is fit to loop on.
 */
#include "Sound/LoopTags.h"

#include <cstring>
#include <limits>

namespace Plum::Sound {
namespace {

bool hasPrefix(const char* text, int length, const char* prefix, const char** value)
{
    const size_t n = std::strlen(prefix);
    if (length < 0 || static_cast<size_t>(length) < n || std::memcmp(text, prefix, n) != 0)
        return false;
    *value = text + n;
    return true;
}

// atoi's reading (leading blanks, a sign, digits) without its overflow.
struct Number {
    u64 magnitude = 0; // saturated
    bool negative = false;
    // A minus sign gives position 0, but the magnitude stays, so "-1" still counts as non-zero for
    // USING_BGM.
    u64 position() const { return negative ? 0 : magnitude; }
};

Number readNumber(const char* p, const char* end)
{
    Number n;
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v'))
        ++p;
    if (p < end && (*p == '+' || *p == '-'))
        n.negative = *p++ == '-';
    constexpr u64 kMax = std::numeric_limits<u64>::max();
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        u64 digit = static_cast<u64>(*p - '0');
        // The test comes before the multiplication, so nothing wraps: 1844674407370955161 still
        // takes a final 5, while a 6 saturates to kMax. Once there, further digits leave it at
        // kMax.
        n.magnitude = (n.magnitude > (kMax - digit) / 10) ? kMax : n.magnitude * 10 + digit;
    }
    return n;
}

} // namespace

LoopTags parseLoopTags(char** comments, const int* lengths, int count)
{
    LoopTags tags;
    if (!comments)
        return tags;
    for (int i = 0; i < count; ++i) {
        const char* text = comments[i];
        if (!text)
            continue;
        // Without a length array the comments must be null-terminated.
        const int length = lengths ? lengths[i] : static_cast<int>(std::strlen(text));
        const char* end = text + (length > 0 ? length : 0);
        const char* value = nullptr;
        if (hasPrefix(text, length, "LOOPSTART=", &value)) {
            tags.hasStart = true;
            tags.start = readNumber(value, end).position();
        } else if (hasPrefix(text, length, "LOOPLENGTH=", &value)) {
            tags.hasEnd = true;
            tags.end = readNumber(value, end).position();
        } else if (hasPrefix(text, length, "USING_BGM=", &value)) {
            // Any non-zero value selects streaming, a negative one too.
            tags.streaming = readNumber(value, end).magnitude != 0;
        }
        // "STREAMING=" is read and ignored.
    }
    return tags;
}

LoopRange resolveLoop(const LoopTags& tags, u64 total)
{
    LoopRange r;
    // With a total of 1000, an end of 1500 becomes 1000, and a start of 1000 then falls back to 0.
    r.end = (tags.hasEnd && tags.end != 0 && tags.end < total) ? tags.end : total;
    r.start = tags.hasStart ? tags.start : 0;
    if (r.start >= r.end)
        r.start = 0;
    return r;
}

} // namespace Plum::Sound
