// vwdata info for .lzs streams: the header and what the engine's decoder
// makes of it; decode writes the unpacked bytes.
#include "vwdata/Command.h"

#include "Core/Memory/juniper/jnMemory.h"
#include "framework/Resource/Lzs.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace vwdata {
namespace {

bool probeLzs(const std::string& path, const Bytes&)
{
    // The name alone decides, in any letter case, so "A.LZS" is taken. The lambda takes unsigned
    // char because tolower is undefined for negative char values.
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // The length test comes first because size() - 4 would wrap on a shorter path.
    return lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".lzs") == 0;
}

int lzsInfo(const std::string& path, const Bytes& data)
{
    LzsHeader h;
    if (!lzsReadHeader(data.data(), data.size(), h)) {
        std::fprintf(stderr, "%s: .lzs refused: %zu bytes, shorter than the 16-byte header\n", path.c_str(), data.size());
        return 1;
    }
    const u32 stream = lzsStreamLength(h, data.size());
    // The escape is compared with single bytes, so a value above 255 can never match one and the
    // line says so.
    std::printf("%s: .lzs stream, unpacked %u bytes, packed %u (stream %u of %llu present), escape %u%s\n", path.c_str(),
        h.unpackedSize, h.packedSize, stream, static_cast<unsigned long long>(data.size() - kLzsHeaderSize), h.escape,
        h.escape > 255 ? " (never matches)" : "");
    u32 n = 0;
    // The decode is run here only to learn whether the stream holds up; its bytes are dropped. A
    // null result means refusal, otherwise the buffer belongs to the caller.
    u8* out = lzsDecodeFile(data.data(), data.size(), n);
    if (!out) {
        std::fprintf(stderr, "%s: .lzs refused: the stream cannot back %u bytes\n", path.c_str(), h.unpackedSize);
        return 1;
    }
    jn::memory::free(out);
    // An empty result has no ratio, and the test avoids dividing by zero. A stream of 300 bytes
    // for 1200 unpacked prints 0.250.
    if (h.unpackedSize)
        std::printf("  ratio %.3f\n", double(stream) / double(h.unpackedSize));
    return 0;
}

int lzsDecodeTo(const std::string& path, const Bytes& data, const std::string& outPath)
{
    u32 n = 0;
    u8* out = lzsDecodeFile(data.data(), data.size(), n);
    if (!out) {
        std::fprintf(stderr, "%s: .lzs refused\n", path.c_str());
        return 1;
    }
    const bool ok = writeFile(outPath, out, n);
    // Freed before the write result is looked at, so both outcomes release the buffer.
    jn::memory::free(out);
    if (!ok) {
        std::fprintf(stderr, "vwdata: cannot write %s\n", outPath.c_str());
        return 1;
    }
    return 0;
}

const FormatRegistrar registrar({".lzs stream", &probeLzs, &lzsInfo, &lzsDecodeTo});

} // namespace
} // namespace vwdata
