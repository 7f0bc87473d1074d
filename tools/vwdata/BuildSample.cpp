// vwdata build-sample SAMPLE_DIR OUT_DIR: builds the sample game data from
// its sources with the data writers, every format the game reads.
#include "vwdata/BuildSample.h"

#include "vwdata/Command.h"

#include <cstdio>
#include <fstream>

namespace vwdata::sample {
namespace {

int buildSample(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: vwdata build-sample SAMPLE_DIR OUT_DIR\n");
        return 2;
    }
    Build build;
    build.sampleDir = argv[0];
    build.outDir = argv[1];
    try {
        std::filesystem::create_directories(build.outDir);
        // Tables first: the fonts take their glyphs from the string lists.
        buildTables(build);
        buildScripts(build);
        buildImages(build);
        buildSounds(build);
        buildAnimations(build);
        buildFonts(build);
        buildAreas(build);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vwdata build-sample: %s\n", e.what());
        return 1;
    }
    return 0;
}

const CommandRegistrar registrar("build-sample", &buildSample);

} // namespace

void Build::write(const std::string& name, const Bytes& bytes) const
{
    const std::filesystem::path path = outDir / name;
    // Written beside and renamed, so an interrupted build never leaves half a file.
    const std::filesystem::path temp = path.string() + ".part";
    if (!writeFile(temp.string(), bytes.data(), bytes.size()))
        throw SampleError("cannot write " + temp.string());
    std::filesystem::rename(temp, path);
}

} // namespace vwdata::sample
