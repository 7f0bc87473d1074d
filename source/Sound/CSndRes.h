#pragma once
// One Ogg Vorbis sound made ready for output: decoded whole into one buffer
// (on memory), or decoded as it plays into the two halves of a buffer
// (streaming). Pooled by the sound manager and counted by references.

#include "Core/File/CFileHandle.h"
#include "Core/File/RefPtr.h"
#include "Core/Types.h"
#include "Host/dsound/DirectSound.h"

#include <vorbis/vorbisfile.h>

#include <atomic>

namespace Plum::Sound {

enum SndResMode : u32 { SndResMode_None = 0, SndResMode_Streaming = 2, SndResMode_OnMemory = 3 };

class CSndRes {
public:
    static constexpr u32 kOnMemoryFlags = dsound::DSBCAPS_CTRLVOLUME | dsound::DSBCAPS_CTRLPAN |
                                          dsound::DSBCAPS_GETCURRENTPOSITION2 | dsound::DSBCAPS_GLOBALFOCUS;
    static constexpr u32 kStreamingFlags = kOnMemoryFlags | dsound::DSBCAPS_CTRLPOSITIONNOTIFY;
    // The most PCM one on-memory sound may take; a longer one is cut there.
    static constexpr u64 kOnMemoryCap = 32u << 20;
    static constexpr u32 kReadChunk = 4096;

    CSndRes();
    ~CSndRes();
    CSndRes(const CSndRes&) = delete;
    CSndRes& operator=(const CSndRes&) = delete;

    void addRef();
    void release();

    // Sets the resource up from an Ogg Vorbis file. Data that cannot be played
    // leaves an on-memory resource without a buffer: it plays silence.
    void open(RefPtr<CFileHandle> handle);
    // A raw block: seven little-endian header words, then the data.
    void openRaw(const u8* block);
    // A text resource (no buffer).
    void openText(const char* text);

    void prepareOnMemory(const dsound::WAVEFORMATEX& format, u64 expectedBytes);
    void prepareStreaming(const dsound::WAVEFORMATEX& format);
    void createBuffer(const dsound::WAVEFORMATEX& format, u32 bytes, u32 flags, bool wantNotify);

    dsound::IDirectSoundBuffer8* CloneBuffer();
    void releaseClone(dsound::IDirectSoundBuffer8* clone);

    // Stream side, under the manager's lock: refills half 0 or 1.
    void Write(u32 half);
    // Decodes `n` bytes into `destination` with the loop handling.
    void write(u8* destination, u32 n);
    u32 waitForNotify();
    void endStream();

    // Starts a stream from its beginning: the counted loops, and the first
    // half filled before the buffer plays.
    void beginStream(i32 loops);

    void destroy();

    std::atomic<u32> refCount{0};
    RefPtr<CFileHandle> file;
    dsound::IDirectSoundBuffer8* buffer = nullptr;
    dsound::IDirectSoundNotify* notify = nullptr;
    dsound::HANDLE events[3] = {};
    OggVorbis_File decoder{};
    bool decoderOpen = false;
    u8* data = nullptr;
    u32 dataSize = 0;
    u32 readPos = 0;
    u64 loopStart = 0; // bytes
    u64 loopEnd = 0;   // bytes
    u64 decodePos = 0; // bytes of PCM decoded so far, from the start of the stream
    i32 loopsLeft = 0;
    u32 halfSize = 0;
    u32 bytesPerSecond = 0;
    u32 blockAlign = 0;
    std::atomic<i32> cloneCount{0};
    u32 mode = SndResMode_None;

    // After the last loop end: the halves still to write (silence) before the
    // buffer is stopped, so the last loop plays to its end.
    u32 drainWrites = 0;
    bool streamEnded = false;

    // Raw-block fields.
    u32 rawKind = 0;
    u32 rawDataSize = 0;
    u32 rawWords[3] = {};
    u64 rawValue = 0;
    u8 rawFlag = 0;
    const u8* rawData = nullptr;
    u8* text = nullptr;
    u8 rawBlock = 0;

    CSndRes* next = nullptr;
    CSndRes* prev = nullptr;

private:
    // Leaves the resource playing silence after a data error.
    void failSoftly(const char* function, int line, const std::string& message);
    // Decodes exactly `n` bytes, padding with silence when the stream runs dry.
    void decodeInto(u8* destination, u32 n);
    void seekToLoopStart();
    void closeDecoder();
    void closeEvents();
};

} // namespace Plum::Sound
