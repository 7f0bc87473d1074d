/*
 * Implements a Direct3D 10 device over an OpenGL 3.3 core context created through SDL.
 * D3D10CreateDevice1 makes the context and the device that owns it; the Create methods then check
 * their arguments, give a fault-injection hook the chance to fail the call, and return counted
 * objects. Methods that issue GL calls first go through makeCurrent, which switches contexts when
 * needed and reports a vanished window, seen by callers as a removed device. g_current remembers
 * which device was made current last, so it has to be cleared whenever a context changes behind
 * its back.
 */
#include "Host/d3d10/D3D10Device.h"

#include "Host/d3d10/DeviceWindow.h"
#include "Host/d3d10/GLFormats.h"
#include "Host/d3d10/GfxFaults.h"
#include "Host/dxgi/IDXGIAdapter.h"
#include "Host/dxgi/IDXGIDevice.h"
#include "Host/dxgi/IDXGIFactory.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace d3d10 {
namespace {

// The device whose context makeCurrent last selected, or null when that is unknown. It holds no
// reference, so the destructor has to clear it.
ID3D10Device* g_current = nullptr;

// Accepts single, non-multisampled textures of up to 16384 on a side. MipLevels may be 0 or 1, and
// either way only level 0 gets storage.
bool validTexture(const D3D10_TEXTURE2D_DESC& d)
{
    return d.Width > 0 && d.Height > 0 && d.Width <= 16384 && d.Height <= 16384 && d.MipLevels <= 1 &&
           d.ArraySize == 1 && d.SampleDesc.Count == 1;
}

// The dimension test is what makes the downcast valid. Null gives null, and no reference is added.
ID3D10Texture2D* asTexture(ID3D10Resource* resource)
{
    if (!resource || resource->dimension() != D3D10_RESOURCE_DIMENSION_TEXTURE2D)
        return nullptr;
    return static_cast<ID3D10Texture2D*>(resource);
}

// Logs a GL compile or link failure: the device's own diagnostics go to standard error.
void logInfo(const char* what, const std::string& info)
{
    std::fprintf(stderr, "d3d10: %s failed:\n%s\n", what, info.c_str());
}

// Turns a blob's GLSL text into a compiled shader object. `out` is written only on success; on
// failure the log is printed and the shader object deleted, so the caller has nothing to free.
HRESULT compile(GLenum kind, const ShaderBlob& blob, bool clipControl, unsigned* out)
{
    // GLSL wants the version line ahead of all other code, so it is put in front before any of the
    // blob's text.
    std::string source = "#version 330 core\n";
    if (kind == GL_VERTEX_SHADER && !clipControl) {
        // Without clip control GL's clip space is y-up with z from -1 to 1 and its
        // row 0 at the bottom: the shader's own main runs first, then its position
        // is turned into that space.
        std::string body = blob.source;
        // The search is for this exact spelling, so a vertex shader that writes its entry point
        // differently is refused when clip control is absent.
        const auto at = body.find("void main(");
        if (at == std::string::npos)
            return E_INVALIDARG;
        body.replace(at, std::strlen("void main("), "void vw_main(");
        source += body;
        // With w = 1, z = 0 becomes -1 and z = 1 becomes 1, while y changes sign. Subtracting w
        // and not 1 keeps this right for perspective positions, because the division by w comes
        // later.
        source += "\nvoid main() { vw_main(); gl_Position.y = -gl_Position.y;"
                  " gl_Position.z = 2.0 * gl_Position.z - gl_Position.w; }\n";
    } else {
        source += blob.source;
    }
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // A shader without a log reports length 0; one byte is kept so the buffer is never empty.
        std::string info(std::size_t(std::max(length, 1)), '\0');
        glGetShaderInfoLog(shader, length, nullptr, info.data());
        logInfo(kind == GL_VERTEX_SHADER ? "vertex shader compile" : "pixel shader compile", info);
        glDeleteShader(shader);
        return E_INVALIDARG;
    }
    *out = shader;
    return S_OK;
}

} // namespace

// Keeps the window pointer together with its SDL id, which lets makeCurrent notice later that the
// window is gone. The adapter may be null; otherwise the device holds its own reference until it
// is destroyed.
ID3D10Device::ID3D10Device(SDL_Window* window, void* context, dxgi::IDXGIAdapter* adapter)
    : m_window(window), m_windowId(SDL_GetWindowID(window)), m_context(context), m_adapter(adapter)
{
    if (m_adapter)
        m_adapter->AddRef();
    // The version query and the GL calls below need a current context, so this comes first.
    makeCurrent();
    // Clip control gives the device's own conventions directly: clip-space
    // y = +1 lands on row 0 of the target and z runs from 0 to 1.
    m_clipControl = epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control");
    if (m_clipControl)
        glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    // A core profile context has no usable default vertex array, so one is created and bound
    // before any attribute set-up or draw.
    glGenVertexArrays(1, &m_vao);
    glBindVertexArray(m_vao);
    glGenFramebuffers(1, &m_drawFbo);
    glGenFramebuffers(1, &m_scratchFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_drawFbo);
    // Rows are packed to the byte. With GL's default alignment of 4, a one-byte format 3 pixels
    // wide would be read as 4 bytes per row, shifting each row after the first.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    ClearState();
}

ID3D10Device::~ID3D10Device()
{
    // GL names can only be deleted while their own context is current. If the window has gone this
    // is skipped, and deleting the context below frees them.
    if (makeCurrent()) {
        for (auto& [key, program] : m_programs)
            if (program)
                glDeleteProgram(program);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &m_drawFbo);
        glDeleteFramebuffers(1, &m_scratchFbo);
        glDeleteVertexArrays(1, &m_vao);
        SDL_GL_MakeCurrent(m_window, nullptr);
    }
    // Deleting the context frees whatever it still holds; it needs no window,
    // and another device's context that is current stays so.
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    // A later device could be allocated at this same address and would then match the stale
    // pointer.
    if (g_current == this)
        g_current = nullptr;
    if (m_adapter)
        m_adapter->Release();
}

// Selects this device's context and returns whether GL calls may follow. A failure leaves
// g_current not naming this device, so the next call starts from the full check.
bool ID3D10Device::makeCurrent()
{
    // SDL is asked as well because other code may have switched the context or window without
    // touching g_current.
    if (g_current == this && SDL_GL_GetCurrentContext() == m_context && SDL_GL_GetCurrentWindow() == m_window)
        return true;
    if (g_current == this)
        g_current = nullptr;
    // The stored pointer may dangle once the window is destroyed, so it is compared with what SDL
    // finds for the id and is not dereferenced. A new window at the same address has another id
    // and fails too. Clearing m_window makes the loss permanent: later calls stop at the null
    // test.
    if (!m_window || SDL_GetWindowFromID(m_windowId) != m_window) {
        m_window = nullptr;
        return false;
    }
    if (SDL_GL_MakeCurrent(m_window, static_cast<SDL_GLContext>(m_context)) != 0)
        return false;
    g_current = this;
    return true;
}

// Both device interfaces are answered with this same object; anything else is left to the base
// class.
bool ID3D10Device::offers(REFIID iid) const
{
    return iid == IID_ID3D10Device || iid == IID_ID3D10Device1 || IUnknown::offers(iid);
}

// IDXGIDevice is the one interface not served by the device itself. Each query builds a new object
// whose first reference belongs to the caller, so two queries give different pointers.
HRESULT ID3D10Device::QueryInterface(REFIID iid, void** out)
{
    if (iid == IID_IDXGIDevice) {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (const HRESULT hr = host::gfx::injectedFailure(host::test::GfxCall::QueryDxgiDevice))
            return hr;
        *out = new dxgi::IDXGIDevice(this);
        return S_OK;
    }
    return IUnknown::QueryInterface(iid, out);
}

HRESULT ID3D10Device::CreateBuffer(const D3D10_BUFFER_DESC* desc, const D3D10_SUBRESOURCE_DATA* initial,
                                   ID3D10Buffer** out)
{
    if (!desc || !out || desc->ByteWidth == 0 || (desc->Usage == D3D10_USAGE_IMMUTABLE && !initial))
        return E_INVALIDARG;
    *out = nullptr;
    if (const HRESULT hr = host::gfx::injectedFailure(host::test::GfxCall::CreateBuffer))
        return hr;
    if (!makeCurrent())
        return dxgi::DXGI_ERROR_DEVICE_REMOVED;
    // Works on a copy because the width is rounded up further down and the caller's description
    // must stay as it is.
    D3D10_BUFFER_DESC d = *desc;
    GLuint name = 0;
    glGenBuffers(1, &name);
    // This binding point takes no part in drawing, so the vertex, index and uniform bindings are
    // left alone.
    glBindBuffer(GL_COPY_WRITE_BUFFER, name);
    // GL reads a uniform block in 16-byte rows; the storage covers the last row whole.
    const UINT storage = (d.BindFlags & D3D10_BIND_CONSTANT_BUFFER) ? (d.ByteWidth + 15u) & ~15u : d.ByteWidth;
    std::vector<std::uint8_t> zero;
    const void* data = initial ? initial->pSysMem : nullptr;
    // A 20-byte constant buffer gets (20 + 15) & ~15 = 32 bytes of storage. glBufferData would
    // then read 32 bytes from a 20-byte source, so the data goes through a zeroed block first.
    // Buffers without initial data take the same path and start as zeros.
    if (storage != d.ByteWidth || !data) {
        zero.assign(storage, 0);
        if (data)
            std::memcpy(zero.data(), data, d.ByteWidth);
        data = zero.data();
    }
    // Clears an error left by earlier calls, which would otherwise be taken for a failed
    // allocation below.
    glGetError();
    glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(storage), data,
                 d.Usage == D3D10_USAGE_DYNAMIC ? GL_STREAM_DRAW : GL_STATIC_DRAW);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteBuffers(1, &name);
        return E_OUTOFMEMORY;
    }
    // The new object's description carries the rounded size, not the one asked for.
    d.ByteWidth = storage;
    *out = new ID3D10Buffer(this, d, name);
    return S_OK;
}

// Creates a texture with a single level. Unknown formats are refused before any GL call, and
// block-compressed ones are handed to createCompressedTexture2D once the context is current.
HRESULT ID3D10Device::CreateTexture2D(const D3D10_TEXTURE2D_DESC* desc, const D3D10_SUBRESOURCE_DATA* initial,
                                      ID3D10Texture2D** out)
{
    if (!desc || !out || !validTexture(*desc) || (desc->Usage == D3D10_USAGE_IMMUTABLE && !initial))
        return E_INVALIDARG;
    *out = nullptr;
    const GLFormat* f = glFormatFor(desc->Format);
    if (!f)
        return E_INVALIDARG;
    if (const HRESULT hr = host::gfx::injectedFailure(host::test::GfxCall::CreateTexture2D))
        return hr;
    if (!makeCurrent())
        return dxgi::DXGI_ERROR_DEVICE_REMOVED;
    if (f->blockBytes)
        return createCompressedTexture2D(*desc, initial, *f, out);
    GLuint name = 0;
    glGenTextures(1, &name);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name);
    // GL's default maximum level is 1000, so a mipmapping filter would treat a texture with only
    // level 0 as incomplete. Limiting the range to level 0 prevents that.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // The device's default sampling: linear, clamped.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The single channel is stored as red; the swizzle makes shaders read it as (0, 0, 0, red), so
    // the value arrives in alpha.
    if (f->alphaOnly) {
        const GLint swizzle[4] = {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
    const void* pixels = initial ? initial->pSysMem : nullptr;
    GLint rowLength = 0;
    // GL counts row length in pixels: a pitch of 1024 bytes at 4 bytes per pixel gives 256, which
    // suits a texture 200 wide. A pitch of zero, one that is no whole number of pixels, or one
    // shorter than the width leaves 0, meaning packed rows.
    if (pixels && initial->SysMemPitch && initial->SysMemPitch % f->bytesPerPixel == 0 &&
        initial->SysMemPitch / f->bytesPerPixel >= desc->Width)
        rowLength = GLint(initial->SysMemPitch / f->bytesPerPixel);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    glGetError();
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(f->internalFormat), GLsizei(desc->Width), GLsizei(desc->Height), 0, f->format,
                 f->type, pixels);
    // Row length is context state, so a value left here would skew later uploads.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Unit 0's binding was replaced for the upload, and the flag records that.
    m_texturesDirty = true;
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &name);
        return E_OUTOFMEMORY;
    }
    *out = new ID3D10Texture2D(this, *desc, name);
    return S_OK;
}

// Makes a view of a texture that was created with the render target flag. `out` is cleared before
// the other checks, so it is null after each later failure. No GL call is made here, hence no
// makeCurrent.
HRESULT ID3D10Device::CreateRenderTargetView(ID3D10Resource* resource, const D3D10_RENDER_TARGET_VIEW_DESC* desc,
                                             ID3D10RenderTargetView** out)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    ID3D10Texture2D* texture = asTexture(resource);
    if (!texture || !(texture->desc().BindFlags & D3D10_BIND_RENDER_TARGET))
        return E_INVALIDARG;
    if (const HRESULT hr = host::gfx::injectedFailure(host::test::GfxCall::CreateRenderTargetView))
        return hr;
    // Without a description the view takes the texture's own format.
    const DXGI_FORMAT format = desc ? desc->Format : texture->desc().Format;
    const GLFormat* f = glFormatFor(format);
    if (!f || f->depth)
        return E_INVALIDARG;
    *out = new ID3D10RenderTargetView(this, texture, format);
    return S_OK;
}

// Works as CreateRenderTargetView does, with the bind flag and the format test turned round: only
// depth formats pass.
HRESULT ID3D10Device::CreateDepthStencilView(ID3D10Resource* resource, const D3D10_DEPTH_STENCIL_VIEW_DESC* desc,
                                             ID3D10DepthStencilView** out)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    ID3D10Texture2D* texture = asTexture(resource);
    if (!texture || !(texture->desc().BindFlags & D3D10_BIND_DEPTH_STENCIL))
        return E_INVALIDARG;
    if (const HRESULT hr = host::gfx::injectedFailure(host::test::GfxCall::CreateDepthStencilView))
        return hr;
    const DXGI_FORMAT format = desc ? desc->Format : texture->desc().Format;
    const GLFormat* f = glFormatFor(format);
    if (!f || !f->depth)
        return E_INVALIDARG;
    *out = new ID3D10DepthStencilView(this, texture, format);
    return S_OK;
}

HRESULT ID3D10Device::CreateShaderResourceView(ID3D10Resource* resource, const D3D10_SHADER_RESOURCE_VIEW_DESC* desc,
                                               ID3D10ShaderResourceView** out)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    ID3D10Texture2D* texture = asTexture(resource);
    if (!texture || !(texture->desc().BindFlags & D3D10_BIND_SHADER_RESOURCE))
        return E_INVALIDARG;
    if (const HRESULT hr = host::gfx::injectedFailure(host::test::GfxCall::CreateShaderResourceView))
        return hr;
    const DXGI_FORMAT format = desc ? desc->Format : texture->desc().Format;
    // Any format in the table will do here, depth formats included.
    if (!glFormatFor(format))
        return E_INVALIDARG;
    *out = new ID3D10ShaderResourceView(this, texture, format);
    return S_OK;
}

HRESULT ID3D10Device::CreateVertexShader(const void* code, std::size_t size, ID3D10VertexShader** out)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    if (const HRESULT hr = host::gfx::injectedFailure(host::test::GfxCall::CreateVertexShader))
        return hr;
    ShaderBlob blob;
    // The blob records its stage, so pixel shader code passed here is refused before GL sees it.
    if (!parseShaderBlob(code, size, &blob) || blob.stage != ShaderStage::Vertex)
        return E_INVALIDARG;
    if (!makeCurrent())
        return dxgi::DXGI_ERROR_DEVICE_REMOVED;
    unsigned gl = 0;
    // The blob is moved into the shader object only after compiling, which still needs its source
    // text. Clip control decides whether that text is rewritten.
    if (const HRESULT hr = compile(GL_VERTEX_SHADER, blob, m_clipControl, &gl); FAILED(hr))
        return hr;
    *out = new ID3D10VertexShader(this, std::move(blob), gl);
    return S_OK;
}

// Follows the same path as CreateVertexShader; the clip control argument has no effect on this
// kind of shader.
HRESULT ID3D10Device::CreatePixelShader(const void* code, std::size_t size, ID3D10PixelShader** out)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    if (const HRESULT hr = host::gfx::injectedFailure(host::test::GfxCall::CreatePixelShader))
        return hr;
    ShaderBlob blob;
    if (!parseShaderBlob(code, size, &blob) || blob.stage != ShaderStage::Pixel)
        return E_INVALIDARG;
    if (!makeCurrent())
        return dxgi::DXGI_ERROR_DEVICE_REMOVED;
    unsigned gl = 0;
    if (const HRESULT hr = compile(GL_FRAGMENT_SHADER, blob, m_clipControl, &gl); FAILED(hr))
        return hr;
    *out = new ID3D10PixelShader(this, std::move(blob), gl);
    return S_OK;
}

// Works in two passes: the first resolves each element's format and offset, the second walks the
// shader's inputs and picks the element that feeds each one. Elements that no input asks for are
// left out of the layout.
HRESULT ID3D10Device::CreateInputLayout(const D3D10_INPUT_ELEMENT_DESC* elements, UINT count, const void* vertexCode,
                                        std::size_t codeSize, ID3D10InputLayout** out)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    if (const HRESULT hr = host::gfx::injectedFailure(host::test::GfxCall::CreateInputLayout))
        return hr;
    ShaderBlob blob;
    if ((count && !elements) || count > D3D10_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT ||
        !parseShaderBlob(vertexCode, codeSize, &blob) || blob.stage != ShaderStage::Vertex)
        return E_INVALIDARG;
    // Element offsets first (appended elements follow the previous one in their slot).
    std::vector<GLVertexAttribute> resolved(count);
    UINT slotEnd[D3D10_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT] = {};
    for (UINT i = 0; i < count; ++i) {
        const D3D10_INPUT_ELEMENT_DESC& e = elements[i];
        GLVertexAttribute& a = resolved[i];
        UINT bytes = 0;
        if (!e.SemanticName || e.InputSlot >= D3D10_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT ||
            !glVertexFormatFor(e.Format, &a.components, &a.type, &a.normalized, &a.integer, &bytes))
            return E_INVALIDARG;
        a.slot = e.InputSlot;
        // In one slot, a 12-byte position at 0 sets the slot's end to 12, so an appended 4-byte
        // colour lands at 12 and the end moves to 16. An explicit offset moves the end as well, so
        // elements appended after it continue from there.
        a.offset = e.AlignedByteOffset == D3D10_APPEND_ALIGNED_ELEMENT ? slotEnd[e.InputSlot] : e.AlignedByteOffset;
        a.perInstance = e.InputSlotClass == D3D10_INPUT_PER_INSTANCE_DATA;
        slotEnd[e.InputSlot] = a.offset + bytes;
    }
    // Every input of the shader must be fed by an element of the same semantic.
    std::vector<GLVertexAttribute> attributes;
    for (UINT p = 0; p < blob.inputs.size(); ++p) {
        const ShaderBlobInput& in = blob.inputs[p];
        bool found = false;
        for (UINT i = 0; i < count && !found; ++i) {
            // Semantic names match without regard to case. The first match wins, so a duplicate
            // element is ignored.
            if (elements[i].SemanticIndex == in.semanticIndex &&
                strcasecmp(elements[i].SemanticName, in.semanticName.c_str()) == 0) {
                GLVertexAttribute a = resolved[i];
                // The attribute location is the input's position in the blob's list, not the
                // element's position in the caller's array.
                a.location = p;
                attributes.push_back(a);
                found = true;
            }
        }
        if (!found)
            return E_INVALIDARG;
    }
    *out = new ID3D10InputLayout(this, std::move(attributes));
    return S_OK;
}

// Only records the description in a new object; no GL call is made here, so no current context is
// needed.
HRESULT ID3D10Device::CreateBlendState(const D3D10_BLEND_DESC* desc, ID3D10BlendState** out)
{
    if (!desc || !out)
        return E_INVALIDARG;
    *out = nullptr;
    if (const HRESULT hr = host::gfx::injectedFailure(host::test::GfxCall::CreateBlendState))
        return hr;
    *out = new ID3D10BlendState(this, *desc);
    return S_OK;
}

HRESULT ID3D10Device::CreateSamplerState(const D3D10_SAMPLER_DESC* desc, ID3D10SamplerState** out)
{
    if (!desc || !out)
        return E_INVALIDARG;
    *out = nullptr;
    if (const HRESULT hr = host::gfx::injectedFailure(host::test::GfxCall::CreateSamplerState))
        return hr;
    // Wrap, mirror and border have their own GL modes; any other value, clamp included, becomes
    // clamp to edge.
    auto wrap = [](D3D10_TEXTURE_ADDRESS_MODE m) -> GLint {
        switch (m) {
        case D3D10_TEXTURE_ADDRESS_WRAP: return GL_REPEAT;
        case D3D10_TEXTURE_ADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
        case D3D10_TEXTURE_ADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
        default: return GL_CLAMP_TO_EDGE;
        }
    };
    // Starts from point filtering and switches for the two linear filters. In the GL names the
    // first word is the filtering within a level and the second the choice between levels. Other
    // filters are refused before a sampler exists, so nothing has to be freed.
    GLint minFilter = GL_NEAREST_MIPMAP_NEAREST, magFilter = GL_NEAREST;
    if (desc->Filter == D3D10_FILTER_MIN_MAG_LINEAR_MIP_POINT) {
        minFilter = GL_LINEAR_MIPMAP_NEAREST;
        magFilter = GL_LINEAR;
    } else if (desc->Filter == D3D10_FILTER_MIN_MAG_MIP_LINEAR) {
        minFilter = GL_LINEAR_MIPMAP_LINEAR;
        magFilter = GL_LINEAR;
    } else if (desc->Filter != D3D10_FILTER_MIN_MAG_MIP_POINT) {
        return E_INVALIDARG;
    }
    if (!makeCurrent())
        return dxgi::DXGI_ERROR_DEVICE_REMOVED;
    GLuint s = 0;
    glGenSamplers(1, &s);
    glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, minFilter);
    glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, magFilter);
    glSamplerParameteri(s, GL_TEXTURE_WRAP_S, wrap(desc->AddressU));
    glSamplerParameteri(s, GL_TEXTURE_WRAP_T, wrap(desc->AddressV));
    glSamplerParameteri(s, GL_TEXTURE_WRAP_R, wrap(desc->AddressW));
    glSamplerParameterfv(s, GL_TEXTURE_BORDER_COLOR, desc->BorderColor);
    glSamplerParameterf(s, GL_TEXTURE_LOD_BIAS, desc->MipLODBias);
    glSamplerParameterf(s, GL_TEXTURE_MIN_LOD, desc->MinLOD);
    glSamplerParameterf(s, GL_TEXTURE_MAX_LOD, desc->MaxLOD);
    *out = new ID3D10SamplerState(this, *desc, s);
    return S_OK;
}

// Like CreateBlendState, this stores the description without a GL call.
HRESULT ID3D10Device::CreateRasterizerState(const D3D10_RASTERIZER_DESC* desc, ID3D10RasterizerState** out)
{
    if (!desc || !out)
        return E_INVALIDARG;
    *out = nullptr;
    if (const HRESULT hr = host::gfx::injectedFailure(host::test::GfxCall::CreateRasterizerState))
        return hr;
    *out = new ID3D10RasterizerState(this, *desc);
    return S_OK;
}

// Equal descriptions share one object: a state still in the device's list is returned with a
// reference added, so callers may get the same pointer twice and must release it as often.
HRESULT ID3D10Device::CreateDepthStencilState(const D3D10_DEPTH_STENCIL_DESC* desc, ID3D10DepthStencilState** out)
{
    if (!desc || !out)
        return E_INVALIDARG;
    *out = nullptr;
    // A range test is enough because the comparison values are consecutive; the stencil operations
    // below are checked in the same way.
    auto validCompare = [](D3D10_COMPARISON_FUNC f) {
        return f >= D3D10_COMPARISON_NEVER && f <= D3D10_COMPARISON_ALWAYS;
    };
    auto validOps = [&](const D3D10_DEPTH_STENCILOP_DESC& o) {
        auto op = [](D3D10_STENCIL_OP v) { return v >= D3D10_STENCIL_OP_KEEP && v <= D3D10_STENCIL_OP_DECR; };
        return op(o.StencilFailOp) && op(o.StencilDepthFailOp) && op(o.StencilPassOp) && validCompare(o.StencilFunc);
    };
    if (!validCompare(desc->DepthFunc) || desc->DepthWriteMask > D3D10_DEPTH_WRITE_MASK_ALL ||
        !validOps(desc->FrontFace) || !validOps(desc->BackFace))
        return E_INVALIDARG;
    if (const HRESULT hr = host::gfx::injectedDepthStencilFailure())
        return hr;
    for (ID3D10DepthStencilState* live : m_depthStencilStates) {
        if (live->desc() == *desc) {
            live->AddRef();
            *out = live;
            return S_OK;
        }
    }
    *out = new ID3D10DepthStencilState(this, *desc);
    // No reference is added for the list entry, so a state must leave the list before it is
    // deleted or the loop above would read freed memory.
    m_depthStencilStates.push_back(*out);
    return S_OK;
}

void ID3D10Device::Flush()
{
    // With the window gone there is nothing to flush, and the call returns silently.
    if (!makeCurrent())
        return;
    glFlush();
}

HRESULT ID3D10Device::GetDeviceRemovedReason()
{
    return m_removedReason;
}

// Creates the GL context on the current device window and wraps it in a device. The three accepted
// driver types all lead to this same context, and the unnamed parameters have no effect.
HRESULT D3D10CreateDevice1(dxgi::IDXGIAdapter* adapter, D3D10_DRIVER_TYPE driverType, void*, UINT, D3D10_FEATURE_LEVEL1,
                           UINT, ID3D10Device1** out)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    if (const HRESULT hr = host::gfx::injectedFailure(host::test::GfxCall::CreateDevice))
        return hr;
    if (driverType != D3D10_DRIVER_TYPE_HARDWARE && driverType != D3D10_DRIVER_TYPE_WARP &&
        driverType != D3D10_DRIVER_TYPE_REFERENCE)
        return E_INVALIDARG;
    SDL_Window* window = host::gfx::sdlWindowFor(host::gfx::deviceWindow());
    if (!window)
        return dxgi::DXGI_ERROR_UNSUPPORTED;
    // SDL reads these attributes when the context is created, so they must be set first. Version
    // 3.3 core matches the version line that compile() puts before each shader.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        std::fprintf(stderr, "d3d10: no OpenGL 3.3 core context: %s\n", SDL_GetError());
        return E_FAIL;
    }
    // Holds the reference obtained here, apart from an adapter passed in by the caller. If no
    // adapter can be found it stays null and the device is made without one.
    dxgi::IDXGIAdapter* own = nullptr;
    if (!adapter) {
        // A device made without an adapter is made on the first one.
        dxgi::IDXGIFactory* factory = nullptr;
        if (SUCCEEDED(dxgi::CreateDXGIFactory(IID_IDXGIFactory, reinterpret_cast<void**>(&factory)))) {
            factory->EnumAdapters(0, &own);
            factory->Release();
        }
        adapter = own;
    }
    // SDL made the new context current when it created it, so the remembered device no longer
    // describes the thread's state.
    g_current = nullptr;
    *out = new ID3D10Device1(window, context, adapter);
    // The device took its own reference in the constructor, so the one from the enumeration is
    // given back; an adapter passed in stays the caller's to release.
    if (own)
        own->Release();
    return S_OK;
}

} // namespace d3d10
