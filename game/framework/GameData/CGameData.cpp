/*
 * Moves the player's progress between seven in-memory blocks and one fixed-size file. A request is
 * stepped by processSaveRequest: a save writes in one call and reports in the next, while a load
 * or delete finishes in a single call. buildImage and loadImage must agree on the offsets, and the
 * bytes are inverted between them and the disk. A load that finds a wrong size leaves a flag that
 * makes the next save move that file aside.
 */
#include "framework/GameData/CGameData.h"

#include "Core/Memory/juniper/base/jnLog.h"
#include "Host/host/AtomicFile.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CGameData* g_gameData = nullptr;

namespace {

// Where each block lies in the image; on disk the counters come before the location.
constexpr u32 kItemsAt = 5000;
// Each offset is the previous one plus that block's size: 5000 + 1976 = 6976, 6976 + 8 = 6984, and
// finally 7152 + 12 = 7164, which is kSaveSize. Resizing a block shifts all that follow and makes
// existing files fail the size check.
constexpr u32 kSoundAt = 6976;
constexpr u32 kTrophyAt = 6984;
constexpr u32 kCountersAt = 7072;
constexpr u32 kLocationAt = 7104;
constexpr u32 kPlaceAt = 7152;
// Handed to the blocks on load but not stored in the image.
constexpr i32 kVersion = 100;

// Reads the whole file if it is exactly `expected` bytes; `actual` tells the size found.
enum class ReadResult { kMissing, kWrongSize, kOk };

// Any failure to open counts as missing and leaves `actual` untouched. The buffer may be partly
// filled on a wrong size, so its contents count only with kOk.
ReadResult readExactly(const char* path, u8* out, u32 expected, long long& actual)
{
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return ReadResult::kMissing;
    struct stat st;
    // A directory can be opened for reading too, so the type is checked; -1 then stands for no
    // usable size.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        actual = -1;
        return ReadResult::kWrongSize;
    }
    actual = st.st_size;
    if (st.st_size != static_cast<off_t>(expected)) {
        ::close(fd);
        return ReadResult::kWrongSize;
    }
    u32 got = 0;
    // A read may deliver fewer bytes than asked, so it is repeated; end of file or an error stops
    // the loop and the count check below rejects the result.
    while (got < expected) {
        ssize_t n = ::read(fd, out + got, expected - got);
        if (n <= 0)
            break;
        got += static_cast<u32>(n);
    }
    char extra;
    bool longer = ::read(fd, &extra, 1) > 0; // grew since the stat
    ::close(fd);
    if (got != expected || longer)
        return ReadResult::kWrongSize;
    return ReadResult::kOk;
}

bool fileExists(const char* path)
{
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace

// Inversion undoes itself (0x01 becomes 0xFE, then 0x01 again), so saving and loading share this
// function. The buffer must hold kSaveSize bytes.
void invertSaveImage(u8* image)
{
    for (u32 i = 0; i < CGameData::kSaveSize; ++i)
        image[i] = static_cast<u8>(~image[i]);
}

CGameData::CGameData()
    : flags(new CFlagBlock)
    , items(new CItemBlock)
    , soundLevels(new CSoundLevelBlock)
    , achievements(new CTrophyBlock)
    , location(new CLocationBlock)
    , counters(new CCounterBlock)
    , placeState(new CPlaceStateBlock)
{
    // The blocks start zeroed, but a new game also needs the sound levels and the home location
    // that their resets supply.
    resetAll();
}

CGameData::~CGameData()
{
    delete flags;
    delete items;
    delete soundLevels;
    delete achievements;
    delete location;
    delete counters;
    delete placeState;
}

void CGameData::resetAll()
{
    CSaveBlock* blocks[] = {flags, items, soundLevels, achievements, location, counters, placeState};
    for (CSaveBlock* b : blocks)
        b->reset();
}

std::vector<u8> CGameData::buildImage() const
{
    std::vector<u8> image(kSaveSize, 0);
    std::vector<u8> raw(CFlagBlock::kSavedFlags);
    flags->save(CFlagBlock::kSavedFlags, raw.data());
    // Eight flags share a byte, lowest number in the highest bit: flag 10 gives k = 1 and j = 2,
    // so it becomes bit 5 (0x20) of byte 1.
    for (u32 k = 0; k < CFlagBlock::kSavedFlags / 8; ++k) {
        u8 byte = 0;
        for (u32 j = 0; j < 8; ++j)
            byte = static_cast<u8>(byte | ((raw[8 * k + j] == 1 ? 1 : 0) << (7 - j)));
        image[k] = byte;
    }
    items->save(items->size(), image.data() + kItemsAt);
    soundLevels->save(soundLevels->size(), image.data() + kSoundAt);
    achievements->save(achievements->size(), image.data() + kTrophyAt);
    counters->save(counters->size(), image.data() + kCountersAt);
    location->save(location->size(), image.data() + kLocationAt);
    placeState->save(placeState->size(), image.data() + kPlaceAt);
    return image;
}

// Undoes buildImage with the same bit order, and the literal sizes must match each block's size().
// Flags from 40,000 up keep their current values, because only the saved part is copied.
void CGameData::loadImage(const u8* image)
{
    std::vector<u8> raw(CFlagBlock::kSavedFlags);
    for (u32 k = 0; k < CFlagBlock::kSavedFlags / 8; ++k)
        for (u32 j = 0; j < 8; ++j)
            raw[8 * k + j] = static_cast<u8>((image[k] >> (7 - j)) & 1);
    flags->load(kVersion, CFlagBlock::kSavedFlags, raw.data());
    items->load(kVersion, 1976, image + kItemsAt);
    soundLevels->load(kVersion, 8, image + kSoundAt);
    achievements->load(kVersion, 88, image + kTrophyAt);
    counters->load(kVersion, 32, image + kCountersAt);
    location->load(kVersion, 48, image + kLocationAt);
    placeState->load(kVersion, 12, image + kPlaceAt);
}

void CGameData::processSaveRequest()
{
    switch (request) {
    case kSave:
        saveStep();
        break;
    case kLoad:
        load();
        break;
    case kDelete:
        remove();
        break;
    default:
        break;
    }
}

void CGameData::saveStep()
{
    // The folder usually exists already, so mkdir's result is not looked at; a folder that is
    // really absent shows up as a failed write. Step 0 runs on into step 1 within the same call.
    if (step == 0) {
        ::mkdir(kSaveFolder, 0755);
        step = 1;
    }
    if (step == 1) {
        result = kResultNone;
        saveSize = static_cast<i32>(kSaveSize);
        std::vector<u8> image = buildImage();
        invertSaveImage(image.data());
        // The rename has to come before the write, which targets the same path. It replaces any
        // older .bad file.
        if (m_damagedFileSeen && fileExists(kSavePath)) {
            // Keep what was there for whoever wants to look at it; it is not loadable anyway.
            std::string bad = std::string(kSavePath) + ".bad";
            if (std::rename(kSavePath, bad.c_str()) == 0)
                m_damagedFileSeen = false;
        }
        m_lastWriteOk = host::writeFileAtomically(kSavePath, image.data(), image.size());
        if (!m_lastWriteOk)
            jn::base::print(2, __FILE__, __LINE__, "CGameData::processSaveRequest",
                std::string("cannot write ") + kSavePath + "; the previous save is kept", true);
        step = 2;
        // The result stays kResultNone until the next call, so a requester has to wait for
        // kFinished.
        return;
    }
    if (step == 2) {
        // The answer is the real write's, not merely whether some file is there.
        bool present = fileExists(kSavePath);
        if (present)
            exists = 1;
        result = (m_lastWriteOk && present) ? kResultSuccess : kResultFailure;
        // saveStep does nothing at step 3, so a new save request must also set step back to 0 or
        // 1.
        step = 3;
        request = kFinished;
    }
}

// The blocks are touched only after a complete read, so a failed load leaves the progress in
// memory as it was.
void CGameData::load()
{
    result = kResultNone;
    saveSize = 0;
    std::vector<u8> image(kSaveSize, 0);
    long long actual = 0;
    switch (readExactly(kSavePath, image.data(), kSaveSize, actual)) {
    case ReadResult::kMissing:
        exists = 0;
        result = kResultFailure;
        break;
    case ReadResult::kWrongSize:
        // A damaged file would load as garbage and the next save would make it permanent.
        jn::base::print(2, __FILE__, __LINE__, "CGameData::processSaveRequest",
            std::string(kSavePath) + " has " + std::to_string(actual) + " bytes, not " + std::to_string(kSaveSize)
                + "; not loaded",
            true);
        exists = 0;
        result = kResultFailure;
        m_damagedFileSeen = true;
        break;
    case ReadResult::kOk:
        exists = 1;
        result = kResultSuccess;
        // Must precede loadImage, which expects plain bytes.
        invertSaveImage(image.data());
        loadImage(image.data());
        break;
    }
    request = kFinished;
}

// Leaves result and step as they were; completion shows in request alone.
void CGameData::remove()
{
    ::unlink(kSavePath);
    exists = 0;
    request = kFinished;
}
