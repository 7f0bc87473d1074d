/*
 * Computes the whole layout first, allocates the pack zero-filled at its final size, and then
 * writes header, ids, directory and contents at their known places. Offsets in the directory count
 * from the start of the pack.
 */
#include "writers/PackWriter.h"

#include <cstring>

namespace tools {

namespace {
void putU32(std::vector<std::uint8_t>& out, size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
} // namespace

std::vector<std::uint8_t> writePack(const std::vector<PackFile>& files, bool withIds)
{
    const size_t count = files.size();
    size_t directory = 16;
    // An odd id count gets two bytes of padding: three ids take 8 bytes, so the directory starts
    // at 24.
    if (withIds)
        directory += 2 * count + ((count & 1) ? 2 : 0);
    size_t dataStart = directory + 48 * count;
    size_t total = dataStart;
    for (const PackFile& f : files)
        total += f.bytes.size();

    std::vector<std::uint8_t> out(total, 0);
    std::memcpy(out.data(), withIds ? "QPARCIDX" : "QPARC FL", 8);
    putU32(out, 8, static_cast<std::uint32_t>(count));
    if (withIds) {
        for (size_t i = 0; i < count; ++i) {
            out[16 + 2 * i] = static_cast<std::uint8_t>(files[i].id);
            out[16 + 2 * i + 1] = static_cast<std::uint8_t>(files[i].id >> 8);
        }
    }
    size_t at = dataStart;
    for (size_t i = 0; i < count; ++i) {
        const PackFile& f = files[i];
        size_t record = directory + 48 * i;
        // Shorter names stay zero-padded; a name of 40 bytes or more fills the field and has no
        // terminator.
        std::memcpy(out.data() + record, f.name.data(), f.name.size() < 40 ? f.name.size() : 40);
        putU32(out, record + 40, static_cast<std::uint32_t>(f.bytes.size()));
        putU32(out, record + 44, static_cast<std::uint32_t>(at));
        if (!f.bytes.empty())
            std::memcpy(out.data() + at, f.bytes.data(), f.bytes.size());
        at += f.bytes.size();
    }
    return out;
}

} // namespace tools
