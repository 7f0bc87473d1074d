#pragma once
// A texture of an animation file. The device texture is made on first draw
// from the texture record and given back after 60 frames without a draw
// (unless requested). When the file's bytes were not in memory, the record is
// read on demand when the element is first acquired.

#include "Core/File/RefPtr.h"
#include "Pixie/PixieElement.h"

#include <atomic>

class CGraResource;

class PixieTextureElement : public PixieElement {
public:
    static constexpr i32 kIdleFrames = 60;

    // Null for an entry whose kind is not 0 or whose record lies outside the
    // data. `fileInMemory`: the record can be used in place.
    static PixieTextureElement* create(
        RefPtr<CFileHandle> file, const u8* data, u32 dataSize, const u8* entry, bool fileInMemory);
    ~PixieTextureElement() override;

    // The texture to draw with, made on first use; null when the image is empty
    // or no texture can be made (tried again on the next call).
    void getTexture(RefPtr<CGraResource>* out, bool unused = false);

    void request(u8 keep) override;
    void clearRequest() override;
    void drop() override;
    void tick() override;
    void acquire() override;
    void release() override;

    const u8* imageHeader = nullptr;
    u8 imageHeaderCopy[pxd::kImageHeaderSize] = {};
    RefPtr<CGraResource> texture;
    i32 countdown = 0;
    u32 spare = 0;
    u32 width = 0;
    u32 height = 0;
    u8 requested = 0;
    u8* pendingRecord = nullptr;
    std::atomic<u32> ready{0};
    std::atomic<u32> spin{0};

    u32 recordSize = 0;
    bool fileInMemory = false;
    std::atomic<u8> readFailed{0};

private:
    PixieTextureElement(RefPtr<CFileHandle> file, const u8* entry16, u32 recordOffset);
    static void onRecordRead(void* self);
    void makeTexture();
    void lock();
    void unlock();
    // Waits for a started on-demand read; false when it did not bring the record.
    bool waitForRecord();
};
