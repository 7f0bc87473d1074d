/*
 * Formats wide text into a fixed buffer and re-encodes wide text as UTF-16, one code point at a
 * time.
 */
#include "Core/App/WideMessage.h"

#include <cstdarg>
#include <cwchar>

void formatWideMessage(wchar_t* buffer, const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    int n = std::vswprintf(buffer, kWideMessageChars, format, args);
    va_end(args);
    // vswprintf returns a negative value when the text does not fit.
    if (n < 0)
        buffer[kWideMessageChars - 1] = L'\0';
}

std::u16string toUtf16(const wchar_t* text)
{
    std::u16string out;
    for (; text && *text; ++text) {
        char32_t c = static_cast<char32_t>(*text);
        if (c >= 0x10000 && c <= 0x10FFFF) {
            // Builds a surrogate pair: 0x1F600 becomes 0xF600 here, which gives 0xD83D and then
            // 0xDE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else if (c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) {
            out += u'\uFFFD';
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}
