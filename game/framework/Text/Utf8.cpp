/*
 * Walks UTF-8 text one character at a time, for counting and for cutting to a byte limit. Both
 * walks step through decodeUtf8, which moves the cursor by at least one byte even on malformed
 * input, so they end. A bad byte therefore counts as one character.
 */
#include "framework/Text/Utf8.h"

namespace {

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Bytes a sequence takes by its lead byte; 1 for bytes that start none.
int sequenceLength(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 1;
}

} // namespace

u32 decodeUtf8(const char*& cursor, const char* end)
{
    const auto lead = static_cast<unsigned char>(*cursor);
    if (lead < 0x80) {
        ++cursor;
        return lead;
    }
    const int length = sequenceLength(lead);
    if (length == 1 || end - cursor < length) {
        ++cursor;
        return 0;
    }
    // The shift leaves the lead byte's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E3
    // 81 82 gives 3, then 0xC1, then 0x3042.
    u32 code = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(cursor[i]);
        if (!isContinuation(b)) {
            ++cursor;
            return 0;
        }
        code = (code << 6) | (b & 0x3F);
    }
    cursor += length;
    return code;
}

const char* skipByteOrderMark(const char* text, const char* end)
{
    if (end - text >= 3 && static_cast<unsigned char>(text[0]) == 0xEF
        && static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        return text + 3;
    return text;
}

i32 countUtf8Chars(const char* text, size_t size)
{
    const char* end = text + size;
    const char* p = skipByteOrderMark(text, end);
    i32 count = 0;
    while (p < end && *p != '\0') {
        decodeUtf8(p, end);
        ++count;
    }
    return count;
}

size_t utf8CutLength(const char* text, size_t size, size_t maxBytes)
{
    if (size <= maxBytes)
        return size;
    const char* end = text + size;
    const char* p = text;
    size_t cut = 0;
    while (p < end) {
        decodeUtf8(p, end);
        const auto used = static_cast<size_t>(p - text);
        // With maxBytes 3, one ASCII byte followed by a three-byte character steps to 1, then to
        // 4, and the cut stays at 1.
        if (used > maxBytes)
            break;
        cut = used;
    }
    return cut;
}
