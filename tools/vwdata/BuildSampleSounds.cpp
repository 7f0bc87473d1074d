// The sample's sounds, from sounds.txt. One line per sound:
//   effect NAME SIGNAL SECONDS FREQUENCY AMPLITUDE [TAG...]
//   music FILE SIGNAL SECONDS FREQUENCY AMPLITUDE [TAG...]
// SIGNAL: tone, noise or silence; TAGs are Ogg comments as they stand
// ("LOOPSTART=0"). Effects become NAME.ogg entries of SePack.arc; music
// becomes a loose file stored scrambled.
#include "vwdata/BuildSample.h"

#include "writers/MusicWriter.h"
#include "writers/OggWriter.h"
#include "writers/PackWriter.h"

namespace vwdata::sample {
namespace {

Bytes encode(const SourceLine& line, std::uint32_t rate, std::uint32_t channels)
{
    tools::OggSound s;
    s.rate = rate;
    s.channels = channels;
    const std::string& signal = line.at(2);
    if (signal == "tone")
        s.signal = tools::OggSound::Signal::Tone;
    else if (signal == "noise")
        s.signal = tools::OggSound::Signal::Noise;
    else if (signal == "silence")
        s.signal = tools::OggSound::Signal::Silence;
    else
        throw SampleError(line.where() + "unknown signal " + signal);
    const double seconds = line.real(3);
    if (seconds <= 0 || seconds > 60)
        throw SampleError(line.where() + "length out of range");
    s.frames = static_cast<std::uint64_t>(seconds * rate);
    s.frequency = static_cast<float>(line.real(4));
    s.amplitude = static_cast<float>(line.real(5));
    s.seed = static_cast<std::uint32_t>(line.number);
    for (size_t i = 6; i < line.fields.size(); ++i)
        s.comments.push_back(line.fields[i]);
    Bytes ogg = tools::writeOgg(s);
    if (ogg.empty())
        throw SampleError(line.where() + "the encoder refused the sound");
    return ogg;
}

} // namespace

void buildSounds(Build& build)
{
    std::vector<tools::PackFile> effects;
    for (const SourceLine& line : readSource(build.sampleDir / "sounds.txt")) {
        if (line.at(0) == "effect")
            effects.push_back({line.at(1) + ".ogg", encode(line, 22050, 1), 0});
        else if (line.at(0) == "music")
            build.write(line.at(1), tools::scrambleMusic(encode(line, 44100, 2)));
        else
            throw SampleError(line.where() + "expected effect or music");
    }
    build.write("SePack.arc", tools::writePack(effects, false));
}

} // namespace vwdata::sample
