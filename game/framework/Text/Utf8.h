#pragma once
// UTF-8 as the message windows read it. One decoder serves the counting, the
// measuring and the layout, so they always agree on where a character ends;
// every walk is bounded by an end pointer as well as by the terminator.

#include "Core/Types.h"

#include <cstddef>

// The next code point at `cursor` (which must be below `end`), advancing the
// cursor past it. Bytes below 0x80 are themselves. A lead byte C2..DF, E0..EF
// or F0..F4 followed by its continuation bytes gives its code point; any other
// byte, or a lead byte whose sequence is cut short by a non-continuation byte,
// the terminator or `end`, gives 0 and advances by that one byte.
u32 decodeUtf8(const char*& cursor, const char* end);

// Skips a leading byte order mark (EF BB BF).
const char* skipByteOrderMark(const char* text, const char* end);

// The number of characters of text[0..size) up to its first NUL, a leading
// byte order mark not counted.
i32 countUtf8Chars(const char* text, size_t size);

// The longest prefix of text[0..size) of at most maxBytes bytes that ends on a
// character boundary (a sequence is never split).
size_t utf8CutLength(const char* text, size_t size, size_t maxBytes);
