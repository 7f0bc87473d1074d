/*
 * Synthesises a tone, noise or silence and encodes it in memory with libvorbis, collecting the Ogg
 * pages in a byte vector. The three header packets go out first, then the samples pass in chunks
 * through analysis, bitrate management and the Ogg stream. The noise state lives in the writing
 * loop and is handed to the sample generator by reference, so a given seed yields the same sample
 * sequence.
 */
#include "writers/OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tools {
namespace {

void appendPage(std::vector<std::uint8_t>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

float sampleAt(const OggSound& s, std::uint64_t frame, std::uint32_t channel, std::uint32_t& noise)
{
    switch (s.signal) {
    case OggSound::Signal::Silence:
        return 0.0f;
    case OggSound::Signal::Noise:
        // The state advances once per sample and channel, so channels get different noise.
        // Dropping eight bits leaves 0..16777215, which the scaling maps to -1 up to just below 1.
        noise = noise * 1664525u + 1013904223u;
        return s.amplitude * (static_cast<float>(noise >> 8) / 8388608.0f - 1.0f);
    case OggSound::Signal::Tone:
        break;
    }
    // Channels after the first sound at 1.5 times the frequency: 440 Hz becomes 660 Hz.
    const double f = s.frequency * (channel == 0 ? 1.0 : 1.5);
    return s.amplitude * static_cast<float>(std::sin(2.0 * M_PI * f * static_cast<double>(frame) / s.rate));
}

} // namespace

std::vector<std::uint8_t> writeOgg(const OggSound& sound)
{
    std::vector<std::uint8_t> out;
    if (sound.channels == 0 || sound.rate == 0)
        return out;

    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, static_cast<long>(sound.channels), static_cast<long>(sound.rate),
            sound.quality) != 0) {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    for (const std::string& c : sound.comments) {
        // The library takes a non-const, NUL-terminated string, hence the copy.
        std::vector<char> text(c.begin(), c.end());
        text.push_back(0);
        vorbis_comment_add(&vc, text.data());
    }

    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // The seed doubles as the stream's serial number.
    ogg_stream_init(&os, static_cast<int>(sound.seed));

    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    // Flushing forces the headers out even on a part-filled page, so the audio begins on a fresh
    // one.
    while (ogg_stream_flush(&os, &page) != 0)
        appendPage(out, page);

    std::uint32_t noise = sound.seed;
    constexpr std::uint64_t kChunk = 1024;
    std::uint64_t done = 0;
    bool eos = false;
    bool ended = false;
    while (!eos) {
        // 44100 frames make 43 full chunks and a last one of 68; the next pass gets 0 and signals
        // the end.
        std::uint64_t n = std::min(kChunk, sound.frames - done);
        if (n == 0) {
            // A second empty pass means no end page came out, and stopping here keeps the loop
            // finite.
            if (ended)
                break;
            vorbis_analysis_wrote(&vd, 0); // end of stream
            ended = true;
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (std::uint64_t i = 0; i < n; ++i)
                for (std::uint32_t c = 0; c < sound.channels; ++c)
                    buffer[c][i] = sampleAt(sound, done + i, c, noise);
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            done += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) {
                    appendPage(out, page);
                    if (ogg_page_eos(&page))
                        eos = true;
                }
            }
        }
    }

    // The block and analysis state refer to the info structure, so it is cleared last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

} // namespace tools
