#pragma once
// A draw's constants: the program, the CPU copy of each stage's "$Globals"
// (cleared when made, from the frame arena) and 16 texture slots with their
// filter and address mode. Pooled and reference-counted.

#include "Graphics/CGraDeviceResource.h"

#include "Core/Types.h"

#include <memory>

namespace d3d10 {
class ID3D10Device;
}
class CShaderProgram;
class CGraResource;

struct ConstTextureSlot {
    CGraResource* texture = nullptr; // one reference held
    u32 filter = 1;                  // 0 point, 1 linear
    u32 address = 0;                 // 0 clamp, 1 wrap, 2 border
};

class CGraConstBlock : public CGraDeviceResource {
public:
    static constexpr u32 kTextureSlots = 16;

    // A pooled block for the program, with one reference; null when the pool has none.
    static void create(CGraConstBlock*& out, const std::shared_ptr<CShaderProgram>& program);

    CGraConstBlock(const std::shared_ptr<CShaderProgram>& program, bool fromFrameArena);
    ~CGraConstBlock() override;

    void addRef() { ++refCount; }
    void release();
    // Uploads the constants into the program's buffers and binds them, the
    // samplers and the textures. False (nothing bound) when a stage that has
    // constants got no data, or a map failed.
    bool apply(d3d10::ID3D10Device* device);
    void detach();
    virtual bool hasTechniques() { return false; }
    bool onDeviceReset() override { return true; }
    // Sets a slot's texture (a reference is taken, the old one dropped).
    void setTexture(u32 slot, CGraResource* texture);

    std::shared_ptr<CShaderProgram> program;
    u32 vertexSize = 0;
    u32 pixelSize = 0;
    void* vertexData = nullptr;
    void* pixelData = nullptr;
    u8 ownsData = 0;
    u8 changed = 0;
    u8 fromFrameArena = 0;
    u32 refCount = 0;
    ConstTextureSlot textures[kTextureSlots];

protected:
    // Returns the memory: the pooled block overrides where it goes.
    virtual void destroy() { delete this; }
    bool m_allocatedData = false;
};

class CPooledConstBlock final : public CGraConstBlock {
public:
    using CGraConstBlock::CGraConstBlock;

protected:
    void destroy() override;
};
