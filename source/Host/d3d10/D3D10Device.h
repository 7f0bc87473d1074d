#pragma once
// The device: creates resources, views, states and shaders, and draws with
// them on the GL context it owns. Everything above this layer keeps the
// device's conventions: the top-left pixel is row 0 of every target, clip-space
// z runs from 0 to 1, data is uploaded row by row from the top, and BGRA
// formats are stored as such.
//
// All calls are made on the thread that owns the context (the main thread).

#include "Host/d3d10/D3D10Resources.h"
#include "Host/d3d10/D3D10Shaders.h"
#include "Host/d3d10/D3D10States.h"
#include "Host/d3d10/D3D10Views.h"

#include <cstdint>
#include <map>
#include <utility>

struct SDL_Window;

namespace dxgi {
class IDXGIAdapter;
}

namespace d3d10 {

// No geometry shader is ever made: the stage only has its bindings cleared.
class ID3D10GeometryShader;

class ID3D10Device : public IUnknown {
public:
    HRESULT CreateBuffer(const D3D10_BUFFER_DESC* desc, const D3D10_SUBRESOURCE_DATA* initial, ID3D10Buffer** out);
    HRESULT CreateTexture2D(const D3D10_TEXTURE2D_DESC* desc, const D3D10_SUBRESOURCE_DATA* initial, ID3D10Texture2D** out);
    HRESULT CreateRenderTargetView(ID3D10Resource* resource, const D3D10_RENDER_TARGET_VIEW_DESC* desc,
                                   ID3D10RenderTargetView** out);
    HRESULT CreateDepthStencilView(ID3D10Resource* resource, const D3D10_DEPTH_STENCIL_VIEW_DESC* desc,
                                   ID3D10DepthStencilView** out);
    HRESULT CreateShaderResourceView(ID3D10Resource* resource, const D3D10_SHADER_RESOURCE_VIEW_DESC* desc,
                                     ID3D10ShaderResourceView** out);
    HRESULT CreateVertexShader(const void* code, std::size_t size, ID3D10VertexShader** out);
    HRESULT CreatePixelShader(const void* code, std::size_t size, ID3D10PixelShader** out);
    HRESULT CreateInputLayout(const D3D10_INPUT_ELEMENT_DESC* elements, UINT count, const void* vertexCode,
                              std::size_t codeSize, ID3D10InputLayout** out);
    HRESULT CreateBlendState(const D3D10_BLEND_DESC* desc, ID3D10BlendState** out);
    HRESULT CreateSamplerState(const D3D10_SAMPLER_DESC* desc, ID3D10SamplerState** out);
    HRESULT CreateRasterizerState(const D3D10_RASTERIZER_DESC* desc, ID3D10RasterizerState** out);
    // Answers the live state of an equal descriptor (one more reference) when there is one.
    HRESULT CreateDepthStencilState(const D3D10_DEPTH_STENCIL_DESC* desc, ID3D10DepthStencilState** out);

    void IASetInputLayout(ID3D10InputLayout* layout);
    void IASetVertexBuffers(UINT start, UINT count, ID3D10Buffer* const* buffers, const UINT* strides, const UINT* offsets);
    void IASetIndexBuffer(ID3D10Buffer* buffer, DXGI_FORMAT format, UINT offset);
    void IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY topology);
    void VSSetShader(ID3D10VertexShader* shader);
    void PSSetShader(ID3D10PixelShader* shader);
    void VSSetConstantBuffers(UINT start, UINT count, ID3D10Buffer* const* buffers);
    void PSSetConstantBuffers(UINT start, UINT count, ID3D10Buffer* const* buffers);
    void PSSetSamplers(UINT start, UINT count, ID3D10SamplerState* const* samplers);
    void PSSetShaderResources(UINT start, UINT count, ID3D10ShaderResourceView* const* views);
    void OMSetBlendState(ID3D10BlendState* state, const float factor[4], UINT sampleMask);
    void OMSetRenderTargets(UINT count, ID3D10RenderTargetView* const* views, ID3D10DepthStencilView* depth);
    void RSSetViewports(UINT count, const D3D10_VIEWPORT* viewports);
    void RSSetState(ID3D10RasterizerState* state);
    void OMSetDepthStencilState(ID3D10DepthStencilState* state, UINT stencilRef);
    // The engine's vertex shaders sample nothing and it makes no geometry
    // shaders, so these stages are only ever cleared; there is nothing to keep.
    void VSSetShaderResources(UINT start, UINT count, ID3D10ShaderResourceView* const* views);
    void VSSetSamplers(UINT start, UINT count, ID3D10SamplerState* const* samplers);
    void GSSetShader(ID3D10GeometryShader* shader);
    void GSSetShaderResources(UINT start, UINT count, ID3D10ShaderResourceView* const* views);
    void GSSetConstantBuffers(UINT start, UINT count, ID3D10Buffer* const* buffers);
    void GSSetSamplers(UINT start, UINT count, ID3D10SamplerState* const* samplers);

    // What is bound, each with one reference added (null for an empty binding).
    void VSGetShader(ID3D10VertexShader** out);
    void PSGetShader(ID3D10PixelShader** out);
    void PSGetShaderResources(UINT start, UINT count, ID3D10ShaderResourceView** out);
    void VSGetConstantBuffers(UINT start, UINT count, ID3D10Buffer** out);
    void PSGetConstantBuffers(UINT start, UINT count, ID3D10Buffer** out);
    void OMGetRenderTargets(UINT count, ID3D10RenderTargetView** views, ID3D10DepthStencilView** depth);
    void OMGetDepthStencilState(ID3D10DepthStencilState** state, UINT* stencilRef);
    void RSGetState(ID3D10RasterizerState** out);

    void ClearRenderTargetView(ID3D10RenderTargetView* view, const float color[4]);
    void ClearDepthStencilView(ID3D10DepthStencilView* view, UINT flags, float depth, std::uint8_t stencil);
    void Draw(UINT vertexCount, UINT startVertex);
    void DrawIndexed(UINT indexCount, UINT startIndex, std::int32_t baseVertex);
    void UpdateSubresource(ID3D10Resource* resource, UINT subresource, const D3D10_BOX* box, const void* data,
                           UINT rowPitch, UINT depthPitch);
    void Flush();
    void ClearState();
    HRESULT GetDeviceRemovedReason();

    // --- for the rest of the device layer ---
    ID3D10Device(SDL_Window* window, void* context, dxgi::IDXGIAdapter* adapter);
    // Makes the device's context current on its window. False once that window
    // is gone: the context can then never be current again, and a GL call made
    // anyway would land on whatever other context is current (its names are
    // per context, so a delete would free another device's object). GL objects
    // of such a device are left to the deletion of its context.
    bool makeCurrent();
    dxgi::IDXGIAdapter* adapter() const { return m_adapter; }
    void setRemovedReason(HRESULT hr) { m_removedReason = hr; }
    void forgetShader(const ID3D10Shader* shader);
    // Whether clip space is remapped by GL itself (else the vertex shaders do it).
    bool nativeClipControl() const { return m_clipControl; }
    // Copies a colour texture's pixels, top row first, in its own channel order.
    bool readPixels(ID3D10Texture2D* texture, std::vector<std::uint8_t>* out);
    // Shows `texture` in the window's default framebuffer, scaled to the drawable.
    void blitToWindow(ID3D10Texture2D* texture, SDL_Window* window);
    // Counted for tests: the draws that reached GL, with and without indices.
    struct DrawCounts {
        UINT draws = 0;
        UINT indexedDraws = 0;
        UINT lastCount = 0;
    } drawCounts;

protected:
    ~ID3D10Device() override;
    bool offers(REFIID iid) const override;

public:
    HRESULT QueryInterface(REFIID iid, void** out) override;

    // A destroyed child is taken out of every binding. Bindings hold no
    // references: children keep the device alive, so counted bindings would
    // keep a device with anything bound alive for ever.
    void unbind(const ID3D10DeviceChild* child);

private:
    // BC1-3: uploaded compressed where the driver has S3TC, else decoded to RGBA8.
    HRESULT createCompressedTexture2D(const D3D10_TEXTURE2D_DESC& desc, const D3D10_SUBRESOURCE_DATA* initial,
                                      const struct GLFormat& format, ID3D10Texture2D** out);
    bool prepareDraw();
    void bindFramebuffer();
    unsigned programFor(ID3D10VertexShader* vs, ID3D10PixelShader* ps);
    void applyBlend();
    void applyRasterizer();
    void applyDepthStencil();

    SDL_Window* m_window;
    // Looked up again before each switch: a destroyed window's pointer is never used.
    std::uint32_t m_windowId;
    void* m_context;
    dxgi::IDXGIAdapter* m_adapter;
    HRESULT m_removedReason = S_OK;
    bool m_clipControl = false;
    unsigned m_vao = 0;
    unsigned m_drawFbo = 0;
    unsigned m_scratchFbo = 0;

    ID3D10InputLayout* m_layout = nullptr;
    ID3D10Buffer* m_vertexBuffers[D3D10_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT] = {};
    UINT m_strides[D3D10_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT] = {};
    UINT m_offsets[D3D10_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT] = {};
    ID3D10Buffer* m_indexBuffer = nullptr;
    DXGI_FORMAT m_indexFormat = dxgi::DXGI_FORMAT_UNKNOWN;
    UINT m_indexOffset = 0;
    D3D10_PRIMITIVE_TOPOLOGY m_topology = D3D10_PRIMITIVE_TOPOLOGY_UNDEFINED;
    ID3D10VertexShader* m_vs = nullptr;
    ID3D10PixelShader* m_ps = nullptr;
    ID3D10Buffer* m_vsConstants[D3D10_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT] = {};
    ID3D10Buffer* m_psConstants[D3D10_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT] = {};
    ID3D10SamplerState* m_samplers[D3D10_COMMONSHADER_SAMPLER_SLOT_COUNT] = {};
    ID3D10ShaderResourceView* m_views[D3D10_COMMONSHADER_SAMPLER_SLOT_COUNT] = {};
    ID3D10BlendState* m_blend = nullptr;
    UINT m_sampleMask = 0xffffffffu;
    ID3D10RasterizerState* m_rasterizer = nullptr;
    ID3D10DepthStencilState* m_depthStencil = nullptr;
    UINT m_stencilRef = 0;
    // Every live depth-stencil state, so an equal descriptor gets the same object.
    std::vector<ID3D10DepthStencilState*> m_depthStencilStates;
    ID3D10RenderTargetView* m_targets[D3D10_SIMULTANEOUS_RENDER_TARGET_COUNT] = {};
    ID3D10DepthStencilView* m_depth = nullptr;
    bool m_framebufferDirty = true;
    bool m_framebufferComplete = false;
    bool m_attributesDirty = true;
    bool m_indexDirty = true;
    bool m_constantsDirty = true;
    bool m_texturesDirty = true;
    unsigned m_currentProgram = 0;
    UINT m_enabledAttributes = 0;
    std::map<std::pair<const ID3D10Shader*, const ID3D10Shader*>, unsigned> m_programs;
};

class ID3D10Device1 final : public ID3D10Device {
public:
    using ID3D10Device::ID3D10Device;
};

// Makes a device with a GL context for the device window. The null and
// software drivers are refused; hardware, WARP and reference all ask for an
// OpenGL 3.3 core context.
HRESULT D3D10CreateDevice1(dxgi::IDXGIAdapter* adapter, D3D10_DRIVER_TYPE driverType, void* software, UINT flags,
                           D3D10_FEATURE_LEVEL1 level, UINT sdkVersion, ID3D10Device1** out);

} // namespace d3d10
