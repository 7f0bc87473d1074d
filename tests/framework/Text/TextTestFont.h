#pragma once
// Fonts and placeholder contexts for the message window tests.

#include "framework/Text/MessageFont.h"
#include "framework/Text/PlaceholderContext.h"

#include "writers/PlfWriter.h"

#include <map>
#include <string>
#include <vector>

namespace texttest {

// A font with the given codes at u = 64 x index, v = 0 (or v = index for
// distinct rows); `padTo` fills up with private-use codes so that a font can
// cross the narrow/wide limit.
inline tools::Bytes fontFile(std::vector<std::uint32_t> codes, std::uint8_t doubleCellWidth = 64,
    std::uint8_t cellSize = 64, size_t padTo = 0)
{
    for (std::uint32_t pad = 0xE000; codes.size() < padTo; ++pad)
        codes.push_back(pad);
    tools::PlfFont font;
    font.doubleCellWidth = doubleCellWidth;
    font.cellSize = cellSize;
    for (size_t i = 0; i < codes.size(); ++i)
        font.glyphs.push_back({codes[i], std::uint16_t(64 * (i % 16)), std::uint16_t(64 * (i / 16))});
    return tools::writePlf(font);
}

inline bool install(MessageFont& font, const tools::Bytes& file)
{
    return font.install(file.data() + 32, file.size() - 32);
}

// Printable ASCII, 'Z' left out so a line can reach a missing glyph, and
// one Japanese character.
inline std::vector<std::uint32_t> asciiAndKana()
{
    std::vector<std::uint32_t> codes;
    for (std::uint32_t c = 0x20; c <= 0x7D; ++c)
        if (c != 'Z')
            codes.push_back(c);
    codes.push_back(0x3042); // HIRAGANA A
    return codes;
}

// A placeholder context whose key names are "K<code>" and whose strings are
// "S<id>" for the ids in `strings`.
struct FakeServices {
    static inline std::map<u32, std::string> strings;
    static inline std::vector<i32> flags;
    static inline std::string keyBuffer;

    static const char* keyName(i32 code)
    {
        keyBuffer = "K" + std::to_string(code);
        return keyBuffer.c_str();
    }
    static const char* string(u32 id)
    {
        const auto it = strings.find(id);
        return it == strings.end() ? nullptr : it->second.c_str();
    }
    static bool flag(i32 number)
    {
        for (i32 f : flags)
            if (f == number)
                return true;
        return false;
    }
};

inline PlaceholderContext fakeContext()
{
    PlaceholderContext ctx;
    ctx.keyName = &FakeServices::keyName;
    ctx.string = &FakeServices::string;
    ctx.flag = &FakeServices::flag;
    return ctx;
}

} // namespace texttest
