/*
 * Opens the default SDL audio device, whose callback pulls samples from the mixer on SDL's audio
 * thread. The object shares ownership of the mixer and holds one count on SDL's audio subsystem,
 * which it gives back after closing the device.
 */
#include "Host/dsound/SdlAudioOutput.h"

#include "Host/dsound/Mixer.h"
#include "Host/dsound/PcmFormat.h"

#include <SDL.h>

namespace dsound {

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(std::shared_ptr<Mixer> mixer)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return nullptr;
    std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput(std::move(mixer)));
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(kOutputRate);
    want.format = AUDIO_S16SYS;
    want.channels = kOutputChannels;
    want.samples = 1024;
    want.callback = &SdlAudioOutput::callback;
    want.userdata = out.get();
    SDL_AudioSpec have{};
    // SDL converts to whatever the device takes.
    out->m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (out->m_device == 0) {
        // m_device is still 0, so the destructor will not quit the subsystem a second time.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(out->m_device, 0);
    return out;
}

SdlAudioOutput::~SdlAudioOutput()
{
    if (m_device) {
        // Closing comes first because it ends the callbacks, which use m_mixer.
        SDL_CloseAudioDevice(m_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioOutput::callback(void* self, std::uint8_t* stream, int len)
{
    auto* out = static_cast<SdlAudioOutput*>(self);
    // A 16-bit stereo frame takes 4 bytes, so 4096 bytes are 1024 frames.
    out->m_mixer->mix(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(len) / 4);
}

} // namespace dsound
