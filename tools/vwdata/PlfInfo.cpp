// vwdata info for the .plf fonts: the header bytes, the glyph count and the
// code range, as the message windows read them.
#include "vwdata/Command.h"

#include "framework/Text/MessageFont.h"
#include "framework/Text/PlfHeader.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace vwdata {
namespace {

bool probePlf(const std::string& path, const Bytes&)
{
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // The strict comparison wants at least one character before the extension, so a path that is
    // just ".plf" is not taken.
    return lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".plf") == 0;
}

int plfInfo(const std::string& path, const Bytes& data)
{
    // Everything up to the end of the header must be present, because the next lines index it
    // directly.
    if (data.size() < PlfHeader::kFileHeaderOffset + PlfHeader::kHeaderSize) {
        std::fprintf(stderr, "%s: font refused: %zu bytes, shorter than its header\n", path.c_str(), data.size());
        return 1;
    }
    const u8* header = data.data() + PlfHeader::kFileHeaderOffset;
    // Printed before the header is checked, so a refused font still shows its raw values. The
    // count is little-endian: bytes 0x34 0x12 make 4660.
    std::printf("%s: font, header bytes %u %u %u, glyph count %u\n", path.c_str(), header[0], header[1], header[2],
        unsigned(header[6] | header[7] << 8));
    PlfHeader h;
    std::string why;
    // The length passed is counted from the header, not from the start of the file. On refusal,
    // why holds the reason.
    if (!readPlfHeader(header, data.size() - PlfHeader::kFileHeaderOffset, h, &why)) {
        std::fprintf(stderr, "%s: font refused: %s\n", path.c_str(), why.c_str());
        return 1;
    }
    // The advance is half of doubleCellWidth, rounded down: 25 gives 12.
    std::printf("  cell %u texels, default advance %u, %s widths\n", h.cellSize, h.doubleCellWidth / 2u,
        h.glyphCount > MessageFont::kNarrowGlyphLimit ? "wide" : "narrow");
    // With no glyphs there is no entry to read, and glyphCount - 1 would wrap. Taking the first
    // and last entries as the range relies on the table being sorted by code.
    if (h.glyphCount > 0) {
        const u8* entries = header + PlfHeader::kHeaderSize;
        const PlfGlyphEntry first = readPlfGlyphEntry(entries, 0);
        const PlfGlyphEntry last = readPlfGlyphEntry(entries, h.glyphCount - 1u);
        std::printf("  codes U+%04X to U+%04X\n", first.code, last.code);
    }
    return 0;
}

const FormatRegistrar registrar({"font", &probePlf, &plfInfo, nullptr});

} // namespace
} // namespace vwdata
