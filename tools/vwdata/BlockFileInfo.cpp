// vwdata support for stored block files: the table, each block's kind, and
// the content the engine decodes from them.
#include "vwdata/Command.h"

#include "Core/Decode/BlockFile.h"
#include "Core/Decode/CQzcmp.h"
#include "Core/Decode/Imq.h"
#include "Core/Decode/QzcmpHeader.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Recognises a stored block file, reports on its blocks and unpacks it to plain content.
// readLayout reads the block size and the offset table into a Layout; probe only asks whether that
// works, while info and decode go on from the result. Both take the output size from contentSize,
// which measures the last block through blockSize, and hand a buffer of that size to
// decodeBlocksOnRead. The registrar at the end makes the three handlers known to the tool.
struct Layout {
    u32 blockSize = 0;
    std::vector<u32> offsets;
};

// Block files have no magic: a plausible block size and a first block that
// begins with one of the two block magics.
bool readLayout(const vwdata::Bytes& data, Layout& out)
{
    // Twelve bytes cover the leading word, the block size and the first offset, all read below
    // without another length check.
    if (data.size() < 12)
        return false;
    out.blockSize = readLe32(data.data() + 4);
    if (out.blockSize == 0 || (out.blockSize > kBlockScratchSize && out.blockSize != kBlockWholeContent))
        return false;
    const u64 first = readLe32(data.data() + 8);
    if (first < 12 || first >= data.size())
        return false;
    // The offset table runs from byte 8 to the first block, so the first offset also gives the
    // count: 20 means (20 - 8) / 4 = 3 blocks. With that offset at least 12 and inside the data,
    // there is at least one entry and the reads stay in bounds.
    const u64 count = out.blockSize == kBlockWholeContent ? 1 : (first - 8) / 4;
    for (u64 k = 0; k < count; ++k)
        out.offsets.push_back(readLe32(data.data() + 8 + 4 * k));
    const u8* b = data.data() + first;
    const size_t n = data.size() - size_t(first);
    return imqIsImage(b, n) || qzcmpHasMagic(b, n);
}

bool probe(const std::string&, const vwdata::Bytes& data)
{
    Layout l;
    return readLayout(data, l);
}

// Decoded size of one block, or -1.
i64 blockSize(const vwdata::Bytes& data, u32 offset, const char** kind)
{
    *kind = "unknown";
    // readLayout checks only the first offset; the later ones are checked here.
    if (offset >= data.size())
        return -1;
    const u8* b = data.data() + offset;
    const size_t n = data.size() - offset;
    if (imqIsImage(b, n)) {
        *kind = "IMQ";
        ImqHeader h;
        return imqReadHeader(b, n, h) ? i64(h.stride) * h.rows : -1;
    }
    if (qzcmpHasMagic(b, n)) {
        *kind = "QZCMP_V1";
        CQzcmp holder(b, n > 0xFFFFFFFFu ? 0xFFFFFFFFu : u32(n), CQzcmp::Source::Borrow);
        return holder.decompress() == QzcmpStatus::Ok ? i64(holder.size()) : -1;
    }
    return -1;
}

// Content size: every block but the last decodes to the block size.
i64 contentSize(const vwdata::Bytes& data, const Layout& l)
{
    const char* kind;
    // Needs a non-empty table. Only the last block is measured, the others count as full: three
    // blocks of 4096 with 100 bytes in the last give 2 * 4096 + 100 = 8292.
    i64 last = blockSize(data, l.offsets.back(), &kind);
    if (last < 0)
        return -1;
    return l.blockSize == kBlockWholeContent ? last : i64(l.offsets.size() - 1) * l.blockSize + last;
}

int info(const std::string& path, const vwdata::Bytes& data)
{
    Layout l;
    readLayout(data, l);
    std::printf("%s: stored block file, %zu bytes\n", path.c_str(), data.size());
    std::printf("  word 0: %u\n", readLe32(data.data()));
    if (l.blockSize == kBlockWholeContent)
        std::printf("  one block holding the whole content\n");
    else
        std::printf("  block size %u, %zu blocks\n", l.blockSize, l.offsets.size());
    for (size_t k = 0; k < l.offsets.size(); ++k) {
        const char* kind;
        i64 n = blockSize(data, l.offsets[k], &kind);
        // The temporary string lives until printf returns, so its c_str() is valid for the call.
        std::printf("  block %zu at %u: %s, %s\n", k, l.offsets[k], kind,
            n < 0 ? "does not decode" : (std::to_string(n) + " bytes").c_str());
    }
    i64 total = contentSize(data, l);
    // The size is passed on as a u32, so a larger total counts as a failure.
    if (total < 0 || total > 0xFFFFFFFFll) {
        std::printf("  decode: failed\n");
        return 1;
    }
    vwdata::Bytes out(static_cast<size_t>(total));
    BlockStatus s = decodeBlocksOnRead(data.data(), data.size(), out.data(), 0, u32(total), path.c_str());
    std::printf("  decoded: %lld bytes (%s)\n", static_cast<long long>(total), blockStatusName(s));
    return s == BlockStatus::Ok ? 0 : 1;
}

int decode(const std::string& path, const vwdata::Bytes& data, const std::string& outPath)
{
    Layout l;
    readLayout(data, l);
    i64 total = contentSize(data, l);
    if (total < 0 || total > 0xFFFFFFFFll) {
        std::fprintf(stderr, "vwdata: %s: the last block does not decode\n", path.c_str());
        return 1;
    }
    vwdata::Bytes out(static_cast<size_t>(total));
    BlockStatus s = decodeBlocksOnRead(data.data(), data.size(), out.data(), 0, u32(total), path.c_str());
    // The output file is written only after the whole content has decoded.
    if (s != BlockStatus::Ok) {
        std::fprintf(stderr, "vwdata: %s: %s\n", path.c_str(), blockStatusName(s));
        return 1;
    }
    return vwdata::writeFile(outPath, out.data(), out.size()) ? 0 : 1;
}

const vwdata::FormatRegistrar registrar({"block file", probe, info, decode});

} // namespace
