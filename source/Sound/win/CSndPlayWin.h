#pragma once
// A player on the sound output: its buffer (a duplicate of an on-memory
// resource's, or a streaming resource's own), two 0..255 levels, a timed fade,
// end detection, and for a stream the thread that refills the halves.

#include "Core/File/RefPtr.h"
#include "Core/Types.h"
#include "Host/dsound/DirectSound.h"
#include "Sound/CSndPlay.h"
#include "Sound/CSndRes.h"

#include <atomic>

namespace Plum::Sound {

enum SndPlayState : u32 {
    SndPlayState_New = 0,
    SndPlayState_OnMemory = 15,
    SndPlayState_Streaming = 16,
    SndPlayState_Stopped = 17,
};

class CSndPlayWin : public CSndPlay {
public:
    static constexpr u32 kStreamStack = 0x2800;

    ~CSndPlayWin() override;

    void stop() override;
    void fadeTo(i16 levelA, i16 levelB, i16 frames) override;
    void setVolume(i16 levelA, i16 levelB) override;
    void attach(RefPtr<CSndRes> res) override;
    void reservedHook() override {}
    void run() override;
    void statusHook() override {}
    void recycle() override;

    void play(i32 loops, u32 unused, u8 levelA, u8 levelB, u32 unused2, u32 unused3);
    bool play_(u32 flags, bool rewind);
    void pause();
    void resume();
    void addRef();
    void release();

    bool isBusy() const { return state == SndPlayState_OnMemory || state == SndPlayState_Streaming; }

    RefPtr<CSndRes> res;
    std::atomic<i32> refCount{0};
    u32 state = SndPlayState_New;
    u8 levelA = 0;
    u8 levelB = 0;
    i16 fadeStartA = 0;
    i16 fadeStartB = 0;
    i16 fadeTargetA = 0;
    i16 fadeTargetB = 0;
    i16 fadeFrames = 0;
    i16 fadeCounter = 0;
    i32 loops = 0;
    CSndPlayWin* next = nullptr;
    CSndPlayWin* prev = nullptr;
    dsound::IDirectSoundBuffer8* buffer = nullptr;
    dsound::HANDLE streamThread = nullptr;
    // Set while a stream is paused: its stop notification is not its end.
    std::atomic<bool> paused{false};

private:
    static unsigned threadProc(void* self);
    void streamLoop();
    void clearFade();
    bool bufferPlaying();
};

// The pool's element type.
class CSndPlayer final : public CSndPlayWin {
public:
    ~CSndPlayer() override = default;
};

} // namespace Plum::Sound
