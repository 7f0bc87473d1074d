/*
 * Plays one attached resource and follows it to its end. An on-memory sound plays on its own clone
 * of the buffer; a stream plays on the resource's buffer while a thread refills it. run(), called
 * once per frame, moves the fade and calls stop() when the buffer has stopped by itself. stop()
 * waits for the stream thread before the buffer pointer is dropped, and recycle() relies on that
 * when it lets the resource go. The paused flag tells the thread whether a stopped buffer means a
 * pause or the end.
 */
#include "Sound/win/CSndPlayWin.h"

#include "Host/win32/Sync.h"
#include "Host/win32/Thread.h"
#include "Sound/SndLog.h"
#include "Sound/SndState.h"
#include "Sound/SoundLevel.h"
#include "Sound/win/CSndMgrWin.h"

#include <algorithm>

namespace Plum::Sound {

using namespace dsound;

// Stops nothing itself: the manager stops its players before it destroys them.
CSndPlayWin::~CSndPlayWin() = default;

void CSndPlayWin::addRef() { refCount.fetch_add(1); }

void CSndPlayWin::release()
{
    // fetch_sub returns the old count, so 1 marks the last reference. The player is then recycled
    // into the pool, not deleted.
    if (refCount.fetch_sub(1) == 1)
        recycle();
}

void CSndPlayWin::attach(RefPtr<CSndRes> r) { res = std::move(r); }

void CSndPlayWin::play(i32 loopArg, u32, u8 a, u8 b, u32, u32)
{
    loops = loopArg;
    paused = false;
    if (!res)
        return;
    res->loopsLeft = loopArg;
    if (res->mode == SndResMode_OnMemory) {
        buffer = res->CloneBuffer();
        // The state is set even when no clone was made, so the next run() finds a one-shot not
        // playing and ends it.
        state = SndPlayState_OnMemory;
        if (buffer) {
            // The volume goes on before the first sample sounds.
            fadeTo(a, b, 0);
            play_(DSBPLAY_TERMINATEBY_TIME | (loops != 0 ? DSBPLAY_LOOPING : 0), true);
        }
        return;
    }
    if (res->mode == SndResMode_Streaming) {
        // The buffer is borrowed from the resource, so stop() drops the pointer without releasing
        // a clone.
        buffer = res->buffer;
        state = SndPlayState_Streaming;
        streamThread = nullptr;
        if (!buffer)
            return;
        // The first half is in place before the buffer starts playing it.
        res->beginStream(loopArg);
        fadeTo(a, b, 0);
        // If this fails, no thread is started; the state is already set to streaming, so run()
        // sees the silent buffer and stops the player.
        if (!play_(DSBPLAY_LOOPING, true))
            return;
        streamThread = win32::_beginthreadex(nullptr, kStreamStack, &CSndPlayWin::threadProc, this, 0, nullptr);
        if (!streamThread) {
            sndLog(2, kSndPlayWinFile, __LINE__, "Plum::Sound::CSndPlayWin::play", "Stream thread failed!");
            buffer->Stop();
        }
        return;
    }
    sndLog(3, kSndPlayWinFile, __LINE__, "Plum::Sound::CSndPlayWin::play",
        "Wrong resource mode!" + std::to_string(res->mode));
}

bool CSndPlayWin::play_(u32 flags, bool rewind)
{
    if (!buffer)
        return false;
    // resume() passes false here to go on from where the pause left the buffer. A failed rewind is
    // logged, but playback is still tried.
    if (rewind) {
        HRESULT hr = buffer->SetCurrentPosition(0);
        if (!succeeded(hr))
            sndLog(2, kSndPlayWinFile, __LINE__, "Plum::Sound::CSndPlayWin::play_",
                withCode("SetCurrentPosition failed!", hr));
    }
    HRESULT hr = buffer->Play(0, 0, flags);
    if (!succeeded(hr)) {
        sndLog(2, kSndPlayWinFile, __LINE__, "Plum::Sound::CSndPlayWin::play_", withCode("Play failed!", hr));
        return false;
    }
    return true;
}

// For a stream the order matters. The thread leaves its loop only when it wakes to a buffer that
// is neither paused nor playing, so the flag is cleared and the buffer stopped before the wait.
// Refills and the stream's end use the manager's `lock`, so a caller holding it would wait
// forever.
void CSndPlayWin::stop()
{
    if (state == SndPlayState_OnMemory) {
        if (buffer)
            buffer->Stop();
        if (res)
            res->releaseClone(buffer);
        buffer = nullptr;
    } else if (state == SndPlayState_Streaming) {
        // A paused stream's thread is waiting on; this stop is its end.
        paused = false;
        if (buffer)
            buffer->Stop();
        if (streamThread) {
            win32::WaitForSingleObject(streamThread, win32::INFINITE);
            win32::CloseHandle(streamThread);
            streamThread = nullptr;
        }
        buffer = nullptr;
    } else {
        return;
    }
    state = SndPlayState_Stopped;
}

// With frames set, this only records the fade, starting from the current levels, and run() carries
// it out. Negative targets on both channels make it a fade-out that ends in stop(). With 0 frames
// it acts at once, and one negative level is enough to stop.
void CSndPlayWin::fadeTo(i16 a, i16 b, i16 frames)
{
    if (frames != 0) {
        fadeStartA = levelA;
        fadeStartB = levelB;
        fadeTargetA = a;
        fadeTargetB = b;
        fadeFrames = frames;
        fadeCounter = 0;
        return;
    }
    if (a >= 0 && b >= 0)
        setVolume(a, b);
    else
        stop();
}

void CSndPlayWin::setVolume(i16 a, i16 b)
{
    if (buffer) {
        HRESULT hr = buffer->SetVolume(volumeOfLevels(a, b));
        if (!succeeded(hr))
            sndLog(2, kSndPlayWinFile, __LINE__, "Plum::Sound::CSndPlayWin::setVolume",
                withCode("SetVolume failed! ", hr));
    }
    // The levels are stored even without a buffer, as the next fade starts from them; clamping
    // keeps them within a byte.
    levelA = static_cast<u8>(std::clamp<i16>(a, 0, 255));
    levelB = static_cast<u8>(std::clamp<i16>(b, 0, 255));
}

void CSndPlayWin::clearFade()
{
    fadeStartA = fadeStartB = fadeTargetA = fadeTargetB = 0;
    fadeFrames = fadeCounter = 0;
}

bool CSndPlayWin::bufferPlaying()
{
    if (!buffer)
        return false;
    DWORD status = 0;
    HRESULT hr = buffer->GetStatus(&status);
    // A failed query counts as not playing, so run() ends the sound instead of keeping its player
    // busy for good.
    if (!succeeded(hr)) {
        sndLog(2, kSndPlayWinFile, __LINE__, "Plum::Sound::CSndPlayWin::run", withCode("GetStatus failed!", hr));
        return false;
    }
    return (status & DSBSTATUS_PLAYING) != 0;
}

void CSndPlayWin::run()
{
    if (!isBusy())
        return;
    if (fadeFrames != 0) {
        // Counting before the division keeps the divisor at 1 or more. A fade from 200 to 100 over
        // 4 frames gives 175, 150 and 125, and the last frame takes the target itself, so rounding
        // cannot miss it.
        ++fadeCounter;
        i32 a, b;
        if (fadeCounter < fadeFrames) {
            const float share = static_cast<float>(fadeFrames) / static_cast<float>(fadeCounter);
            a = static_cast<i32>(fadeStartA - (fadeStartA - fadeTargetA) / share);
            b = static_cast<i32>(fadeStartB - (fadeStartB - fadeTargetB) / share);
        } else {
            a = fadeTargetA;
            b = fadeTargetB;
        }
        const bool outA = a < 0 || a > 255;
        const bool outB = b < 0 || b > 255;
        // Both channels below 0 end the sound. If only one is out of range, it is clamped and the
        // other goes on fading.
        if (outA && outB) {
            if (a < 0 && b < 0) {
                stop();
                clearFade();
                return;
            }
        } else {
            setVolume(static_cast<i16>(std::clamp(a, 0, 255)), static_cast<i16>(std::clamp(b, 0, 255)));
        }
        if (fadeCounter >= fadeFrames) {
            // Read before clearFade(), which sets the targets to 0.
            const bool stopping = fadeTargetA < 0 && fadeTargetB < 0;
            clearFade();
            if (stopping) {
                stop();
                return;
            }
        }
    }
    // The end of the sound: a one-shot whose buffer stopped, or any stream
    // whose buffer stopped while it was not paused (a counted stream ends so).
    if (state == SndPlayState_OnMemory && loops == 0 && !bufferPlaying())
        stop();
    else if (state == SndPlayState_Streaming && !paused && !bufferPlaying())
        stop();
}

void CSndPlayWin::pause()
{
    if (state != SndPlayState_Streaming || !buffer)
        return;
    // The flag goes up before the buffer stops, because the stop can wake the stream thread, which
    // would otherwise take it for the end.
    paused = true;
    buffer->Stop();
}

void CSndPlayWin::resume()
{
    if (state != SndPlayState_Streaming || !paused)
        return;
    // The flag is cleared only once the buffer plays again, so the thread never finds it both
    // unpaused and stopped in between. If playing fails, the stream stays paused and can be
    // resumed later.
    if (play_(DSBPLAY_LOOPING, false))
        paused = false;
}

void CSndPlayWin::recycle()
{
    // stop() needs the resource to give back the clone, and the stream thread uses it through a
    // raw pointer, so this comes before the reference is dropped. Joining the free list is last,
    // since the player can be taken again from then on.
    stop();
    state = SndPlayState_Stopped;
    res = nullptr;
    levelA = levelB = 0;
    clearFade();
    if (g_sndMgr)
        g_sndMgr->freePlayer(static_cast<CSndPlayer*>(this));
}

unsigned CSndPlayWin::threadProc(void* self)
{
    static_cast<CSndPlayWin*>(self)->streamLoop();
    return 0;
}

void CSndPlayWin::streamLoop()
{
    // A plain pointer is enough here, as recycle() waits for this thread before it drops the
    // resource.
    CSndRes* r = res.get();
    for (;;) {
        // Checked before each wait, so a thread that is already waiting notices the shutdown only
        // after it wakes.
        if (g_sndState.load() == kSndStateStopping)
            break;
        u32 e = r->waitForNotify();
        if (e == 0) {
            r->Write(1);
        } else if (e == 1) {
            r->Write(0);
        } else {
            // A pause stops the buffer too, and so does a resume racing it:
            // only a stop that is neither is the end of the stream.
            if (paused.load() || bufferPlaying())
                continue;
            break;
        }
    }
    // Reached from both exits, the shutdown as well as the end of the stream.
    r->endStream();
}

} // namespace Plum::Sound
