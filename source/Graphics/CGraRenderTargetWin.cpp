/*
 * Builds the GPU texture and views behind a render target and rebuilds them when the device is
 * replaced. The create methods store a format index, then makeColor or makeDepth turns it into
 * device objects and, on success, the size is recorded. kind tells release() what there is to
 * free, while role survives a release so that onDeviceReset knows which of the two makers to call.
 * makeSampleable swaps the objects for ones a shader can also read.
 */
#include "Graphics/CGraRenderTargetWin.h"

#include "Graphics/CGraMgrWin.h"
#include "Host/d3d10/D3D10Device.h"

using namespace d3d10;
using namespace dxgi;

namespace {

ID3D10Device* device()
{
    return g_graMgr ? g_graMgr->device : nullptr;
}

// Returns a texture holding one reference that the caller must release, or null without a device,
// for a zero size or when creation fails.
ID3D10Texture2D* makeTexture(u32 w, u32 h, DXGI_FORMAT format, UINT bind)
{
    ID3D10Device* d = device();
    if (!d || w == 0 || h == 0)
        return nullptr;
    D3D10_TEXTURE2D_DESC desc{w, h, 1, 1, format, {1, 0}, D3D10_USAGE_DEFAULT, bind, 0, 0};
    ID3D10Texture2D* t = nullptr;
    d->CreateTexture2D(&desc, nullptr, &t);
    return t;
}

} // namespace

DXGI_FORMAT CGraRenderTargetWin::colorFormat(i32 i)
{
    static const DXGI_FORMAT table[] = {DXGI_FORMAT_B8G8R8A8_UNORM, DXGI_FORMAT_R8G8_UNORM,     DXGI_FORMAT_R8_UNORM,
                                        DXGI_FORMAT_R32_FLOAT,      DXGI_FORMAT_R32G32_FLOAT,   DXGI_FORMAT_R16G16_FLOAT,
                                        DXGI_FORMAT_R11G11B10_FLOAT, DXGI_FORMAT_R16G16B16A16_FLOAT};
    return i >= 0 && i < 8 ? table[i] : DXGI_FORMAT_UNKNOWN;
}

DXGI_FORMAT CGraRenderTargetWin::depthFormat(i32 i)
{
    return i == 0 ? DXGI_FORMAT_D24_UNORM_S8_UINT : i == 1 ? DXGI_FORMAT_D16_UNORM : DXGI_FORMAT_UNKNOWN;
}

CGraRenderTargetWin::~CGraRenderTargetWin()
{
    release();
    safeRelease(renderTargetView);
}

// kind, role and generation change only once the new view exists, so a failure leaves
// renderTargetView as it was.
bool CGraRenderTargetWin::makeColor(u32 texW, u32 texH, bool sampled)
{
    ID3D10Texture2D* t =
        makeTexture(texW, texH, colorFormat(formatIndex), D3D10_BIND_RENDER_TARGET | (sampled ? UINT(D3D10_BIND_SHADER_RESOURCE) : 0u));
    if (!t)
        return false;
    ID3D10RenderTargetView* v = nullptr;
    device()->CreateRenderTargetView(t, nullptr, &v);
    if (sampled) {
        safeRelease(m_colorTexture);
        m_colorTexture = t;
    } else {
        t->Release(); // the view keeps it alive
    }
    if (!v)
        return false;
    safeRelease(renderTargetView);
    renderTargetView = v;
    kind = kColor;
    role = kColor;
    ++generation;
    return true;
}

bool CGraRenderTargetWin::makeDepth(u32 texW, u32 texH, bool sampled)
{
    // Set before anything is created: release() does nothing at kNoViews, so a texture whose view
    // could not be made would otherwise stay behind.
    kind = kDepth;
    role = kDepth;
    // A depth format cannot be bound for sampling, so a sampled texture is typeless and the view
    // names the real format: index 0 gives R24G8_TYPELESS viewed as D24_UNORM_S8_UINT.
    const DXGI_FORMAT typeless = formatIndex == 0 ? DXGI_FORMAT_R24G8_TYPELESS : DXGI_FORMAT_R16_TYPELESS;
    depthTexture = makeTexture(texW, texH, sampled ? typeless : depthFormat(formatIndex),
                               D3D10_BIND_DEPTH_STENCIL | (sampled ? UINT(D3D10_BIND_SHADER_RESOURCE) : 0u));
    if (!depthTexture)
        return false;
    D3D10_DEPTH_STENCIL_VIEW_DESC vd{depthFormat(formatIndex), D3D10_DSV_DIMENSION_TEXTURE2D, {0}};
    device()->CreateDepthStencilView(depthTexture, &vd, &depthStencilView);
    if (!depthStencilView)
        return false;
    ++generation;
    return true;
}

void CGraRenderTargetWin::createColor(i32 fi, i32 w, i32 h, u32, u32)
{
    formatIndex = fi;
    sampleable = false;
    if (makeColor(u32(w), u32(h), false)) {
        width = w;
        height = h;
    }
}

void CGraRenderTargetWin::createColorWithPitch(i32 fi, i32 w, i32 h, u32, u32 extra1, u32 extra2)
{
    createColor(fi, w, h, extra1, extra2);
}

void CGraRenderTargetWin::createDepth(i32 fi, i32 w, i32 h, u32, u32)
{
    formatIndex = fi;
    sampleable = false;
    if (makeDepth(u32(w), u32(h), false)) {
        width = w;
        height = h;
    }
}

void CGraRenderTargetWin::release()
{
    if (kind == kNoViews)
        return;
    safeRelease(renderTargetView);
    safeRelease(m_colorTexture);
    if (kind == kDepth) {
        safeRelease(depthStencilView);
        safeRelease(depthTexture);
    }
    kind = kNoViews;
}

void CGraRenderTargetWin::attachView(ID3D10RenderTargetView* view)
{
    // The new reference is taken first, so attaching the view already held does not destroy it in
    // between.
    if (view)
        view->AddRef();
    safeRelease(renderTargetView);
    renderTargetView = view;
    kind = kColor;
    role = kColor;
    ++generation;
}

ID3D10Texture2D* CGraRenderTargetWin::makeSampleable(u32 texW, u32 texH)
{
    if (role == kNoViews)
        return nullptr;
    const i32 was = role;
    // The old objects must go first, as makeDepth overwrites depthTexture without releasing it.
    release();
    sampleable = true;
    textureWidth = texW;
    textureHeight = texH;
    const bool made = was == kColor ? makeColor(texW, texH, true) : makeDepth(texW, texH, true);
    ID3D10Texture2D* t = was == kColor ? m_colorTexture : depthTexture;
    if (!made || !t)
        return nullptr;
    // This reference is the caller's; the target keeps its own.
    t->AddRef();
    return t;
}

bool CGraRenderTargetWin::onDeviceReset()
{
    safeRelease(renderTargetView);
    safeRelease(m_colorTexture);
    safeRelease(depthStencilView);
    safeRelease(depthTexture);
    kind = kNoViews;
    // A 640x360 target widened to 1280x720 is rebuilt at 1280x720, while width and height still
    // say 640x360.
    const u32 w = sampleable ? textureWidth : u32(width);
    const u32 h = sampleable ? textureHeight : u32(height);
    if (role == kColor)
        makeColor(w, h, sampleable);
    else if (role == kDepth)
        makeDepth(w, h, sampleable);
    return kind == kColor || kind == kDepth;
}

ID3D10Texture2D* CGraRenderTargetWin::sampledTexture() const
{
    return role == kColor ? m_colorTexture : depthTexture;
}
