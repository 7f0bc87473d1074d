// Block streaming and bank images: the windows around the camera, the load
// request list with one read per pass, and the releases that wait for a read.
#include "world/Map/CMap.h"

#include "Core/Memory/juniper/base/jnLog.h"
#include "Core/Memory/juniper/jnMemory.h"
#include "Graphics/CGraResource.h"
#include "Graphics/Texture/CGraTextureMgr.h"
#include "world/Map/MapBlock.h"
#include "world/Map/MapBlockCoordinate.h"
#include "world/Map/MapImageDecode.h"
#include "world/Map/MapImageEntry.h"
#include "world/Map/MapIndexEntry.h"
#include "world/Map/MapTextureFromImage.h"

#include <algorithm>

namespace {

constexpr i32 kBlockPixels = 256;
// Constant scroll centres the windows on the screen rather than its corner.
constexpr f32 kConstantScrollShiftX = 480.0f;
constexpr f32 kConstantScrollShiftY = 272.0f;
constexpr i32 kConstantScrollMode = 2;

struct Window {
    i32 x0, x1, y0, y1; // upper bounds excluded

    bool contains(i32 x, i32 y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

// {x from, x to, y from, y to} around the centre block.
Window around(i32 cx, i32 cy, const i32 (&r)[4]) { return {cx + r[0], cx + r[1], cy + r[2], cy + r[3]}; }

constexpr i32 kScanNormal[4] = {-6, 10, -6, 8};
constexpr i32 kLoadNormal[4] = {-4, 8, -4, 6};
constexpr i32 kScanSmall[4] = {-4, 6, -4, 5};
constexpr i32 kLoadSmall[4] = {-2, 4, -2, 3};

} // namespace

void CMap::streamBlocks(bool force, bool small)
{
    if (loadState != kMapRunning)
        return;
    f32 sx = camera.scrollX;
    f32 sy = camera.scrollY;
    if (camera.moveMode == kConstantScrollMode) {
        sx += kConstantScrollShiftX;
        sy += kConstantScrollShiftY;
    }
    const i32 cx = mapcoord::wholeOrZero((sx + 128.0f) / 256.0f);
    const i32 cy = mapcoord::wholeOrZero((sy + 128.0f) / 256.0f);
    if (!force && cx == camera.lastBlockX && cy == camera.lastBlockY)
        return;

    const Window scan = around(cx, cy, small ? kScanSmall : kScanNormal);
    const Window load = around(cx, cy, small ? kLoadSmall : kLoadNormal);
    const Window walked = force ? Window{0, i32(header.width), 0, i32(header.height)} : scan;
    auto inPixels = [this](const Window& w, auto pass) {
        (this->*pass)(w.x0 * kBlockPixels, w.y0 * kBlockPixels, (w.x1 - w.x0) * kBlockPixels,
            (w.y1 - w.y0) * kBlockPixels);
    };
    inPixels(walked, &CMap::updateItemPlacements);
    inPixels(walked, &CMap::updateSetItems);
    for (i32 x = walked.x0; x < walked.x1; ++x)
        for (i32 y = walked.y0; y < walked.y1; ++y) {
            if (load.contains(x, y))
                loadBlock(x, y);
            else
                unloadBlock(x, y);
        }
    inPixels(scan, &CMap::updateSprites);
    inPixels(scan, &CMap::updateObjectPlacements);
    inPixels(scan, &CMap::updatePlacementSets);
    inPixels(scan, &CMap::updateItemPlacements);
    inPixels(scan, &CMap::updateSetItems);
    camera.lastBlockX = cx;
    camera.lastBlockY = cy;
}

MapBlock* CMap::residentBlock(i32 x, i32 y) const
{
    if (!inGrid(x, y))
        return nullptr;
    auto it = blocks.find(i32(y * i64(header.width) + x));
    return it == blocks.end() ? nullptr : it->second;
}

void CMap::loadBlock(i32 x, i32 y)
{
    if (loadState != kMapRunning || !inGrid(x, y) || residentBlock(x, y))
        return;
    auto* block = new MapBlock;
    block->x = x;
    block->y = y;
    blocks[i32(y * i64(header.width) + x)] = block;
    pushLoadRequest(MapLoadRequest::block(x, y));
}

void CMap::deleteBlock(i32 key)
{
    auto it = blocks.find(key);
    if (it == blocks.end())
        return;
    MapBlock* block = it->second;
    removeLoadRequests(MapLoadRequest::block(block->x, block->y));
    blocks.erase(it);
    delete block;
}

void CMap::unloadBlock(i32 x, i32 y)
{
    if (loadState <= kMapWaitBlockTable || !inGrid(x, y))
        return;
    MapBlock* block = residentBlock(x, y);
    if (!block)
        return;
    const i32 key = i32(y * i64(header.width) + x);
    if (block->state == MapBlock::kReady)
        deleteBlock(key);
    else
        deferredBlockUnloads.push_back(key);
}

RefPtr<CGraResource> CMap::getBlockTexture(i32 x, i32 y)
{
    RefPtr<CGraResource> texture;
    if (loadState != kMapRunning)
        return texture;
    const MapBlock* block = residentBlock(x, y);
    if (block && block->state == MapBlock::kReady)
        texture = block->texture;
    return texture;
}

void CMap::pushLoadRequest(const MapLoadRequest& request) { loadRequests.push_back(request); }

void CMap::removeLoadRequests(const MapLoadRequest& request) { loadRequests.remove(request); }

u8* CMap::allocReadBuffer(u64 size)
{
    u8* buffer = size <= 0xFFFFFFFFu ? static_cast<u8*>(jn::memory::alloc(u32(size), 16)) : nullptr;
    if (!buffer && !m_allocFailureLogged) {
        m_allocFailureLogged = true;
        JN_LOG(2, std::string(fileName) + ": no memory for a block or image read; it is left out");
    }
    return buffer;
}

void CMap::processLoadRequests()
{
    for (auto it = loadRequests.begin(); it != loadRequests.end();) {
        bool drop = false;
        const bool goOn = it->kind == MapLoadRequest::kBlock ? processBlockRequest(*it, drop)
                                                             : processImageRequest(*it, drop);
        // The request may have gone already with its block.
        auto next = std::next(it);
        if (drop)
            loadRequests.erase(it);
        if (!goOn)
            return;
        it = next;
    }
}

bool CMap::processBlockRequest(const MapLoadRequest& request, bool& drop)
{
    MapBlock* block = residentBlock(request.x, request.y);
    if (!block) {
        drop = true;
        return true;
    }
    const i32 key = i32(request.y * i64(header.width) + request.x);
    // A bad block goes with its requests (this one among them) and has no
    // texture and no hit cells; the next centre change asks for it again.
    auto dropBlock = [&] {
        blocks.erase(key);
        delete block;
        drop = true;
    };
    switch (block->state) {
    case MapBlock::kRequested: {
        const MapIndexEntry* entry = blockTable ? &blockTable[key] : nullptr;
        const u64 size = entry ? u64(entry->size()) + MapBlock::kDataPrefix : 0;
        const u64 at = entry ? u64(blockTableOffset) + entry->offset() : 0;
        if (!entry || !file || at + size > file->size) {
            if (entry && file)
                reportBadPicture("a block's picture");
            dropBlock();
            return true;
        }
        block->data = allocReadBuffer(size);
        if (!block->data) {
            dropBlock();
            return true;
        }
        block->data[0] = block->data[1] = block->data[2] = block->data[3] = 0;
        if (!readSection(block->data, u32(at), u32(size))) {
            dropBlock();
            return true;
        }
        block->state = MapBlock::kReading;
        return false;
    }
    case MapBlock::kReading: {
        if (file && file->isBusy())
            return false;
        const u64 size = u64(blockTable[key].size());
        u32 decodedSize = 0;
        u8* decoded = file && file->getResult() >= 0
            ? decodeStoredImage(block->data + MapBlock::kDataPrefix, size, decodedSize)
            : nullptr;
        if (!decoded) {
            // A block stored empty has no picture to give; only one whose
            // bytes cannot be decoded is damaged.
            if (file && size != 0)
                reportBadPicture("a block's picture");
            dropBlock();
            return true;
        }
        if (g_textureMgr)
            g_textureMgr->createTextureFromImage(&block->texture, decoded, decodedSize, "tex");
        jn::memory::free(decoded);
        block->state = MapBlock::kReady;
        return true;
    }
    case MapBlock::kReady:
        buildLightGrid(request.x, request.y);
        drop = true;
        return true;
    default:
        return true;
    }
}

void CMap::deleteImage(MapImageEntry* entry)
{
    auto it = images.find(entry->id);
    if (it != images.end() && it->second == entry)
        images.erase(it);
    delete entry;
}

bool CMap::processImageRequest(const MapLoadRequest& request, bool& drop)
{
    auto found = images.find(request.imageId);
    if (found == images.end()) {
        drop = true;
        return true;
    }
    MapImageEntry* entry = found->second;
    if (!entry) {
        drop = true;
        images.erase(found);
        return false;
    }
    // A bad image is ready without a texture: its sprites stay counted and
    // draw nothing.
    auto readyWithout = [&] {
        jn::memory::free(entry->readBuffer);
        entry->readBuffer = nullptr;
        entry->state = MapImageEntry::kReady;
        drop = true;
    };
    const bool listed = imageIndex && request.imageId >= 0 && u32(request.imageId) < header.imageCount;
    switch (entry->state) {
    case MapImageEntry::kRequested: {
        const MapIndexEntry* index = listed ? &imageIndex[request.imageId] : nullptr;
        const u64 size = index ? index->size() : 0;
        const u64 at = index ? u64(imageBankOffset) + index->offset() : 0;
        if (!index || !file || size == 0 || at + size > file->size) {
            if (index && file && size != 0)
                reportBadPicture("an image of its sprites");
            readyWithout();
            return true;
        }
        entry->readBuffer = allocReadBuffer(size);
        if (!entry->readBuffer) {
            readyWithout();
            return true;
        }
        if (!readSection(entry->readBuffer, u32(at), u32(size))) {
            readyWithout();
            return true;
        }
        entry->state = MapImageEntry::kReading;
        return false;
    }
    case MapImageEntry::kReading: {
        if (file && file->isBusy())
            return false;
        u32 decodedSize = 0;
        u8* decoded = listed && file && file->getResult() >= 0
            ? decodeStoredImage(entry->readBuffer, imageIndex[request.imageId].size(), decodedSize)
            : nullptr;
        if (decoded)
            entry->texture = createTextureFromImage(decoded, decodedSize, &entry->pixels);
        else if (listed && file)
            reportBadPicture("an image of its sprites");
        jn::memory::free(decoded);
        jn::memory::free(entry->readBuffer);
        entry->readBuffer = nullptr;
        entry->state = MapImageEntry::kReady;
        return true;
    }
    case MapImageEntry::kReady:
        drop = true;
        return true;
    default:
        return true;
    }
}

void CMap::processDeferredReleases()
{
    for (auto it = deferredBlockUnloads.begin(); it != deferredBlockUnloads.end();) {
        auto block = blocks.find(*it);
        if (block == blocks.end()) {
            it = deferredBlockUnloads.erase(it);
            continue;
        }
        // The key itself leaves on a later pass, once the block is gone.
        if (block->second->state == MapBlock::kReady)
            deleteBlock(*it);
        ++it;
    }
    for (auto it = deferredImageReleases.begin(); it != deferredImageReleases.end();) {
        MapImageEntry* entry = *it;
        if (entry->state != MapImageEntry::kReady) {
            ++it;
            continue;
        }
        it = deferredImageReleases.erase(it);
        entry->refs -= 1;
        if (entry->refs <= 0) {
            // No other place in the list may still name it.
            deferredImageReleases.remove(entry);
            it = deferredImageReleases.begin();
            deleteImage(entry);
        }
    }
}
