// vwdata support for IMQ images: the header, both widths, and the decoded rows.
#include "vwdata/Command.h"

#include "Core/Decode/Imq.h"

#include <cstdio>
#include <cstring>

namespace {

// Only the bytes decide here; the path is ignored, so an IMQ image is recognised under any file
// name.
bool probe(const std::string&, const vwdata::Bytes& data) { return imqIsImage(data.data(), data.size()); }

// Rows x stride bytes, raw or from the stream.
bool decodeRows(const vwdata::Bytes& data, const ImqHeader& h, vwdata::Bytes& out, ImqStreamStatus& status)
{
    // Widening stride before the multiplication keeps the product in size_t. The zero fill means a
    // byte the decoder leaves unwritten reads as zero.
    out.assign(size_t(h.stride) * h.rows, 0);
    const u8* pixels = data.data() + h.pixelOffset;
    // Call this only after imqReadHeader has accepted the same data: the subtraction would wrap if
    // pixelOffset lay past the end. Both callers keep that order.
    const size_t available = data.size() - size_t(h.pixelOffset);
    status = ImqStreamStatus::Ok;
    if (h.flags & kImqStored) {
        // Stored rows must be there in full; 64 bytes of stride and 32 rows need 2048. Bytes
        // beyond that are ignored.
        if (out.size() > available)
            return false;
        std::memcpy(out.data(), pixels, out.size());
        return true;
    }
    status = imqDecodeUnits(pixels, available, (h.flags & kImqWideUnits) ? 4 : 2, h.stride, out.data(), out.size());
    // OutsideReferences still counts as decoded, and status carries it back so that info can
    // mention it.
    return status != ImqStreamStatus::Truncated;
}

int info(const std::string& path, const vwdata::Bytes& data)
{
    ImqHeader h;
    if (!imqReadHeader(data.data(), data.size(), h)) {
        std::printf("%s: IMQ image, header or palette cut short (%zu bytes)\n", path.c_str(), data.size());
        return 1;
    }
    std::printf("%s: IMQ image, %zu bytes\n", path.c_str(), data.size());
    std::printf("  stride %u, rows %u, %u bits per pixel, %u palette entries, flags 0x%02x\n", h.stride, h.rows, h.bpp,
        h.paletteCount, h.flags);
    std::printf("  width %u as a block-file image, %u as an image file\n", imqBlockWidth(h.bpp, h.stride),
        imqImageWidth(h.bpp, h.stride));
    std::printf("  pixels: %s\n", (h.flags & kImqStored) ? "stored" : (h.flags & kImqWideUnits) ? "stream, 4-byte units"
                                                                                               : "stream, 2-byte units");
    vwdata::Bytes rows;
    ImqStreamStatus status;
    if (!decodeRows(data, h, rows, status)) {
        std::printf("  decode: failed (data cut short)\n");
        return 1;
    }
    std::printf("  decoded: %zu bytes%s\n", rows.size(),
        status == ImqStreamStatus::OutsideReferences ? " (some references outside the image, taken as zero)" : "");
    return 0;
}

int decode(const std::string& path, const vwdata::Bytes& data, const std::string& outPath)
{
    ImqHeader h;
    vwdata::Bytes rows;
    ImqStreamStatus status;
    // The order matters: decodeRows relies on the fields that a successful imqReadHeader puts in
    // h.
    if (!imqReadHeader(data.data(), data.size(), h) || !decodeRows(data, h, rows, status)) {
        std::fprintf(stderr, "vwdata: %s: IMQ image does not decode\n", path.c_str());
        return 1;
    }
    // The output is bare rows with no header, so whoever reads it needs the stride and bit depth
    // that info prints.
    return vwdata::writeFile(outPath, rows.data(), rows.size()) ? 0 : 1;
}

const vwdata::FormatRegistrar registrar({"imq", probe, info, decode});

} // namespace
