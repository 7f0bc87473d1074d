// The area loader: one section of the area file per frame, then streaming,
// and the way back to an empty map.
#include "world/Map/CMap.h"

#include "Core/File/CFileHandle.h"
#include "Core/Memory/juniper/jnMemory.h"
#include "world/Map/MapBlock.h"
#include "world/Map/MapImageEntry.h"
#include "world/Map/MapIndexEntry.h"
#include "world/Map/MapObjectRecord.h"
#include "world/Map/MapPlacementSet.h"
#include "world/Map/MapSpriteRecord.h"
#include "world/Map/MapWallIndexEntry.h"
#include "world/Map/MapWallSegment.h"
#include "world/Map/VlwkLayout.h"

namespace {

// Object records of these resource ids are placed by no list.
constexpr i32 kUnlistedResourceA = 4999;
constexpr i32 kUnlistedResourceB = 4270;
constexpr i32 kItemKind = 2;
constexpr i32 kDemoKind = 10;
constexpr u32 kBankHeadSize = 8;

} // namespace

// Reserves a buffer, starts the read of `size` bytes into it at readCursor and moves the cursor
// past them. The bytes are there only once the file is no longer busy, so a caller leaves using
// them to a later step. On failure the area is refused, null comes back and the cursor stays where
// it was.
void* CMap::readArrayAtCursor(u64 size)
{
    void* buffer = jn::memory::alloc(u32(size), 16);
    if (!buffer) {
        refuseArea("out of memory for a section");
        return nullptr;
    }
    if (!readSection(buffer, readCursor, u32(size))) {
        jn::memory::free(buffer);
        refuseArea("a section lies outside the file");
        return nullptr;
    }
    readCursor += u32(size);
    return buffer;
}

// Runs the step of the current loadState and goes round again only if that step returns true, as
// stepReadObjects does. A step first uses what the step before it asked for, then asks for the
// next section, so the order of the states must follow the order of the sections in the file.
void CMap::loadStep()
{
    for (;;) {
        // Needs the loading states to be numbered in a row from kMapReadWalls to
        // kMapWaitBlockTable.
        if (loadState >= kMapReadWalls && loadState <= kMapWaitBlockTable) {
            if (file && file->isBusy())
                return;
            // A failed read does not end the loading here: the step below still runs, which is why
            // the steps test m_refused and their pointers themselves.
            if (file && file->getResult() < 0)
                refuseArea("a read of the file failed");
        }
        bool goOn = false;
        switch (loadState) {
        case kMapReadWalls: goOn = stepReadWalls(); break;
        case kMapReadObjects: goOn = stepReadObjects(); break;
        case kMapReadSets: goOn = stepReadSets(); break;
        case kMapReadSprites: goOn = stepReadSprites(); break;
        case kMapReadBankHead: goOn = stepReadBankHead(); break;
        case kMapReadImageIndex: goOn = stepReadImageIndex(); break;
        case kMapReadBlockTable: goOn = stepReadBlockTable(); break;
        // The block table was the last section; the busy check above has let its read end.
        case kMapWaitBlockTable: loadState = kMapRunning; break;
        case kMapRunning:
            processLoadRequests();
            processDeferredReleases();
            break;
        case kMapUnloading: stepUnloading(); break;
        case kMapReleasing: stepReleasing(); break;
        default: break;
        }
        if (!goOn)
            return;
    }
}

bool CMap::stepReadWalls()
{
    if (!m_refused) {
        header = VlwkHeader::parse(m_headerBytes);
        VlwkLayout layout;
        if (const char* why = VlwkLayout::compute(header, file ? file->size : 0, layout))
            refuseArea(why);
    }
    const u32 a = header.wallSegmentCount;
    if (a > 0) {
        // Index and segments share one buffer: an area of 4 x 3 blocks has 12 index entries first,
        // and wallSegments points just behind them, with no allocation of its own.
        const u64 indexBytes = u64(header.width) * header.height * MapWallIndexEntry::kSize;
        u8* buffer = static_cast<u8*>(readArrayAtCursor(indexBytes + u64(a) * MapWallSegment::kSize));
        if (buffer) {
            wallIndex = reinterpret_cast<MapWallIndexEntry*>(buffer);
            wallSegments = reinterpret_cast<MapWallSegment*>(buffer + indexBytes);
        }
    }
    loadState = kMapReadObjects;
    return false;
}

bool CMap::stepReadObjects()
{
    // The wall read has landed: an entry naming walls past the last one
    // gives its block no walls rather than a read past the buffer.
    if (wallIndex) {
        // With 10 segments, first 7 and count 3 end at 10 and stay; first 8 and count 3 reach 11
        // and the block is emptied. The 64-bit sum keeps a huge first from wrapping round to a
        // small number.
        const u64 blockCount = u64(header.width) * header.height;
        for (u64 i = 0; i < blockCount; ++i)
            if (u64(wallIndex[i].first()) + wallIndex[i].count() > header.wallSegmentCount)
                wallIndex[i].setCount(0);
    }
    const u32 b = header.objectRecordCount;
    if (b > 0)
        objectRecords = static_cast<MapObjectRecord*>(readArrayAtCursor(u64(b) * MapObjectRecord::kSize));
    loadState = kMapReadSets;
    // Lets the set step follow in the same call when no object read is under way; otherwise the
    // busy check in loadStep puts it off to a later frame.
    return true;
}

bool CMap::stepReadSets()
{
    const u32 b = header.objectRecordCount;
    if (b > 0 && objectRecords) {
        jizoCount = 0;
        jizoPoints.clear();
        for (u32 i = 0; i < b; ++i) {
            MapObjectRecord* r = &objectRecords[i];
            const i32 resource = r->resourceId();
            if (resource == MapJizoPoint::kStatueResourceId) {
                // No continue here: a statue's record still goes through the sorting below.
                jizoCount += 1;
                jizoPoints.push_back({u32(r->variable(0)), f32(r->x()), f32(r->y()), 0});
            }
            if (resource == kUnlistedResourceA || resource == kUnlistedResourceB)
                continue;
            // The entry keeps a pointer into objectRecords, so that buffer must outlive the
            // placement lists.
            const MapPlacement entry{i32(i), r};
            if (r->kind() == kItemKind)
                unusedItems.push_back(entry);
            else if (r->kind() == kDemoKind)
                demoPlacements.push_back(entry);
            else
                unusedObjects.push_back(entry);
        }
    }
    const u32 c = header.placementSetCount;
    if (c > 0)
        placementSets = static_cast<MapPlacementSet*>(readArrayAtCursor(u64(c) * MapPlacementSet::kSize));
    loadState = kMapReadSprites;
    return false;
}

bool CMap::stepReadSprites()
{
    const u32 c = header.placementSetCount;
    if (c > 0 && placementSets) {
        for (u32 i = 0; i < c; ++i) {
            // Each set goes into both lists, because its objects and its items are placed and
            // taken away by separate passes.
            unusedSets.push_back(&placementSets[i]);
            unusedSetItems.push_back(&placementSets[i]);
        }
        chooseRandomVariants();
    }
    const u32 f = header.spriteRecordCount;
    if (f > 0)
        spriteRecords = static_cast<MapSpriteRecord*>(readArrayAtCursor(u64(f) * MapSpriteRecord::kSize));
    loadState = kMapReadBankHead;
    return false;
}

bool CMap::stepReadBankHead()
{
    const u32 f = header.spriteRecordCount;
    if (f > 0 && spriteRecords) {
        for (u32 i = 0; i < f; ++i) {
            spriteRecords[i].setIndex(i32(i));
            spritesIdle.push_back(&spriteRecords[i]);
        }
    }
    if (!m_refused && !readSection(imageBankHead, readCursor, kBankHeadSize))
        refuseArea("the image bank lies outside the file");
    // Taken before the cursor passes the head, so it names the start of the bank.
    imageBankOffset = readCursor;
    if (!m_refused)
        readCursor += kBankHeadSize;
    loadState = kMapReadImageIndex;
    return false;
}

bool CMap::stepReadImageIndex()
{
    const u32 d = header.imageCount;
    if (d > 0) {
        // Head, index and the skipped rest add up to imageBankSize: a bank of 10000 bytes at 5000
        // has the cursor at 5008 after the head and at 15000 after this step, where the block
        // table begins.
        imageIndex = static_cast<MapIndexEntry*>(readArrayAtCursor(u64(d) * MapIndexEntry::kSize));
        // The cursor passes the rest of the bank: the index's own bytes are
        // already counted by the read.
        if (imageIndex)
            readCursor += header.imageBankSize - kBankHeadSize - d * u32(MapIndexEntry::kSize);
    }
    loadState = kMapReadBlockTable;
    return false;
}

bool CMap::stepReadBlockTable()
{
    const u64 blockCount = u64(header.width) * header.height;
    // The read below moves the cursor, so the table's start is kept first.
    const u32 tableAt = readCursor;
    if (blockCount > 0)
        blockTable = static_cast<MapIndexEntry*>(readArrayAtCursor(blockCount * MapIndexEntry::kSize));
    blockTableOffset = tableAt;
    loadState = kMapWaitBlockTable;
    return false;
}

void CMap::stepUnloading()
{
    // Requests still queued are worked off over as many frames as they take; the blocks are
    // unloaded only after that.
    if (!loadRequests.empty()) {
        processLoadRequests();
        processDeferredReleases();
        return;
    }
    for (i32 y = 0; y < i32(header.height); ++y)
        for (i32 x = 0; x < i32(header.width); ++x)
            unloadBlock(x, y);
    for (auto& [id, entry] : images) {
        if (entry->state == MapImageEntry::kReady) {
            deferredImageReleases.remove(entry);
            delete entry;
        } else {
            // Its sprites are gone with the lists: one release, once its
            // read has ended, deletes it.
            deferredImageReleases.remove(entry);
            // The removal above leaves this as the entry's one place in the list, and one
            // reference matches it, so the entry is not deleted twice.
            entry->refs = 1;
            deferredImageReleases.push_back(entry);
        }
    }
    // Drops pointers only: the ready entries are deleted by now, and the others belong to
    // deferredImageReleases.
    images.clear();
    clearLists();
    lightGrid.clear();
    loadState = kMapReleasing;
}

void CMap::stepReleasing()
{
    // Both queues keep running in this state, since the block unloads waited for below could not
    // finish otherwise.
    processLoadRequests();
    processDeferredReleases();
    // A section read still under way (an unload during loading) must end
    // before its buffer goes.
    if (!deferredBlockUnloads.empty() || (file && file->isBusy()))
        return;
    // CMapHolder::updateReload drops a released map once it sees this state; the clearing below is
    // done before this call returns.
    loadState = kMapIdle;
    freeSections();
    for (auto& [key, block] : blocks)
        delete block;
    blocks.clear();
    jizoPoints.clear();
    // The count goes with the points, so nobody indexes an emptied list.
    jizoCount = 0;
}
