/*
 * Decodes Ogg Vorbis bytes held in memory into DirectSound buffers. Opening a file loads its
 * bytes, starts a decoder that reads them through callbacks, and then either decodes the whole
 * sound into one buffer or prepares a streaming buffer of two halves. A stream starts with its
 * first half filled; position events then tell the waiting caller when to have another half
 * written, until the last loop has drained. Opening and stream writes share the manager's
 * recursive lock. Dropping the last reference clears the resource and gives it back to the
 * manager.
 */
#include "Sound/CSndRes.h"

#include "Core/App/PlatformGlobals.h"
#include "Core/File/FileMgr.h"
#include "Core/Memory/juniper/jnMemory.h"
#include "Host/win32/Sync.h"
#include "Sound/LoopTags.h"
#include "Sound/SndLog.h"
#include "Sound/win/CSndMgrWin.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace Plum::Sound {
namespace {

using namespace dsound;

// Memory callbacks: the decoder reads the file's bytes held by the resource.
size_t memRead(void* dst, size_t size, size_t count, void* source)
{
    auto* r = static_cast<CSndRes*>(source);
    // Multiplied in 64 bits so the product cannot wrap before it is cut to the bytes left; at the
    // end of the data the result is 0, which the decoder takes as end of file.
    u64 n = static_cast<u64>(size) * count;
    u64 left = r->readPos < r->dataSize ? r->dataSize - r->readPos : 0;
    n = std::min(n, left);
    if (n) {
        std::memcpy(dst, r->data + r->readPos, n);
        r->readPos += static_cast<u32>(n);
    }
    return static_cast<size_t>(n);
}

int memSeek(void* source, ogg_int64_t offset, int whence)
{
    auto* r = static_cast<CSndRes*>(source);
    i64 target;
    switch (whence) {
    case SEEK_SET:
        target = offset;
        break;
    case SEEK_CUR:
        target = static_cast<i64>(r->readPos) + offset;
        break;
    case SEEK_END:
        target = static_cast<i64>(r->dataSize) + offset;
        break;
    default:
        return -1;
    }
    // A seek outside the bytes is refused instead of leaving a wild position.
    if (target < 0 || target > static_cast<i64>(r->dataSize))
        return -1;
    r->readPos = static_cast<u32>(target);
    return 0;
}

// The bytes belong to the resource, so closing the decoder must not free them.
int memClose(void*) { return 0; }

long memTell(void* source) { return static_cast<long>(static_cast<CSndRes*>(source)->readPos); }

// Working seek and tell callbacks make the source seekable for the decoder, which ov_pcm_total and
// ov_pcm_seek depend on.
const ov_callbacks kMemoryCallbacks = {memRead, memSeek, memClose, memTell};

u32 readLe32(const u8* p) { return u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24; }

} // namespace

CSndRes::CSndRes() = default;

CSndRes::~CSndRes()
{
    // destroy nulls each pointer it gives up, so a destructor run after it releases nothing twice.
    closeDecoder();
    closeEvents();
    if (notify)
        notify->Release();
    if (buffer)
        buffer->Release();
    jn::memory::free(data);
    jn::memory::free(text);
}

void CSndRes::addRef() { refCount.fetch_add(1); }

void CSndRes::release()
{
    // fetch_sub returns the old count, so only the thread that takes it from 1 to 0 runs destroy.
    if (refCount.fetch_sub(1) == 1)
        destroy();
}

void CSndRes::failSoftly(const char* function, int line, const std::string& message)
{
    sndLog(2, kSndResFile, line, function, message);
    // The decoder goes before the bytes its callbacks read. The caller gets no error code, only a
    // resource without data and a log line.
    closeDecoder();
    jn::memory::free(data);
    data = nullptr;
    dataSize = 0;
    readPos = 0;
    mode = SndResMode_OnMemory;
}

void CSndRes::open(RefPtr<CFileHandle> handle)
{
    static const char* const kFn = "Plum::Sound::CSndRes::open";
    std::lock_guard<std::recursive_mutex> guard(g_sndMgr->lock);
    file = handle;
    rawBlock = 0;
    if (!handle) {
        failSoftly(kFn, __LINE__, "No sound file.");
        return;
    }

    dataSize = handle->size;
    readPos = 0;
    if (dataSize == 0) {
        failSoftly(kFn, __LINE__, std::string("Sound file is empty: ") + handle->path);
        return;
    }
    data = static_cast<u8*>(jn::memory::alloc(dataSize, 1));
    if (!data) {
        failSoftly(kFn, __LINE__, std::string("Sound file does not fit in memory: ") + handle->path);
        return;
    }
    bool read;
    // A resident file's bytes are copied, not borrowed, so that `data` is the resource's own to
    // free whichever way it was filled.
    if (handle->getState() == FileHandleState_Resident) {
        read = handle->data != nullptr;
        if (read)
            std::memcpy(data, handle->data, dataSize);
    } else {
        read = handle->readAll(1, false, nullptr, nullptr, data);
    }
    if (!read) {
        failSoftly(kFn, __LINE__, std::string("Sound file could not be read: ") + handle->path);
        return;
    }

    int opened = ov_open_callbacks(this, &decoder, nullptr, 0, kMemoryCallbacks);
    if (opened < 0) {
        failSoftly(kFn, __LINE__, withCode("ov_open_callbacks failed! ", opened));
        return;
    }
    // Set only after a successful open, so closeDecoder never clears a decoder that failed to
    // start.
    decoderOpen = true;
    vorbis_info* info = ov_info(&decoder, -1);
    if (!info) {
        failSoftly(kFn, __LINE__, "ov_info failed!");
        return;
    }
    if (info->channels < 1 || info->channels > 2 || info->rate < 100 || info->rate > 192000) {
        failSoftly(kFn, __LINE__,
            "Unsupported sound format: " + std::to_string(info->channels) + " channels at " +
                std::to_string(info->rate) + " Hz");
        return;
    }
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(info->channels);
    format.nSamplesPerSec = static_cast<DWORD>(info->rate);
    format.wBitsPerSample = 16;
    // Each 16-bit sample takes 2 bytes per channel: stereo at 44100 Hz gives a block of 4 bytes
    // and 176400 bytes per second.
    format.nBlockAlign = static_cast<WORD>(format.nChannels * 2);
    format.nAvgBytesPerSec = format.nBlockAlign * format.nSamplesPerSec;
    blockAlign = format.nBlockAlign;

    // Counts sample frames, not bytes, and a negative result is an error code.
    ogg_int64_t total = ov_pcm_total(&decoder, -1);
    if (total <= 0) {
        failSoftly(kFn, __LINE__, withCode("ov_pcm_total failed! ", static_cast<long>(total)));
        return;
    }

    vorbis_comment* vc = ov_comment(&decoder, -1);
    LoopTags tags = vc ? parseLoopTags(vc->user_comments, vc->comment_lengths, vc->comments) : LoopTags{};
    LoopRange loop = resolveLoop(tags, static_cast<u64>(total));
    // Loop points are turned from sample frames into bytes, the unit of decodePos: in stereo,
    // frame 1000 becomes 4000.
    loopStart = loop.start * blockAlign;
    loopEnd = loop.end * blockAlign;

    // A streamed sound keeps its bytes and its decoder open, because Write goes on decoding from
    // them during playback.
    if (tags.streaming) {
        prepareStreaming(format);
    } else {
        prepareOnMemory(format, static_cast<u64>(total) * blockAlign);
        // The decoded sound lives in its buffer.
        jn::memory::free(data);
        data = nullptr;
        dataSize = 0;
    }
}

void CSndRes::prepareOnMemory(const WAVEFORMATEX& format, u64 expectedBytes)
{
    static const char* const kFn = "Plum::Sound::CSndRes::prepareOnMemory";
    mode = SndResMode_OnMemory;
    u64 capacity = expectedBytes;
    if (capacity > kOnMemoryCap) {
        sndLog(2, kSndResFile, __LINE__, kFn, "Sound file is too big.");
        capacity = kOnMemoryCap;
    }
    // The cap may fall inside a sample frame, so the size is rounded down to whole frames.
    capacity -= capacity % format.nBlockAlign;
    u8* pcm = capacity ? static_cast<u8*>(jn::memory::alloc(static_cast<u32>(capacity), 16)) : nullptr;
    u64 decoded = 0;
    if (pcm) {
        int section = 0;
        // A stream that gives more than it announced is cut at its length.
        while (decoded < capacity) {
            int want = static_cast<int>(std::min<u64>(kReadChunk, capacity - decoded));
            // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples, which is what
            // the buffer format promises. A read may give less than asked, hence the loop; an end
            // or an error keeps what was decoded so far.
            long got = ov_read(&decoder, reinterpret_cast<char*>(pcm + decoded), want, 0, 2, 1, &section);
            if (got <= 0)
                break;
            decoded += static_cast<u64>(got);
        }
        decoded -= decoded % format.nBlockAlign;
    }
    closeDecoder();

    if (decoded) {
        // Sized by what was really decoded, so a stream shorter than announced leaves no unset
        // bytes at the buffer's end.
        createBuffer(format, static_cast<u32>(decoded), kOnMemoryFlags, false);
        if (buffer) {
            void* p1 = nullptr;
            void* p2 = nullptr;
            DWORD n1 = 0, n2 = 0;
            HRESULT hr = buffer->Lock(0, static_cast<DWORD>(decoded), &p1, &n1, &p2, &n2, 0);
            if (!succeeded(hr)) {
                sndLog(2, kSndResFile, __LINE__, kFn, withCode("Sound Buffer Lock failed!", hr));
            } else {
                std::memcpy(p1, pcm, n1);
                // Lock may hand out the range in two pieces, and the PCM runs on from the first
                // into the second.
                if (p2 && n2)
                    std::memcpy(p2, pcm + n1, n2);
                buffer->Unlock(p1, n1, p2, n2);
            }
        }
    } else {
        sndLog(2, kSndResFile, __LINE__, kFn, "Sound file holds no sound.");
    }
    jn::memory::free(pcm);
}

void CSndRes::prepareStreaming(const WAVEFORMATEX& format)
{
    static const char* const kFn = "Plum::Sound::CSndRes::prepareStreaming";
    mode = SndResMode_Streaming;
    // Each half holds one second of sound: for stereo at 44100 Hz the halves are 176400 bytes and
    // the buffer 352800.
    halfSize = bytesPerSecond = format.nAvgBytesPerSec;
    createBuffer(format, 2 * halfSize, kStreamingFlags, true);
    if (!buffer)
        return;
    // Auto-reset events, initially unset: a wait that one of them ends also clears it, so each
    // notification wakes the waiter once.
    for (auto& e : events)
        e = win32::CreateEventA(nullptr, win32::FALSE, win32::FALSE, nullptr);
    if (!notify)
        return;
    // Event 0 fires as the play cursor enters the first half, event 1 as it enters the second, and
    // event 2 when the buffer stops. The half just entered is playing, so the other one is free to
    // be refilled.
    DSBPOSITIONNOTIFY positions[3] = {{0, events[0]}, {halfSize, events[1]}, {DSBPN_OFFSETSTOP, events[2]}};
    HRESULT hr = notify->SetNotificationPositions(3, positions);
    if (!succeeded(hr))
        sndLog(2, kSndResFile, __LINE__, kFn, withCode("SetNotificationPositions failed!", hr));
}

void CSndRes::createBuffer(const WAVEFORMATEX& format, u32 bytes, u32 flags, bool wantNotify)
{
    static const char* const kFn = "Plum::Sound::CSndRes::createBuffer";
    // Both stay null on failure, and the callers test them to see what they got.
    buffer = nullptr;
    notify = nullptr;
    IDirectSound8* device = g_sndMgr ? g_sndMgr->device() : nullptr;
    if (!device)
        return;
    WAVEFORMATEX fmt = format;
    DSBUFFERDESC desc{sizeof(DSBUFFERDESC), flags, bytes, 0, &fmt, nullptr};
    IDirectSoundBuffer* first = nullptr;
    HRESULT hr = device->CreateSoundBuffer(&desc, &first, nullptr);
    if (!succeeded(hr)) {
        sndLog(2, kSndResFile, __LINE__, kFn, withCode("CreateSoundBuffer failed!", hr));
        return;
    }
    void* out = nullptr;
    hr = first->QueryInterface(IID_IDirectSoundBuffer8, &out);
    if (!succeeded(hr))
        sndLog(2, kSndResFile, __LINE__, kFn, withCode("QueryInterface failed!", hr));
    else
        buffer = static_cast<IDirectSoundBuffer8*>(out);
    if (wantNotify) {
        out = nullptr;
        hr = first->QueryInterface(IID_IDirectSoundNotify, &out);
        if (!succeeded(hr))
            sndLog(2, kSndResFile, __LINE__, kFn, withCode("QueryInterface failed!", hr));
        else
            notify = static_cast<IDirectSoundNotify*>(out);
    }
    // The interfaces queried above hold references of their own, so this first one is dropped
    // whether or not the queries worked.
    first->Release();
}

IDirectSoundBuffer8* CSndRes::CloneBuffer()
{
    static const char* const kFn = "Plum::Sound::CSndRes::CloneBuffer";
    // Counted before anything can fail, so a null result counts too: every call needs one
    // releaseClone, even with null.
    cloneCount.fetch_add(1);
    IDirectSound8* device = g_sndMgr ? g_sndMgr->device() : nullptr;
    if (!buffer || !device)
        return nullptr;
    // A duplicate shares the original's sample memory but has its own play position.
    IDirectSoundBuffer* dup = nullptr;
    HRESULT hr = device->DuplicateSoundBuffer(buffer, &dup);
    if (!succeeded(hr)) {
        sndLog(2, kSndResFile, __LINE__, kFn, withCode("DuplicateSoundBuffer failed!", hr));
        return nullptr;
    }
    void* out = nullptr;
    hr = dup->QueryInterface(IID_IDirectSoundBuffer8, &out);
    dup->Release();
    if (!succeeded(hr)) {
        sndLog(2, kSndResFile, __LINE__, kFn, withCode("QueryInterface failed!", hr));
        return nullptr;
    }
    return static_cast<IDirectSoundBuffer8*>(out);
}

void CSndRes::releaseClone(IDirectSoundBuffer8* clone)
{
    if (clone)
        clone->Release();
    cloneCount.fetch_sub(1);
}

void CSndRes::beginStream(i32 loops)
{
    std::lock_guard<std::recursive_mutex> guard(g_sndMgr->lock);
    // A negative count loops for ever. Both 0 and 1 play through once, and 3 reaches the loop end
    // three times before the stream ends.
    loopsLeft = loops;
    decodePos = 0;
    drainWrites = 0;
    streamEnded = false;
    // Fills only the first half, so the second must be written before the cursor gets there. Write
    // takes the lock again, which the recursive mutex allows.
    Write(0);
}

void CSndRes::Write(u32 half)
{
    static const char* const kFn = "Plum::Sound::CSndRes::Write";
    std::lock_guard<std::recursive_mutex> guard(g_sndMgr->lock);
    if (!buffer)
        return;
    // The write that reaches the end sets drainWrites to 2. The next one lowers it to 1 and fills
    // its half with silence, and the one after that reaches 0 and stops the buffer.
    if (streamEnded && drainWrites > 0 && --drainWrites == 0) {
        // The play cursor has passed the last loop's end: the sound is over.
        buffer->Stop();
        return;
    }
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    // `half` must be 0 or 1, as the buffer is only two halves long.
    HRESULT hr = buffer->Lock(half * halfSize, halfSize, &p1, &n1, &p2, &n2, 0);
    if (!succeeded(hr)) {
        sndLog(2, kSndResFile, __LINE__, kFn, withCode("Sound Buffer Lock failed!", hr));
        return;
    }
    write(static_cast<u8*>(p1), n1);
    if (p2 && n2)
        write(static_cast<u8*>(p2), n2);
    buffer->Unlock(p1, n1, p2, n2);
}

void CSndRes::write(u8* destination, u32 n)
{
    while (n > 0) {
        if (streamEnded) {
            std::memset(destination, 0, n);
            return;
        }
        if (decodePos >= loopEnd) {
            // Only reachable without a loop (an empty stream): silence.
            streamEnded = true;
            drainWrites = 2;
            continue;
        }
        // With loopStart 40, loopEnd 100, decodePos 88 and n 32, the first pass writes 12 bytes up
        // to the loop end, and the next writes 20 from the loop start.
        u32 part = static_cast<u32>(std::min<u64>(n, loopEnd - decodePos));
        decodeInto(destination, part);
        decodePos += part;
        destination += part;
        n -= part;
        if (decodePos < loopEnd)
            continue;
        // The loop end: go back to the loop start, or end after the last loop.
        if (loopsLeft >= 0 && loopsLeft <= 1) {
            streamEnded = true;
            // This half and then the next one play before the buffer stops.
            drainWrites = 2;
        } else {
            if (loopsLeft > 1)
                --loopsLeft;
            decodePos = loopStart;
            seekToLoopStart();
        }
    }
}

void CSndRes::seekToLoopStart()
{
    if (!decoderOpen)
        return;
    // The decoder seeks by sample frame. The division is exact, since open made loopStart by
    // multiplying frames by blockAlign.
    int r = ov_pcm_seek(&decoder, static_cast<ogg_int64_t>(loopStart / blockAlign));
    if (r != 0)
        sndLog(2, kSndResFile, __LINE__, "Plum::Sound::CSndRes::write", withCode("ov_pcm_seek failed! ", r));
}

// Fills all n bytes whatever the decoder gives, padding with zeros, so write can move decodePos on
// by the full amount. Once the decoder is closed the call only writes silence.
void CSndRes::decodeInto(u8* destination, u32 n)
{
    u32 done = 0;
    int section = 0;
    int holes = 0;
    while (decoderOpen && done < n) {
        int want = static_cast<int>(std::min<u32>(kReadChunk, n - done));
        long got = ov_read(&decoder, reinterpret_cast<char*>(destination + done), want, 0, 2, 1, &section);
        // A gap in the data: the decoder goes on after it (a few in a row at most).
        if (got == OV_HOLE && ++holes < 64)
            continue;
        if (got == 0)
            break; // the end of the stream; a loop seeks back from here
        if (got < 0) {
            sndLog(2, kSndResFile, __LINE__, "Plum::Sound::CSndRes::write", withCode("ov_read failed! ", got));
            // The decoder is not asked again: after a failed start it would go on
            // with the tables it left half made. The rest of the sound is silence.
            closeDecoder();
            break;
        }
        done += static_cast<u32>(got);
    }
    // A stream shorter than it announced ends in silence.
    if (done < n)
        std::memset(destination + done, 0, n - done);
}

u32 CSndRes::waitForNotify()
{
    // Waits without the manager's lock, which would otherwise block Write and open for as long as
    // the wait lasts. A result that is no event index, such as a failed wait, is reported as 2,
    // the stop event.
    DWORD r = waitForNotifications(3, events);
    return r < 3 ? r : 2;
}

void CSndRes::endStream()
{
    // Keeps the decoder from being cleared while Write is decoding on another thread.
    std::lock_guard<std::recursive_mutex> guard(g_sndMgr->lock);
    closeDecoder();
}

void CSndRes::closeDecoder()
{
    if (decoderOpen) {
        ov_clear(&decoder);
        decoderOpen = false;
    }
}

void CSndRes::closeEvents()
{
    for (auto& e : events) {
        if (e)
            win32::CloseHandle(e);
        e = nullptr;
    }
}

// The block is a 28-byte little-endian header followed by the data. The data is not copied, so the
// block must stay alive while rawData or a file made over it is in use.
void CSndRes::openRaw(const u8* block)
{
    rawKind = readLe32(block);
    rawDataSize = readLe32(block + 4);
    for (int i = 0; i < 3; ++i)
        rawWords[i] = readLe32(block + 8 + 4 * i);
    rawValue = u64(readLe32(block + 20)) | u64(readLe32(block + 24)) << 32;
    rawData = block + 28;
    rawBlock = 1;
    if (rawKind == 1 || rawKind == 5 || rawKind == 7) {
        mode = SndResMode_OnMemory;
        return;
    }
    mode = SndResMode_Streaming;
    if (g_fileMgr) {
        g_fileMgr->openMemory(file, const_cast<u8*>(rawData), 0);
        if (file)
            file->size = rawDataSize;
    }
}

void CSndRes::openText(const char* source)
{
    size_t length = std::strlen(source);
    mode = SndResMode_OnMemory;
    rawBlock = 1;
    rawKind = 4;
    rawDataSize = 0;
    rawWords[0] = rawWords[1] = 22000;
    // Keeps length + 32 within the u32 that alloc is given. Text over the limit leaves `text`
    // null, as a failed allocation does.
    if (length > 0xFFFF0000u)
        return;
    text = static_cast<u8*>(jn::memory::alloc(static_cast<u32>(length + 32), 16));
    if (!text)
        return;
    // Zeroing the whole block leaves 32 zero bytes after the copied text, so it is terminated.
    std::memset(text, 0, length + 32);
    // The cast matters because toupper is undefined for negative char values.
    for (size_t i = 0; i < length; ++i)
        text[i] = static_cast<u8>(std::toupper(static_cast<unsigned char>(source[i])));
}

void CSndRes::destroy()
{
    // A file whose reads are still under way keeps its resource for a frame.
    if (rawBlock == 0 && mode != SndResMode_None && file && file->isBusy() && g_sndMgr) {
        // The count has already fallen to 0, so it is set back to 1 for the reference handed to
        // the manager.
        refCount.store(1);
        RefPtr<CSndRes> self;
        self.adopt(this);
        if (g_sndMgr->keepRes(std::move(self)))
            return;
        // Every keep slot is taken: the reads are abandoned below instead.
        refCount.store(0);
    }
    rawKind = rawDataSize = 0;
    rawWords[0] = rawWords[1] = rawWords[2] = 0;
    rawValue = 0;
    rawFlag = 0;
    rawData = nullptr;
    // Done before `data` is freed, because the file was given that memory to read into.
    if (file && g_fileMgr)
        g_fileMgr->abandon(file.get());
    // Cleared while the bytes behind its callbacks still exist.
    closeDecoder();
    closeEvents();
    if (notify)
        notify->Release();
    notify = nullptr;
    if (buffer)
        buffer->Release();
    buffer = nullptr;
    jn::memory::free(data);
    data = nullptr;
    dataSize = readPos = 0;
    jn::memory::free(text);
    text = nullptr;
    mode = SndResMode_None;
    file = nullptr;
    rawBlock = 0;
    loopStart = loopEnd = decodePos = 0;
    loopsLeft = 0;
    halfSize = bytesPerSecond = blockAlign = 0;
    drainWrites = 0;
    streamEnded = false;
    cloneCount.store(0);
    // Must come last: once the manager has the resource back, nothing here may touch it. It is
    // skipped when the program is quitting or the manager is gone.
    if (!g_quitRequested.load() && g_sndMgr)
        g_sndMgr->freeRes(this);
}

} // namespace Plum::Sound
