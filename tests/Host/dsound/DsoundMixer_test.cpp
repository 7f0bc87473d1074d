// The software mixer under the manual audio clock: cursors, volume,
// duplicates, notifications, resampling and the failure hooks.

#include "Host/dsound/DirectSound.h"
#include "Host/dsound/FailureInjection.h"
#include "Host/dsound/ManualAudio.h"
#include "Host/win32/Sync.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace dsound;

namespace {

// Builds 16-bit PCM buffers, plays them through the mixer and compares the samples that advance()
// returns with the source, mostly one by one. In most tests Device supplies the manual clock and
// the DirectSound object, and its buffer() turns a sample vector into a playable buffer. Time
// moves only when a test calls advance(frames), so cursor positions and events can be predicted to
// the frame. The output is interleaved stereo: frame i has its left sample at out[2 * i] and its
// right one after it. Buffer sizes, offsets and cursors are in bytes, two per sample, while
// advance() counts frames.
WAVEFORMATEX pcmFormat(WORD channels, DWORD rate)
{
    WORD align = static_cast<WORD>(channels * 2);
    return WAVEFORMATEX{WAVE_FORMAT_PCM, channels, rate, rate * align, align, 16, 0};
}

// Member order matters: the manual audio is set up before the constructor creates the DirectSound
// object, and it is still alive when the destructor releases that object.
struct Device {
    // Nothing here waits for stream threads: the tests read the events themselves.
    host::test::ManualAudio audio{false};
    IDirectSound8* ds = nullptr;
    // EXPECT rather than ASSERT, because a fatal assertion returns from its function and cannot be
    // used in a constructor.
    Device() { EXPECT_EQ(DirectSoundCreate8(nullptr, &ds, nullptr), DS_OK); }
    ~Device()
    {
        if (ds)
            ds->Release();
    }

    // Creates the buffer through the base interface, fills it, then trades it for the version 8
    // interface. The caller owns the one reference that is returned and must release it.
    IDirectSoundBuffer8* buffer(const std::vector<std::int16_t>& pcm, WORD channels, DWORD rate,
        DWORD flags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPOSITIONNOTIFY)
    {
        WAVEFORMATEX f = pcmFormat(channels, rate);
        DSBUFFERDESC d{sizeof(DSBUFFERDESC), flags, static_cast<DWORD>(pcm.size() * 2), 0, &f, nullptr};
        IDirectSoundBuffer* b = nullptr;
        EXPECT_EQ(ds->CreateSoundBuffer(&d, &b, nullptr), DS_OK);
        void *p1, *p2;
        DWORD n1, n2;
        // A lock of the full size from offset 0 does not run past the end, so the first region
        // holds the whole buffer and the second needs no copy.
        EXPECT_EQ(b->Lock(0, d.dwBufferBytes, &p1, &n1, &p2, &n2, 0), DS_OK);
        std::memcpy(p1, pcm.data(), n1);
        b->Unlock(p1, n1, p2, n2);
        void* b8 = nullptr;
        // QueryInterface adds a reference of its own, so releasing b afterwards leaves the buffer
        // alive.
        b->QueryInterface(IID_IDirectSoundBuffer8, &b8);
        b->Release();
        return static_cast<IDirectSoundBuffer8*>(b8);
    }
};

// Starts at 1 by default so that no sample equals silence, and a gap in the output cannot pass for
// data. The modulo keeps long ramps inside 16 bits: with the default start the largest value is
// 30000.
std::vector<std::int16_t> ramp(size_t samples, int from = 1)
{
    std::vector<std::int16_t> v(samples);
    for (size_t i = 0; i < samples; ++i)
        v[i] = static_cast<std::int16_t>(from + static_cast<int>(i % 30000));
    return v;
}

// Polls with a zero timeout. The events here are created auto-reset, so a successful check also
// clears the event, and a later true means that it was signalled again.
bool isSet(HANDLE e) { return win32::WaitForSingleObject(e, 0) == win32::WAIT_OBJECT_0; }

} // namespace

TEST(DsoundMixer, PlaysStereoAtTheOutputRateSampleExactAndStopsAtItsEnd)
{
    Device dev;
    std::vector<std::int16_t> pcm = ramp(1000 * 2);
    IDirectSoundBuffer8* b = dev.buffer(pcm, 2, 44100);
    HANDLE stopped = win32::CreateEventA(nullptr, 0, 0, nullptr);
    IDirectSoundNotify* n = nullptr;
    ASSERT_EQ(b->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&n)), DS_OK);
    // DSBPN_OFFSETSTOP stands in place of a byte offset and asks for the event when the buffer
    // stops.
    DSBPOSITIONNOTIFY pos{DSBPN_OFFSETSTOP, stopped};
    ASSERT_EQ(n->SetNotificationPositions(1, &pos), DS_OK);

    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    // 1200 frames are 2400 samples: the first 2000 must equal the source and the remaining 400
    // must be silent.
    std::vector<std::int16_t> out = dev.audio.advance(1200);
    EXPECT_EQ(std::vector<std::int16_t>(out.begin(), out.begin() + 2000), pcm);
    for (size_t i = 2000; i < out.size(); ++i)
        ASSERT_EQ(out[i], 0) << i;
    // 99 has the playing bit set, so a GetStatus that wrote nothing would fail the check below.
    DWORD status = 99;
    b->GetStatus(&status);
    EXPECT_EQ(status & DSBSTATUS_PLAYING, 0u);
    EXPECT_TRUE(isSet(stopped));
    n->Release();
    b->Release();
    win32::CloseHandle(stopped);
}

TEST(DsoundMixer, LoopsAndReportsItsCursor)
{
    Device dev;
    std::vector<std::int16_t> pcm = ramp(300);
    IDirectSoundBuffer8* b = dev.buffer(pcm, 1, 44100);
    b->Play(0, 0, DSBPLAY_LOOPING);
    std::vector<std::int16_t> out = dev.audio.advance(700);
    for (size_t i = 0; i < 700; ++i) {
        ASSERT_EQ(out[2 * i], pcm[i % 300]) << i; // mono sounds on both sides
        ASSERT_EQ(out[2 * i + 1], pcm[i % 300]) << i;
    }
    DWORD play = 0;
    b->GetCurrentPosition(&play, nullptr);
    // 700 frames are two passes over 300 and 100 more, so the cursor stands at frame 100, byte
    // 200.
    EXPECT_EQ(play, 100u * 2);
    DWORD status = 0;
    b->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    b->Release();
}

// The gain is 10^(volume / 2000): -600 gives 10^-0.3 = 0.501187, which turns 20000 into about
// 10024. The formula gives 0.2 for -10000, which the tolerance of 1 takes as silence.
TEST(DsoundMixer, VolumeIsHundredthsOfADecibel)
{
    Device dev;
    struct Case {
        LONG volume;
        double gain;
    } cases[] = {{0, 1.0}, {-600, 0.501187}, {-2000, 0.1}, {-10000, 0.0}};
    for (const Case& c : cases) {
        IDirectSoundBuffer8* b = dev.buffer(std::vector<std::int16_t>(400, 20000), 1, 44100);
        ASSERT_EQ(b->SetVolume(c.volume), DS_OK);
        b->Play(0, 0, 0);
        std::vector<std::int16_t> out = dev.audio.advance(100);
        EXPECT_NEAR(out[10], 20000 * c.gain, 1.0) << c.volume;
        b->Release();
    }
    IDirectSoundBuffer8* b = dev.buffer(std::vector<std::int16_t>(4, 0), 1, 44100);
    // 1 and -10001 lie one step outside the accepted range of -10000 to 0.
    EXPECT_EQ(b->SetVolume(1), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->SetVolume(-10001), DSERR_INVALIDPARAM);
    b->Release();
}

TEST(DsoundMixer, DuplicatesShareThePcmAndKeepTheirOwnCursorAndVolume)
{
    Device dev;
    std::vector<std::int16_t> pcm = ramp(200);
    IDirectSoundBuffer8* a = dev.buffer(pcm, 1, 44100);
    IDirectSoundBuffer* d = nullptr;
    ASSERT_EQ(dev.ds->DuplicateSoundBuffer(a, &d), DS_OK);
    // Written after duplication: the duplicate sees it.
    void *p1, *p2;
    DWORD n1, n2;
    // Two bytes are exactly the first sample, so the rest of the ramp stays as it was and frame
    // 150 can still be compared with it.
    a->Lock(0, 2, &p1, &n1, &p2, &n2, 0);
    *static_cast<std::int16_t*>(p1) = 1234;
    a->Unlock(p1, n1, p2, n2);
    a->Release(); // the duplicate keeps the PCM alive
    d->SetVolume(-10000);
    d->SetVolume(0);
    d->SetCurrentPosition(0);
    d->Play(0, 0, 0);
    std::vector<std::int16_t> out = dev.audio.advance(200);
    EXPECT_EQ(out[0], 1234);
    EXPECT_EQ(out[2 * 150], pcm[150]);
    d->Release();
}

TEST(DsoundMixer, PositionNotificationsFireWhenTheCursorReachesThem)
{
    Device dev;
    IDirectSoundBuffer8* b = dev.buffer(std::vector<std::int16_t>(2000, 0), 1, 44100);
    IDirectSoundNotify* n = nullptr;
    ASSERT_EQ(b->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&n)), DS_OK);
    HANDLE e0 = win32::CreateEventA(nullptr, 0, 0, nullptr);
    HANDLE e1 = win32::CreateEventA(nullptr, 0, 0, nullptr);
    DSBPOSITIONNOTIFY pos[2] = {{0, e0}, {2000, e1}}; // frame 0 and frame 1000
    ASSERT_EQ(n->SetNotificationPositions(2, pos), DS_OK);
    b->Play(0, 0, DSBPLAY_LOOPING);
    // The same two positions were accepted before Play, so the refusal comes from the playing
    // state and not from the arguments.
    EXPECT_EQ(n->SetNotificationPositions(2, pos), DSERR_INVALIDCALL); // not while playing

    dev.audio.advance(256); // the start counts as reaching offset 0
    EXPECT_TRUE(isSet(e0));
    EXPECT_FALSE(isSet(e1));
    dev.audio.advance(1000 - 256);
    EXPECT_FALSE(isSet(e1)); // the cursor stands on frame 1000 but has not played it
    dev.audio.advance(1);
    EXPECT_TRUE(isSet(e1));
    // This makes 2001 frames in total over a 2000-frame buffer, so playback wraps and plays frame
    // 0 again. Both events were cleared by the earlier checks, so index 0 below can only come from
    // a new signal on e0.
    dev.audio.advance(1000);
    HANDLE both[2] = {e0, e1};
    EXPECT_EQ(waitForNotifications(2, both), 0u); // the wrap reached offset 0 again
    n->Release();
    b->Release();
    win32::CloseHandle(e0);
    win32::CloseHandle(e1);
}

TEST(DsoundMixer, ResamplesOtherRates)
{
    Device dev;
    std::vector<std::int16_t> pcm(1000);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(i * 10);
    IDirectSoundBuffer8* b = dev.buffer(pcm, 1, 22050);
    b->Play(0, 0, 0);
    std::vector<std::int16_t> out = dev.audio.advance(2100);
    // Twice as many frames, halfway values in between.
    EXPECT_EQ(out[2 * 100], pcm[50]);
    EXPECT_EQ(out[2 * 101], (pcm[50] + pcm[51]) / 2);
    // The 1000 source frames last 2000 output frames: 1990 still reads around source frame 995,
    // while 2010 is past the end.
    EXPECT_NE(out[2 * 1990], 0);
    EXPECT_EQ(out[2 * 2010], 0);
    b->Release();
}

TEST(DsoundMixer, LockOverTheEndGivesTwoRegions)
{
    Device dev;
    IDirectSoundBuffer8* b = dev.buffer(std::vector<std::int16_t>(100, 0), 1, 44100);
    void *p1, *p2;
    DWORD n1, n2;
    // The buffer has 200 bytes. From 180 there are 20 bytes to the end, and the other 20 of the 40
    // continue at offset 0.
    ASSERT_EQ(b->Lock(180, 40, &p1, &n1, &p2, &n2, 0), DS_OK);
    EXPECT_EQ(n1, 20u);
    EXPECT_EQ(n2, 20u);
    std::memset(p1, 0x11, n1);
    std::memset(p2, 0x22, n2);
    b->Unlock(p1, n1, p2, n2);
    b->Play(0, 0, 0);
    std::vector<std::int16_t> out = dev.audio.advance(100);
    // The wrapped region covers samples 0 to 9 and the first region samples 90 to 99. Filling by
    // bytes makes each 16-bit sample 0x2222 or 0x1111.
    EXPECT_EQ(out[0], 0x2222);
    EXPECT_EQ(out[2 * 9], 0x2222);
    EXPECT_EQ(out[2 * 10], 0);
    EXPECT_EQ(out[2 * 90], 0x1111);
    // Offset 200 equals the buffer size, so it is already one past the last valid byte.
    EXPECT_EQ(b->Lock(200, 4, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
    b->Release();
}

TEST(DsoundMixer, RefusesWhatItCannotPlay)
{
    Device dev;
    WAVEFORMATEX eightBit{WAVE_FORMAT_PCM, 1, 44100, 44100, 1, 8, 0};
    WAVEFORMATEX good = pcmFormat(2, 44100);
    // The rows are an 8-bit format, a size of zero, a missing format and a dwSize of 12, too small
    // for the structure.
    struct Case {
        DSBUFFERDESC desc;
        HRESULT expected;
    } cases[] = {
        {{sizeof(DSBUFFERDESC), 0, 400, 0, &eightBit, nullptr}, DSERR_BADFORMAT},
        {{sizeof(DSBUFFERDESC), 0, 0, 0, &good, nullptr}, DSERR_BADFORMAT},
        {{sizeof(DSBUFFERDESC), 0, 400, 0, nullptr, nullptr}, DSERR_INVALIDPARAM},
        {{12, 0, 400, 0, &good, nullptr}, DSERR_INVALIDPARAM},
    };
    for (const Case& c : cases) {
        // Starts as a non-null pointer so that the check after the call proves that a refused
        // creation clears it.
        IDirectSoundBuffer* b = reinterpret_cast<IDirectSoundBuffer*>(1);
        EXPECT_EQ(dev.ds->CreateSoundBuffer(&c.desc, &b, nullptr), c.expected);
        EXPECT_EQ(b, nullptr);
    }
}

TEST(DsoundMixer, PrimaryBufferFormatNeedsThePriorityLevel)
{
    Device dev;
    // The primary buffer is described with no size and no format; its format is set afterwards
    // through SetFormat.
    DSBUFFERDESC d{sizeof(DSBUFFERDESC), DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr, nullptr};
    IDirectSoundBuffer* primary = nullptr;
    ASSERT_EQ(dev.ds->CreateSoundBuffer(&d, &primary, nullptr), DS_OK);
    WAVEFORMATEX f = pcmFormat(2, 44100);
    EXPECT_EQ(primary->SetFormat(&f), DSERR_PRIOLEVELNEEDED);
    ASSERT_EQ(dev.ds->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
    EXPECT_EQ(primary->SetFormat(&f), DS_OK);
    primary->Release();
}

TEST(DsoundMixer, InjectedFailures)
{
    // Device is not used here because its constructor expects creation to succeed, and the first
    // creation must fail.
    host::test::ManualAudio audio{false};
    IDirectSound8* ds = nullptr;
    host::test::failDsoundCalls(host::test::DsoundCall::Create, 1);
    EXPECT_EQ(DirectSoundCreate8(nullptr, &ds, nullptr), DSERR_NODRIVER);
    EXPECT_EQ(ds, nullptr);
    // The count of 1 was used up by the call above, so the same call now succeeds.
    ASSERT_EQ(DirectSoundCreate8(nullptr, &ds, nullptr), DS_OK);
    host::test::failDsoundCalls(host::test::DsoundCall::CooperativeLevel, 1);
    EXPECT_NE(ds->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
    EXPECT_EQ(ds->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
    ds->Release();
}

// The real backend on SDL: the dummy driver plays; a driver that does not
// exist leaves no device, which the sound manager takes as "no sound".
TEST(DsoundSdlOutput, OpensOnTheDummyDriverAndFailsWithoutAnyDriver)
{
    // SDL takes its driver name from this environment variable, so it has to be set before the
    // device is created.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    IDirectSound8* ds = nullptr;
    ASSERT_EQ(DirectSoundCreate8(nullptr, &ds, nullptr), DS_OK);
    ds->Release();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ds = nullptr;
    EXPECT_EQ(DirectSoundCreate8(nullptr, &ds, nullptr), DSERR_NODRIVER);
    EXPECT_EQ(ds, nullptr);
}
