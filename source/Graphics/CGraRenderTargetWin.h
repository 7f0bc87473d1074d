#pragma once
// A render target owning its device views, rebuilt after a device re-creation
// from its stored format index and size. What a target is (colour or depth)
// is kept apart from whether it has views right now, so a released target
// comes back as what it was. A target whose device texture was widened to be
// sampled (a render-target pair's) keeps that texture size and stays
// sampleable when rebuilt; its own reported size does not change.

#include "Graphics/CGraDeviceResource.h"
#include "Graphics/CGraRenderTargetBase.h"
#include "Host/dxgi/DxgiTypes.h"

namespace d3d10 {
class ID3D10RenderTargetView;
class ID3D10DepthStencilView;
class ID3D10Texture2D;
} // namespace d3d10

class CGraRenderTargetWin : public CGraRenderTargetBase, public CGraDeviceResource {
public:
    static constexpr i32 kColor = 0;
    static constexpr i32 kDepth = 1;
    static constexpr i32 kNoViews = -1;

    CGraRenderTargetWin() = default;
    ~CGraRenderTargetWin() override;

    void createColor(i32 formatIndex, i32 width, i32 height, u32 extra1 = 0, u32 extra2 = 0) override;
    void createColorWithPitch(i32 formatIndex, i32 width, i32 height, u32 pitch, u32 extra1 = 0, u32 extra2 = 0);
    void createDepth(i32 formatIndex, i32 width, i32 height, u32 extra1 = 0, u32 extra2 = 0) override;
    void release() override;
    u32 reservedQuery() override { return 0; }
    void attachView(d3d10::ID3D10RenderTargetView* view);
    bool onDeviceReset() override;

    // Replaces the views with ones of a new texture of `texWidth` x `texHeight`
    // that can also be sampled; the target's own size is unchanged. The
    // texture is handed out with one reference (null on failure).
    d3d10::ID3D10Texture2D* makeSampleable(u32 texWidth, u32 texHeight);

    // The device texture a sampleable target draws into (null otherwise).
    d3d10::ID3D10Texture2D* sampledTexture() const;

    static dxgi::DXGI_FORMAT colorFormat(i32 formatIndex);
    static dxgi::DXGI_FORMAT depthFormat(i32 formatIndex);

    i32 formatIndex = 0;
    i32 kind = kNoViews;
    i32 width = 0;
    i32 height = 0;
    d3d10::ID3D10RenderTargetView* renderTargetView = nullptr;
    d3d10::ID3D10DepthStencilView* depthStencilView = nullptr;
    d3d10::ID3D10Texture2D* depthTexture = nullptr;

    // Colour or depth, whatever views it has now; kNoViews until first made.
    i32 role = kNoViews;
    // Set by makeSampleable: the device texture's size and that it is sampled.
    bool sampleable = false;
    u32 textureWidth = 0;
    u32 textureHeight = 0;
    // Raised whenever the target gets new device views.
    u32 generation = 0;

private:
    bool makeColor(u32 texW, u32 texH, bool sampled);
    bool makeDepth(u32 texW, u32 texH, bool sampled);
    d3d10::ID3D10Texture2D* m_colorTexture = nullptr; // the sampled colour texture
};

class CGraRenderTarget final : public CGraRenderTargetWin {
public:
    CGraRenderTarget() = default;
};
