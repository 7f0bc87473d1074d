#include "world/Map/CMap.h"

#include "Core/File/CFileHandle.h"
#include "Core/File/FileMgr.h"
#include "Core/Memory/HeapTrim.h"
#include "Core/Memory/juniper/base/jnLog.h"
#include "Core/Memory/juniper/jnMemory.h"
#include "Host/win32/MessageBox.h"
#include "framework/Data/Language.h"
#include "framework/GameData/CGameData.h"
#include "world/Map/MapBlock.h"
#include "world/Map/MapImageEntry.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

namespace {

// Opened as the resource manager opens loose files: location 1, read mode,
// ring 0, no cache.
constexpr u32 kOpenLocation = 1;
constexpr u32 kOpenMode = 1;
constexpr u32 kOpenQueue = 0;
constexpr u32 kOpenCachePolicy = 2;
constexpr u32 kReadQueue = 2;

// English has its own files for three areas.
const char* englishVariant(const char* name)
{
    static const char* const pairs[][2] = {
        {"town.vlwk", "town_en.vlwk"},
        {"oldtown.vlwk", "oldtown_en.vlwk"},
        {"library.vlwk", "library_en.vlwk"},
    };
    for (const auto& p : pairs)
        if (std::strcmp(name, p[0]) == 0)
            return p[1];
    return nullptr;
}

} // namespace

CMap::CMap()
{
    lightGrid.clear();
    if (!(g_gameData && g_gameData->exists))
        setFile(kFirstArea);
}

CMap::~CMap()
{
    // Nothing may write into a buffer once it is freed: the file's queued
    // reads are cancelled and any read under way has ended when abandon
    // returns, also when the game is quitting.
    if (file && g_fileMgr)
        g_fileMgr->abandon(file.get());
    file.reset();
    freeBlocksAndImages();
    freeSections();
    loadState = kMapIdle;
}

void CMap::setFile(const char* name)
{
    // The name may be this map's own fileName (the next-area change copies
    // it there first), so it is taken before fileName is rewritten.
    const std::string requested = name ? name : "";
    const char* english = g_language == 0 ? englishVariant(requested.c_str()) : nullptr;
    m_requestedPath = std::string(kFolder) + (english ? english : requested.c_str());
    startOver();
    fileName[0] = '\0';
    if (m_requestedPath.size() >= kNameSize) {
        refuseArea("the path is longer than 31 characters");
        return;
    }
    std::memcpy(fileName, m_requestedPath.c_str(), m_requestedPath.size() + 1);
    RefPtr<CFileHandle> opened;
    if (g_fileMgr)
        g_fileMgr->open(opened, fileName, kOpenLocation, kOpenMode, kOpenQueue, kOpenCachePolicy);
    readFrom(opened);
}

void CMap::readFrom(RefPtr<CFileHandle> handle)
{
    if (file.get() != handle.get())
        startOver();
    file = handle;
    if (!file) {
        refuseArea("the file cannot be opened");
        return;
    }
    if (!readSection(m_headerBytes, 0, VlwkHeader::kSize))
        refuseArea("the file is shorter than its 40-byte header");
}

void CMap::startOver()
{
    // A load started over another (or over a running area) drops what the
    // old one made, once nothing can read into it any more.
    if (file && g_fileMgr)
        g_fileMgr->abandon(file.get());
    file.reset();
    freeBlocksAndImages();
    freeSections();
    clearLists();
    // The old area's pictures, reads and lists are gone: their pages go back
    // to the system rather than staying resident as holes in the heap.
    heap_policy::returnFreeMemory();
    jizoCount = 0;
    jizoPoints.clear();
    m_refused = false;
    m_badPictureReported = false;
    loadState = kMapReadWalls;
    readCursor = VlwkHeader::kSize;
    std::memset(m_headerBytes, 0, sizeof m_headerBytes);
    header = VlwkHeader{};
}

bool CMap::readSection(void* dst, u32 offset, u32 size)
{
    if (!file)
        return false;
    return file->readRange(static_cast<u8*>(dst), offset, size, kReadQueue, nullptr, nullptr);
}

void CMap::unload()
{
    loadState = kMapUnloading;
    camera.clearPositionOffset();
    clearDarknessFilters();
}

void CMap::refuseArea(const char* why)
{
    const std::string text = "The area file " + m_requestedPath + " cannot be used: " + why + ".";
    JN_LOG(2, text);
    win32::MessageBoxA(nullptr, text.c_str(), "Error", win32::MB_OK | win32::MB_ICONERROR);
    m_refused = true;
    if (file && g_fileMgr)
        g_fileMgr->abandon(file.get());
    file.reset();
    // What the sections already made goes; the rest of the load sees nothing.
    clearLists();
    freeSections();
    jizoCount = 0;
    jizoPoints.clear();
    header = VlwkHeader{};
}

void CMap::reportBadPicture(const char* what)
{
    // Once per load: a cut or damaged file would otherwise say it again at
    // every centre change that asks for the same blocks.
    if (m_badPictureReported)
        return;
    m_badPictureReported = true;
    JN_LOG(2, "The area file " + m_requestedPath + " is damaged: " + what
            + " lies outside the file or cannot be decoded; the area goes on without such pictures.");
}

void CMap::clearLists()
{
    demoPlacements.clear();
    unusedObjects.clear();
    usedObjects.clear();
    unusedSets.clear();
    usedSets.clear();
    unusedItems.clear();
    usedItems.clear();
    unusedSetItems.clear();
    usedSetItems.clear();
    spritesIdle.clear();
    spritesActive.clear();
    m_setSlots.clear();
}

void CMap::freeSections()
{
    jn::memory::free(wallIndex);
    jn::memory::free(objectRecords);
    jn::memory::free(placementSets);
    jn::memory::free(spriteRecords);
    jn::memory::free(imageIndex);
    jn::memory::free(blockTable);
    wallIndex = nullptr;
    wallSegments = nullptr;
    objectRecords = nullptr;
    placementSets = nullptr;
    spriteRecords = nullptr;
    imageIndex = nullptr;
    blockTable = nullptr;
    lastHitSegment = nullptr;
}

void CMap::freeBlocksAndImages()
{
    for (auto& [key, block] : blocks)
        delete block;
    blocks.clear();
    // An entry can be both in `images` and waiting for its release.
    std::set<MapImageEntry*> entries(deferredImageReleases.begin(), deferredImageReleases.end());
    for (auto& [id, entry] : images)
        entries.insert(entry);
    for (MapImageEntry* entry : entries)
        delete entry;
    images.clear();
    deferredImageReleases.clear();
    deferredBlockUnloads.clear();
    loadRequests.clear();
}
