#pragma once
// A pooled, atomically counted index buffer that keeps a CPU copy of its
// indices, so it can be rebuilt after a device re-creation.

#include "Graphics/CGraDeviceResource.h"

#include "Core/Types.h"

#include <atomic>

namespace d3d10 {
class ID3D10Buffer;
}

class CGraIndexBuffer final : public CGraDeviceResource {
public:
    // A pooled buffer with no indices and no references.
    static CGraIndexBuffer* create();

    void addRef() { refCount.fetch_add(1); }
    void release();
    bool onDeviceReset() override;
    // Makes the device buffer from the CPU copy (default usage, no CPU access).
    bool createBuffer();

    std::atomic<u32> refCount{0};
    u32 wide = 0; // 0: 16-bit indices, 1: 32-bit
    u32 count = 0;
    void* data = nullptr;
    u32 dataKind = 0;
    d3d10::ID3D10Buffer* buffer = nullptr;
    u8 uploaded = 0;

private:
    CGraIndexBuffer() = default;
    ~CGraIndexBuffer() override;
};

// Holds the shared sequential buffer of the indices 0 to 65534.
extern CGraIndexBuffer* g_sharedIndexBuffer;
void createSharedIndexBuffer();
