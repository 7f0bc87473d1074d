#pragma once
// Seed corpora are made by our own writers, not committed: when the runner
// sets VW_FUZZ_SEED_DIR, a target's LLVMFuzzerInitialize writes its seeds there.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace vwfuzz {

inline void writeSeed(const std::string& name, const std::vector<uint8_t>& bytes)
{
    const char* dir = std::getenv("VW_FUZZ_SEED_DIR");
    if (!dir)
        return;
    std::ofstream out(std::string(dir) + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline bool seeding() { return std::getenv("VW_FUZZ_SEED_DIR") != nullptr; }

} // namespace vwfuzz
