#pragma once
// Wide text of the start-up error messages. The Host's message boxes take
// UTF-16; wchar_t here is a 32-bit code point, so the text is converted at
// that boundary.

#include <string>

constexpr int kWideMessageChars = 128;

// Formats into `buffer` of kWideMessageChars wide characters, always
// terminated (a text that does not fit is cut off).
void formatWideMessage(wchar_t* buffer, const wchar_t* format, ...);

std::u16string toUtf16(const wchar_t* text);
