// vwdata info for the script bundle (script.lub): every chunk with its
// place in the data area and what the script host makes of it.
#include "vwdata/Command.h"

#include "framework/Script/LuaChunkConverter.h"
#include "framework/Script/ScriptBundle.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace vwdata {
namespace {

// Goes by the name alone, so the bytes are first checked when scriptBundleInfo reads the
// directory. The case of the extension doesn't matter.
bool probeScriptBundle(const std::string& path, const Bytes&)
{
    std::string lower = path;
    // The cast matters: std::tolower is undefined for a negative char, which a non-ASCII byte of
    // the path can be.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".lub") == 0;
}

const char* kindName(LuaChunkKind kind)
{
    switch (kind) {
    case LuaChunkKind::Text:
        return "source text";
    case LuaChunkKind::Native:
        return "precompiled, native";
    case LuaChunkKind::Converted:
        return "precompiled, 32-bit";
    case LuaChunkKind::Invalid:
        break;
    }
    return "malformed";
}

int scriptBundleInfo(const std::string& path, const Bytes& data)
{
    std::vector<ScriptChunkEntry> directory;
    std::string why;
    if (!ScriptBundle::readDirectory(data.data(), data.size(), directory, why)) {
        std::fprintf(stderr, "%s: script bundle refused: %s\n", path.c_str(), why.c_str());
        return 1;
    }
    // A 4-byte field and one fixed-size record per chunk come before the data area, and entry
    // offsets count from its start. The sum is done in 64 bits so a long directory can't wrap it.
    const u64 dataStart = 4 + u64(ScriptChunkEntry::kRecordSize) * directory.size();
    std::printf("%s: script bundle, %zu chunks, data area at %llu\n", path.c_str(), directory.size(),
                static_cast<unsigned long long>(dataStart));
    int status = 0;
    for (size_t i = 0; i < directory.size(); ++i) {
        const ScriptChunkEntry& e = directory[i];
        std::vector<u8> converted;
        const char* error = nullptr;
        // The converter is run only for its verdict and error text; the converted bytes are
        // dropped on each turn.
        const LuaChunkKind kind = LuaChunkConverter::toNative(data.data() + dataStart + e.offset, e.size, converted, &error);
        std::printf("  %4zu  %-40s offset %8u  size %8u  %s%s%s\n", i, e.name, e.offset, e.size, kindName(kind),
                    error ? ": " : "", error ? error : "");
        // A malformed chunk makes the exit status 1 but doesn't end the loop, so later chunks are
        // still listed.
        if (kind == LuaChunkKind::Invalid)
            status = 1;
    }
    return status;
}

const FormatRegistrar registrar({"script bundle", &probeScriptBundle, &scriptBundleInfo, nullptr});

} // namespace
} // namespace vwdata
