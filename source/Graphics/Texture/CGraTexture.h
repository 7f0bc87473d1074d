#pragma once
// A texture of the pool. Indexed textures keep their pixels on the CPU and
// make a 32-bit copy per palette row when a row is selected, dropped again
// after 600 frames without use.

#include "Core/File/RefPtr.h"
#include "Graphics/CGraDeviceResource.h"
#include "Graphics/CGraResource.h"

#include <map>

namespace d3d10 {
class ID3D10Texture2D;
class ID3D10ShaderResourceView;
} // namespace d3d10

struct PaletteCopy {
    RefPtr<CGraResource> texture;
    i32 countdown = 0;
};

class CGraTexture final : public CGraResource, public CGraDeviceResource {
public:
    static constexpr i32 kPaletteCopyFrames = 600;

    CGraTexture() = default;
    ~CGraTexture() override;

    void init() override {}
    // Takes the buffers and the format, then makes the device objects.
    void init(void* pixels, void* palette, u32 paletteCount, u16 width, u16 height, u32 byteSize, u32 formatCode,
        u8 kind, const char* name, u32 ownFlags, u8 callerBuffers, u32 extra1, u8 dynamicUsage, u32 extra2);
    void releaseData() override;
    bool onDeviceReset() override;

    void selectPalette(i32 n);
    void agePaletteCopies();
    // The view to bind: its own, or the selected palette row's copy. For a
    // texture over a render target, the target's current device texture.
    d3d10::ID3D10ShaderResourceView** getView();
    // Draws always use palette row 0.
    d3d10::ID3D10ShaderResourceView* drawView() override
    {
        selectPalette(0);
        return *getView();
    }

    // Bytes the CPU pixels span (what the device was given).
    u32 computedSize() const { return m_computedSize; }
    u32 paletteCount() const { return m_paletteCount; }
    // The row pitch the device texture was made with.
    u32 devicePitch() const { return m_rowPitch; }

    d3d10::ID3D10Texture2D* deviceTexture = nullptr;
    std::map<i32, PaletteCopy> paletteCopies;
    u32 kind = 0;

    // A texture over a render target: the target generation its view belongs to.
    u32 targetGeneration = 0;

private:
    friend class CGraTextureMgr;
    void createDeviceObjects();
    void dropPaletteCopies();

    u32 m_computedSize = 0;
    u32 m_paletteCount = 0;
    u32 m_slicePitch = 0;
    u32 m_rowPitch = 0;
};
