// vwdata support for QZCMP_V1 blocks: the header of every nesting level and
// the bytes the engine decodes from them.
#include "vwdata/Command.h"

#include "Core/Decode/CQzcmp.h"
#include "Core/Decode/QzcmpDecoders.h"
#include "Core/Decode/QzcmpHeader.h"
#include "Core/Memory/juniper/jnMemory.h"

#include <cstdio>

namespace {

bool probe(const std::string&, const vwdata::Bytes& data) { return qzcmpHasMagic(data.data(), data.size()); }

// Caps instead of cutting: a plain cast would turn 4 GiB + 16 bytes into 16.
u32 clampSize(size_t n) { return n > 0xFFFFFFFFu ? 0xFFFFFFFFu : u32(n); }

// The engine's way in: CQzcmp unwraps types 1-4 and 7 through every level;
// type 8 goes through qzcmpDecode.
QzcmpStatus decodeAll(const vwdata::Bytes& data, vwdata::Bytes& out)
{
    // This first header is read only to choose the route; the chosen decoder is handed the whole
    // block again.
    QzcmpHeader h;
    QzcmpStatus s = qzcmpReadHeader(data.data(), data.size(), h);
    if (s != QzcmpStatus::Ok)
        return s;
    if (h.encodeType == kQzcmpLzZlib) {
        u8* p = nullptr;
        u32 n = 0;
        s = qzcmpDecode(data.data(), clampSize(data.size()), &p, &n, 0, kQzcmpNoLimit);
        // The result is copied out before p is freed, and whatever the status is. Callers must
        // therefore look at the status before using out.
        if (p)
            out.assign(p, p + n);
        jn::memory::free(p);
        return s;
    }
    // Borrow leaves the input with the caller, so data has to stay alive and unchanged while
    // holder works.
    CQzcmp holder(data.data(), clampSize(data.size()), CQzcmp::Source::Borrow);
    s = holder.decompress();
    // The decoded bytes are reached through holder, which ends with this function, so they are
    // copied into out.
    if (s == QzcmpStatus::Ok)
        out.assign(holder.data(), holder.data() + holder.size());
    return s;
}

int info(const std::string& path, const vwdata::Bytes& data)
{
    std::printf("%s: QZCMP_V1 block, %zu bytes\n", path.c_str(), data.size());
    // Each level's header, as far as the levels decode one by one.
    vwdata::Bytes level = data;
    // Ends at the nesting limit or when the unpacked bytes no longer start with the magic. A block
    // wrapped twice prints levels 0 and 1. This loop only lists headers; a break here does not
    // decide the exit code.
    for (u32 depth = 0; depth < kQzcmpMaxNesting && qzcmpHasMagic(level.data(), level.size()); ++depth) {
        QzcmpHeader h;
        QzcmpStatus s = qzcmpReadHeader(level.data(), level.size(), h);
        if (s != QzcmpStatus::Ok) {
            std::printf("  level %u: %s\n", depth, qzcmpStatusName(s));
            break;
        }
        // Huffman blocks count their packed size in bits, so 80 there stands for 10 bytes.
        std::printf("  level %u: encode type %u, packed %u %s, unpacked %u bytes\n", depth, h.encodeType,
            h.packedSize, h.encodeType == kQzcmpHuffman ? "bits" : "bytes", h.unpackedSize);
        // A type without a single-level decoder ends the listing after its header has been shown.
        QzcmpDecoder decoder = qzcmpDecoderFor(h.encodeType);
        if (!decoder)
            break;
        u8* p = nullptr;
        u32 n = 0;
        if (decoder(level.data(), clampSize(level.size()), &p, &n, 0, kQzcmpNoLimit) != QzcmpStatus::Ok)
            break;
        // The unpacked bytes become the input of the next round. level may be replaced only now,
        // because the decoder was reading from it.
        level.assign(p, p + n);
        jn::memory::free(p);
    }
    vwdata::Bytes out;
    // The verdict comes from a fresh decode of the original data, not from the levels walked
    // above.
    QzcmpStatus s = decodeAll(data, out);
    if (s != QzcmpStatus::Ok) {
        std::printf("  decode: failed (%s)\n", qzcmpStatusName(s));
        return 1;
    }
    std::printf("  decoded: %zu bytes\n", out.size());
    return 0;
}

int decode(const std::string& path, const vwdata::Bytes& data, const std::string& outPath)
{
    vwdata::Bytes out;
    // Nothing is written unless every step succeeded, so a failed decode leaves outPath alone.
    QzcmpStatus s = decodeAll(data, out);
    if (s != QzcmpStatus::Ok) {
        std::fprintf(stderr, "vwdata: %s: %s\n", path.c_str(), qzcmpStatusName(s));
        return 1;
    }
    return vwdata::writeFile(outPath, out.data(), out.size()) ? 0 : 1;
}

const vwdata::FormatRegistrar registrar({"qzcmp", probe, info, decode});

} // namespace
