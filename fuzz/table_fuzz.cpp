// The table index on arbitrary files at every stride of the game.
#include "FuzzSeed.h"

#include "framework/Data/CDataBaseIndex.h"
#include "writers/TableWriter.h"

#include <cstdlib>
#include <string>

namespace {

constexpr u32 kStrides[] = {212, 48, 32, 28, 16, 12};

u32 readU32(const u8* p) { return u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24; }

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!vwfuzz::seeding())
        return 0;
    // The seed's first byte is the stride's position, which the target reads back with % 6. Both
    // sixes must match the length of kStrides.
    for (u8 s = 0; s < 6; ++s) {
        std::vector<tools::TableRecord> records;
        for (u32 id : {1u, 2u, 40u, 0x80000000u})
            records.push_back({id, {u8(id), s}});
        std::vector<uint8_t> seed{s};
        const std::vector<uint8_t> table = tools::writeTable(kStrides[s], records);
        seed.insert(seed.end(), table.begin(), table.end());
        vwfuzz::writeSeed("table" + std::to_string(kStrides[s]), seed);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const u32 stride = kStrides[data[0] % 6];
    const u8* file = data + 1;
    const size_t fileSize = size - 1;
    CDataBaseIndex index;
    if (!index.build(file, fileSize, stride))
        return 0;
    // Every record's id is found, at a record carrying that id.
    for (u32 i = 0; i < index.count; ++i) {
        // Records start after four bytes, each with its id in its first word. With stride 212,
        // record 2 is read at 4 + 424 = 428. The u64 keeps the product from wrapping in 32 bits.
        const u32 id = readU32(file + 4 + u64(i) * stride);
        const u8* rec = index.findRecord(id);
        // Only the id is compared, so with duplicate ids any record carrying it will do.
        if (!rec || readU32(rec) != id)
            std::abort();
        // Neighbouring ids may be missing, so the results are ignored. Unsigned arithmetic wraps
        // at the ends: id 0 also asks for 0xFFFFFFFF.
        index.find(id + 1);
        index.find(id - 1);
    }
    return 0;
}
