#pragma once
// vwdata's formats register themselves here, one file per format
// (tools/vwdata/<Format>Info.cpp), so adding a format never edits main.cpp.

#include <cstdint>
#include <string>
#include <vector>

namespace vwdata {

using Bytes = std::vector<std::uint8_t>;

struct Format {
    const char* name;
    // True when the bytes look like this format (the file name helps for formats without a magic).
    bool (*probe)(const std::string& path, const Bytes& data);
    // Prints what the engine's readers make of the file; returns the exit status.
    int (*info)(const std::string& path, const Bytes& data);
    // Writes decoded bytes to `out`; null when the format has nothing to decode.
    int (*decode)(const std::string& path, const Bytes& data, const std::string& out);
};

struct FormatRegistrar {
    explicit FormatRegistrar(const Format& f);
};

// Other commands ("build-sample" and the like): argv after the command name.
struct CommandRegistrar {
    CommandRegistrar(const char* name, int (*run)(int argc, char** argv));
};

const std::vector<Format>& formats();
bool readFile(const std::string& path, Bytes& out);
bool writeFile(const std::string& path, const void* data, size_t size);

} // namespace vwdata
