/*
 * Builds a device texture from a texture record and drops it again when it is idle or released. A
 * record already in memory is used in place; otherwise the first acquire starts a file read, whose
 * completion marks the record ready. getTexture waits for that read, adopts the header and has
 * makeTexture decode the image, split off the palette and hand over separate copies. Acquire,
 * release and getTexture share the count, the record pointers and the texture under one spin lock,
 * and two atomics carry the outcome of the read.
 */
#include "Pixie/PixieTextureElement.h"

#include "Core/App/PlatformGlobals.h"
#include "Core/Decode/QzcmpDecoders.h"
#include "Core/File/FileMgr.h"
#include "Core/Memory/juniper/jnMemory.h"
#include "Core/Thread/threadSleep.h"
#include "Graphics/CGraResource.h"
#include "Pixie/PixieTextureFormat.h"
#include "Pixie/PixieTextureSource.h"
#include "Pixie/PxdBytes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

using namespace pxd;

constexpr u32 kDecodeAlign = 128;
constexpr u32 kPixelAlign = 256;
constexpr u32 kPaletteAlign = 16;

} // namespace

PixieTextureElement::PixieTextureElement(RefPtr<CFileHandle> f, const u8* entry16, u32 offset)
    : PixieElement(std::move(f), entry16, offset, PixieClassBits_Texture)
{
}

PixieTextureElement* PixieTextureElement::create(
    RefPtr<CFileHandle> file, const u8* data, u32 dataSize, const u8* entry, bool inMemory)
{
    if (pxdU32(entry + kTexEntryKind) != 0)
        return nullptr;
    const u32 offset = pxdU32(entry + kTexEntryRecordOffset);
    const u32 size = pxdU32(entry + kTexEntryRecordSize);
    // The minimum size also keeps the later subtractions of the lead and header from recordSize
    // from wrapping below zero.
    if (size < kTexLead + kImageHeaderSize || !pxdFits(offset, 1, size, dataSize))
        return nullptr;
    auto* t = new PixieTextureElement(std::move(file), entry, offset);
    t->recordSize = size;
    t->width = pxdU32(entry + kTexEntryWidth);
    t->height = pxdU32(entry + kTexEntryHeight);
    t->fileInMemory = inMemory;
    if (inMemory) {
        t->imageHeader = data + offset + kTexLead;
        std::memcpy(t->imageHeaderCopy, t->imageHeader, kImageHeaderSize);
    }
    return t;
}

PixieTextureElement::~PixieTextureElement()
{
    // An on-demand read still under way would complete into freed memory.
    if (pendingRecord && !ready.load() && file) {
        file->wait();
        // The wait can end with the completion still not run; the callback is then withdrawn,
        // because it holds a raw pointer to this element.
        if (!ready.load() && g_fileMgr)
            g_fileMgr->cancelCallback(file.get(), &PixieTextureElement::onRecordRead);
    }
    texture.reset();
    jn::memory::free(pendingRecord);
}

void PixieTextureElement::lock()
{
    // Not recursive: a thread that already holds the lock would spin here for ever.
    while (spin.exchange(1, std::memory_order_acquire) != 0)
        threadSleep(0);
}

void PixieTextureElement::unlock() { spin.store(0, std::memory_order_release); }

void PixieTextureElement::request(u8 keep)
{
    // The first non-zero value stays until clearRequest or drop; later requests do not replace it.
    if (requested == 0)
        requested = keep;
}

void PixieTextureElement::clearRequest() { requested = 0; }

// The record and its header stay, so a later getTexture can build the texture again.
void PixieTextureElement::drop()
{
    countdown = 0;
    texture.reset();
    requested = 0;
}

void PixieTextureElement::tick()
{
    if (!texture || requested)
        return;
    // getTexture sets the countdown to 60: sixty ticks bring it to 0 and the next one drops the
    // texture. A request freezes the count.
    if (--countdown < 0)
        texture.reset();
}

void PixieTextureElement::acquire()
{
    lock();
    const bool first = acquireCount++ == 0;
    if (first && !fileInMemory && !pendingRecord && file) {
        // The record minus its lead; the header part starts zeroed so that a
        // read that never lands reads as an empty image.
        const u32 size = recordSize - kTexLead;
        pendingRecord = static_cast<u8*>(jn::memory::alloc(size, 16));
        if (pendingRecord) {
            std::memset(pendingRecord, 0, kImageHeaderSize);
            ready.store(0);
            readFailed.store(0);
            ++acquireCount; // given back by the read's completion
            // Unlocked before the read starts, since the completion calls release, which takes
            // this same lock.
            unlock();
            if (!file->readRange(pendingRecord, recordOffset + kTexLead, size, 0, &onRecordRead, this)) {
                // No completion will come for a refused read, so its outcome is recorded and its
                // count given back here.
                lock();
                readFailed.store(1);
                ready.store(1);
                --acquireCount;
                unlock();
            }
            return;
        }
    }
    unlock();
}

void PixieTextureElement::onRecordRead(void* self)
{
    auto* t = static_cast<PixieTextureElement*>(self);
    // The failure is stored before ready, so a waiter that sees ready also sees whether the read
    // failed.
    if (t->file && t->file->getResult() < 0)
        t->readFailed.store(1);
    t->ready.store(1);
    t->release();
}

void PixieTextureElement::release()
{
    lock();
    // The read holds a count of its own. If the only user releases during the read, the count goes
    // from 2 to 1 and the buffer stays; the completion's release then finds 1 and frees it.
    if (acquireCount == 1) {
        texture.reset();
        if (!fileInMemory) {
            jn::memory::free(pendingRecord);
            pendingRecord = nullptr;
            imageHeader = nullptr;
        }
    }
    acquireCount = std::max(0, acquireCount - 1);
    unlock();
}

bool PixieTextureElement::waitForRecord()
{
    // The completion runs where the file manager polls; a handle with nothing
    // left queued will not complete any more (a refused or cached read).
    while (!ready.load()) {
        if (g_quitRequested.load() || !file || !file->isBusy())
            break;
        if (g_fileMgr)
            g_fileMgr->poll(true);
        threadSleep(0);
    }
    // Ready alone is not enough, as a failed read sets it too.
    return ready.load() && !readFailed.load();
}

void PixieTextureElement::getTexture(RefPtr<CGraResource>* out, bool)
{
    out->reset();
    // The wait polls the file manager, which may run the read's completion
    // here, and the completion takes the lock: wait before taking it.
    const bool recordRead = !imageHeader && pendingRecord && waitForRecord();
    lock();
    if (!imageHeader) {
        if (!pendingRecord || !recordRead) {
            unlock();
            return;
        }
        // From here on the header pointer refers to the pending buffer, which is why release
        // clears both together.
        imageHeader = pendingRecord;
        std::memcpy(imageHeaderCopy, imageHeader, kImageHeaderSize);
    }
    const PixieImageHeader h = pxdReadImageHeader(imageHeaderCopy);
    if (h.bitsPerPixel == 0 || h.width == 0 || h.height == 0) {
        unlock();
        return;
    }
    if (!texture)
        makeTexture();
    // Each call that finds a non-empty image restarts the idle count.
    countdown = kIdleFrames;
    *out = texture;
    unlock();
}

void PixieTextureElement::makeTexture()
{
    const PixieImageHeader h = pxdReadImageHeader(imageHeaderCopy);
    PixieTexturePlan plan;
    if (!pixieTexturePlan(h, plan))
        return;
    // The record after its header; everything read must lie inside it.
    const u64 available = u64(recordSize) - kTexLead - kImageHeaderSize;
    if (h.storedSize > available)
        return;
    const u8* stored = imageHeader + kImgPixels;
    const u8* pixels = stored;
    u64 have = h.decodedSize;
    u8* decoded = nullptr;
    const u64 paletteBytes = plan.splitPalette ? plan.paletteBytes : 0;
    // Equal sizes mean the image is stored raw and is read straight from the record; different
    // sizes mean it is compressed.
    if (h.storedSize != h.decodedSize) {
        // Decode only what could hold the image, and never more than any
        // block of the game decodes to: a few damaged bytes must not ask
        // for gigabytes.
        if (h.decodedSize > kQzcmpMaxUnpacked || paletteBytes + plan.pixelBytes > h.decodedSize)
            return;
        // Rounded up to a multiple of 32: a decoded size of 100 gets a buffer of 128.
        const u64 room = (u64(h.decodedSize) + 31) / 32 * 32;
        if (room == 0 || room > 0xFFFFFFFFu)
            return;
        decoded = static_cast<u8*>(jn::memory::alloc(u32(room), kDecodeAlign));
        if (!decoded)
            return;
        u32 outSize = 0;
        if (qzcmpDecode(stored, h.storedSize, &decoded, &outSize, u32(room), kQzcmpNoLimit) != QzcmpStatus::Ok) {
            jn::memory::free(decoded);
            return;
        }
        pixels = decoded;
        // The decoder may give fewer bytes than the header promises, so the check below is made
        // against what really arrived.
        have = std::min<u64>(outSize, h.decodedSize);
    }
    if (paletteBytes + plan.pixelBytes > have || plan.pixelBlockBytes > 0xFFFFFFFFu) {
        jn::memory::free(decoded);
        return;
    }
    u32* palette = nullptr;
    if (plan.splitPalette) {
        palette = static_cast<u32*>(jn::memory::alloc(plan.paletteBlockBytes, kPaletteAlign));
        if (!palette) {
            jn::memory::free(decoded);
            return;
        }
        // Entries past the stored ones stay zero: 16 colours for 8-bit pixels copy 64 bytes into a
        // 1024-byte block.
        std::memset(palette, 0, plan.paletteBlockBytes);
        std::memcpy(palette, pixels, paletteBytes);
    }
    u8* copy = static_cast<u8*>(jn::memory::alloc(u32(plan.pixelBlockBytes), kPixelAlign));
    if (!copy) {
        jn::memory::free(palette);
        jn::memory::free(decoded);
        return;
    }
    // The block can be larger than the image. An 8 x 8 image at 8 bits has 64 bytes in a 256-byte
    // block; if only those follow the palette, 64 are copied and 192 zeroed.
    const u64 copied = std::min<u64>(plan.pixelBlockBytes, have - paletteBytes);
    std::memcpy(copy, pixels + paletteBytes, copied);
    std::memset(copy + copied, 0, plan.pixelBlockBytes - copied);
    jn::memory::free(decoded);

    // The name field has no terminator of its own: at most its 8 characters.
    char name[32];
    std::snprintf(name, sizeof name, "%.8s_anmtex", reinterpret_cast<const char*>(descriptor));
    g_pixieCreateTexture(&texture, copy, palette, h.format <= 1 ? h.paletteCount : 0, h.width,
        h.height, plan.byteSize, plan.formatCode, plan.kind, name, 3, 1, 0, 0, 0);
    // Without a texture both blocks are still owned here and must be freed; otherwise they are
    // left to the texture.
    if (!texture) {
        jn::memory::free(copy);
        jn::memory::free(palette);
    }
}
