/*
 * Turns a pair of shader blobs into device objects and draws with them. The constructor makes only
 * the two shaders; reflect, directly or through setBlendPreset, then reads the blobs to fill the
 * constant, buffer and texture tables and makes the constant buffers and the blend state. For
 * drawing, apply picks or makes the input layout and sets the blend state and shaders, and draw
 * binds that layout with the buffers, so apply has to come first. The blobs are kept by pointer
 * and read again later, so they must outlive the program.
 */
#include "Graphics/CShaderProgram.h"

#include "Core/App/WideMessage.h"
#include "Graphics/CGraIndexBuffer.h"
#include "Graphics/CGraMgrWin.h"
#include "Graphics/CVertexLayoutMgr.h"
#include "Graphics/GraMessages.h"
#include "Host/d3d10/D3D10Device.h"
#include "Host/d3d10/ShaderReflection.h"
#include "Host/win32/MessageBox.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <unistd.h>

using namespace d3d10;
using namespace dxgi;

namespace {

// Indexed by a preset's factor code: 4 is SRC_ALPHA and 5 is INV_SRC_ALPHA. The order must match
// the codes stored in the presets.
const D3D10_BLEND kFactors[11] = {D3D10_BLEND_ZERO,       D3D10_BLEND_ONE,           D3D10_BLEND_SRC_COLOR,
                                  D3D10_BLEND_INV_SRC_COLOR, D3D10_BLEND_SRC_ALPHA,     D3D10_BLEND_INV_SRC_ALPHA,
                                  D3D10_BLEND_DEST_COLOR, D3D10_BLEND_INV_DEST_COLOR, D3D10_BLEND_DEST_ALPHA,
                                  D3D10_BLEND_INV_DEST_ALPHA, D3D10_BLEND_SRC_ALPHA_SAT};

D3D10_BLEND factor(u32 code)
{
    // Codes from 11 up fall back to ONE.
    return code < 11 ? kFactors[code] : D3D10_BLEND_ONE;
}

D3D10_BLEND_OP blendOp(u32 code)
{
    // Codes 1 to 5 equal the D3D10 enum values, ADD to MAX, so a cast is enough; 0 and anything
    // above 5 become ADD.
    return code >= 1 && code <= 5 ? D3D10_BLEND_OP(code) : D3D10_BLEND_OP_ADD;
}

// Rows are the element type, columns the component count less one: type 0 with count 3 gives
// R32G32B32_FLOAT. The UNKNOWN entries are three-component 8 and 16 bit formats, which DXGI does
// not have.
DXGI_FORMAT elementFormat(u32 type, u32 count)
{
    static const DXGI_FORMAT table[8][4] = {
        {DXGI_FORMAT_R32_FLOAT, DXGI_FORMAT_R32G32_FLOAT, DXGI_FORMAT_R32G32B32_FLOAT, DXGI_FORMAT_R32G32B32A32_FLOAT},
        {DXGI_FORMAT_R16_FLOAT, DXGI_FORMAT_R16G16_FLOAT, DXGI_FORMAT_UNKNOWN, DXGI_FORMAT_R16G16B16A16_FLOAT},
        {DXGI_FORMAT_R8_SNORM, DXGI_FORMAT_R8G8_SNORM, DXGI_FORMAT_UNKNOWN, DXGI_FORMAT_R8G8B8A8_SNORM},
        {DXGI_FORMAT_R16_SNORM, DXGI_FORMAT_R16G16_SNORM, DXGI_FORMAT_UNKNOWN, DXGI_FORMAT_R16G16B16A16_SNORM},
        {DXGI_FORMAT_R32_SINT, DXGI_FORMAT_R32G32_SINT, DXGI_FORMAT_R32G32B32_SINT, DXGI_FORMAT_R32G32B32A32_SINT},
        {DXGI_FORMAT_R8_UNORM, DXGI_FORMAT_R8G8_UNORM, DXGI_FORMAT_UNKNOWN, DXGI_FORMAT_R8G8B8A8_UNORM},
        {DXGI_FORMAT_R16_UNORM, DXGI_FORMAT_R16G16_UNORM, DXGI_FORMAT_UNKNOWN, DXGI_FORMAT_R16G16B16A16_UNORM},
        {DXGI_FORMAT_R32_UINT, DXGI_FORMAT_R32G32_UINT, DXGI_FORMAT_R32G32B32_UINT, DXGI_FORMAT_R32G32B32A32_UINT},
    };
    return type < 8 && count >= 1 && count <= 4 ? table[type][count - 1] : DXGI_FORMAT_UNKNOWN;
}

// A shader the device refuses ends the program: nothing can be drawn without it.
[[noreturn]] void shaderCreationFailed(const char* what, HRESULT hr)
{
    const bool japanese = graJapaneseLocale();
    wchar_t text[512];
    // The texts for E_INVALIDARG spell out the code and have no %x, so the last argument goes
    // unused there.
    const bool invalidArg = hr == E_INVALIDARG;
    if (japanese)
        std::swprintf(text, 512,
                      invalidArg ? L"エラー：%s\nエラーコード：E_INVALIDARG\nゲームの初期化に失敗しました。\n"
                                   L"DirectXのバージョンとDDIバージョンをご確認ください。"
                                 : L"エラー：%s\nエラーコード：%x\nゲームの初期化に失敗しました。",
                      what, unsigned(hr));
    else
        std::swprintf(text, 512,
                      invalidArg ? L"ERROR:%s\nERROR_CODE:E_INVALIDARG\nFailed to initialize the game.\n"
                                   L"Please check DirectX version and DDI version."
                                 : L"ERROR:%s\nERROR_CODE:%x\nFailed to initialize the game.",
                      what, unsigned(hr));
    win32::MessageBoxW(nullptr, toUtf16(text), u"Error", win32::MB_ICONWARNING | win32::MB_TOPMOST);
    // _exit skips static destructors and the flushing of streams, so buffered output is written
    // out by hand first.
    std::fflush(nullptr);
    _exit(1);
}

} // namespace

// The device must already exist, because createShaders ends the process without one. The
// reflection tables stay empty until reflect runs.
CShaderProgram::CShaderProgram(const void* vcode, const void* pcode, u32 vsize, u32 psize)
    : vertexCode(vcode), pixelCode(pcode), vertexCodeSize(vsize), pixelCodeSize(psize)
{
    createShaders();
}

CShaderProgram::~CShaderProgram()
{
    clearReflection();
    safeRelease(blendState);
    safeRelease(inputLayout);
    safeRelease(vertexShader);
    safeRelease(pixelShader);
}

// Also run after a device reset, so shaders of the earlier device are released before new ones are
// made. It returns only when both shaders exist.
void CShaderProgram::createShaders()
{
    safeRelease(vertexShader);
    safeRelease(pixelShader);
    ID3D10Device* device = g_graMgr ? g_graMgr->device : nullptr;
    if (!device)
        shaderCreationFailed("CreateVertexShader", E_FAIL);
    HRESULT hr = device->CreateVertexShader(vertexCode, vertexCodeSize, &vertexShader);
    if (FAILED(hr))
        shaderCreationFailed("CreateVertexShader", hr);
    hr = device->CreatePixelShader(pixelCode, pixelCodeSize, &pixelShader);
    if (FAILED(hr))
        shaderCreationFailed("CreatePixelShader", hr);
}

// An index above 5 selects preset 0. This redoes the whole reflection, not just the blend state,
// so constant pointers obtained earlier become invalid.
void CShaderProgram::setBlendPreset(u32 index)
{
    reflect(g_blendPresets[index < 6 ? index : 0]);
}

void CShaderProgram::clearReflection()
{
    // The buffers are released before the slots are overwritten below, which would lose the only
    // pointers to them here.
    for (ConstantBufferSlot& s : vertexSlots)
        safeRelease(s.buffer);
    for (ConstantBufferSlot& s : pixelSlots)
        safeRelease(s.buffer);
    std::fill(std::begin(vertexSlots), std::end(vertexSlots), ConstantBufferSlot{});
    std::fill(std::begin(pixelSlots), std::end(pixelSlots), ConstantBufferSlot{});
    vertexConstants.clear();
    pixelConstants.clear();
    // These point into the constant maps cleared just above and must not outlive their entries.
    std::fill(std::begin(vertexMatrix), std::end(vertexMatrix), nullptr);
    std::fill(std::begin(pixelMatrix), std::end(pixelMatrix), nullptr);
    textures.clear();
    vertexBuffers.clear();
    pixelBuffers.clear();
    textureSlotCount = vertexBufferSlotCount = pixelBufferSlotCount = 0;
    vertexGlobalsSize = pixelGlobalsSize = 0;
    vertexGlobalsIndex = pixelGlobalsBindPoint = -1;
}

// Both stages by their bound resources, so each constant buffer sits at its bind point.
bool CShaderProgram::reflectStage(bool pixel)
{
    ID3D10ShaderReflection* r = nullptr;
    // A blob that cannot be reflected counts as success: the stage simply has empty tables, and
    // reflect goes on.
    if (FAILED(D3DReflect(pixel ? pixelCode : vertexCode, pixel ? pixelCodeSize : vertexCodeSize,
                          IID_ID3D10ShaderReflection, reinterpret_cast<void**>(&r))))
        return true;
    D3D10_SHADER_DESC desc{};
    r->GetDesc(&desc);
    auto& buffers = pixel ? pixelBuffers : vertexBuffers;
    u32& slotCount = pixel ? pixelBufferSlotCount : vertexBufferSlotCount;
    ConstantBufferSlot* slots = pixel ? pixelSlots : vertexSlots;
    auto& constants = pixel ? pixelConstants : vertexConstants;
    i32& globals = pixel ? pixelGlobalsBindPoint : vertexGlobalsIndex;
    // Running byte offset over the stage's $Globals data; each constant buffer slot records the
    // value reached when it is met.
    u32 running = 0;
    bool ok = true;
    for (UINT i = 0; i < desc.BoundResources && ok; ++i) {
        D3D10_SHADER_INPUT_BIND_DESC b{};
        if (FAILED(r->GetResourceBindingDesc(i, &b)))
            continue;
        if (b.Type == D3D10_SIT_CBUFFER) {
            // The slot arrays hold kSlots entries, so a bind point of 15 or more is left out.
            if (b.BindPoint >= kSlots)
                continue;
            buffers[b.Name] = b.BindPoint;
            // Highest bind point plus one, not the number of buffers: a single buffer at point 2
            // gives 3.
            slotCount = std::max(slotCount, b.BindPoint + 1);
            ConstantBufferSlot& slot = slots[b.BindPoint];
            slot.offset = running;
            // Other constant buffers get only their name, bind point and offset; the device buffer
            // and the table of variables are made for $Globals alone.
            if (std::strcmp(b.Name, "$Globals") != 0)
                continue;
            globals = i32(b.BindPoint);
            ID3D10ShaderReflectionConstantBuffer* cb = r->GetConstantBufferByName(b.Name);
            D3D10_SHADER_BUFFER_DESC cd{};
            if (FAILED(cb->GetDesc(&cd)))
                continue;
            for (UINT v = 0; v < cd.Variables; ++v) {
                D3D10_SHADER_VARIABLE_DESC vd{};
                if (FAILED(cb->GetVariableByIndex(v)->GetDesc(&vd)))
                    continue;
                ShaderConstantInfo info;
                // Sizes are kept in 4-byte words: a 4x4 float matrix of 64 bytes gives 16 words.
                // The offset stays in bytes from the start of the buffer.
                info.words = u16(vd.Size / 4);
                info.offset = u16(vd.StartOffset);
                info.bytes = u32(info.words) * 4;
                constants[vd.Name] = info;
                running += vd.Size;
            }
            slot.size = running - slot.offset;
            // Dynamic with CPU write access, so the constants can be rewritten by mapping the
            // buffer.
            D3D10_BUFFER_DESC bd{slot.size, D3D10_USAGE_DYNAMIC, D3D10_BIND_CONSTANT_BUFFER, D3D10_CPU_ACCESS_WRITE, 0};
            if (slot.size && FAILED(g_graMgr->device->CreateBuffer(&bd, nullptr, &slot.buffer)))
                ok = false;
            // Rounds up to the next 16 bytes, the size of a constant register: 68 becomes 80,
            // while 64 stays 64.
            running = (running + 15) & ~15u;
        } else if (pixel && (b.Type == D3D10_SIT_TEXTURE || b.Type == D3D10_SIT_SAMPLER)) {
            textures[b.Name] = b.BindPoint;
        }
    }
    r->Release();
    return ok;
}

// Returns 0 when done and 1 when there is no device or a constant buffer cannot be made. In that
// case the earlier blend state stays, while the old tables are already gone.
u32 CShaderProgram::reflect(const BlendPreset& p)
{
    // Stored before anything can fail, since onDeviceReset passes it back in.
    preset = p;
    clearReflection();
    if (!g_graMgr || !g_graMgr->device || !reflectStage(false) || !reflectStage(true))
        return 1;
    // The order must match kProjection, kView, kWorld and kViewProjection, which index the matrix
    // arrays. The pointers can be kept because std::map does not move its entries; a matrix the
    // shader lacks stays null.
    static const char* kMatrices[4] = {"ProjectionMtx", "ViewMtx", "WorldMtx", "ViewProjectionMtx"};
    for (int i = 0; i < 4; ++i) {
        if (const ShaderConstantInfo* v = findVertexConstant(kMatrices[i]))
            vertexMatrix[i] = v;
        if (const ShaderConstantInfo* c = findPixelConstant(kMatrices[i]))
            pixelMatrix[i] = c;
    }
    vertexGlobalsSize = vertexGlobalsIndex >= 0 ? vertexSlots[vertexGlobalsIndex].size : 0;
    pixelGlobalsSize = pixelGlobalsBindPoint >= 0 ? pixelSlots[pixelGlobalsBindPoint].size : 0;
    // Bind points 0 and 3 give a count of 4. Samplers share this map with textures, so they count
    // as well.
    for (const auto& [name, point] : textures)
        textureSlotCount = std::max(textureSlotCount, point + 1);

    D3D10_BLEND_DESC d{};
    // One non-zero operation turns blending on for both parts. With colorOp 1 and alphaOp 0, alpha
    // is blended too, using ADD and its own factors.
    const bool enable = p.colorOp != 0 || p.alphaOp != 0;
    for (int i = 0; i < 8; ++i) {
        d.BlendEnable[i] = enable ? win32::TRUE : win32::FALSE;
        d.RenderTargetWriteMask[i] = D3D10_COLOR_WRITE_ENABLE_ALL;
    }
    d.BlendOp = blendOp(p.colorOp);
    d.SrcBlend = factor(p.srcColor);
    d.DestBlend = factor(p.destColor);
    d.BlendOpAlpha = blendOp(p.alphaOp);
    d.SrcBlendAlpha = factor(p.srcAlpha);
    d.DestBlendAlpha = factor(p.destAlpha);
    safeRelease(blendState);
    g_graMgr->device->CreateBlendState(&d, &blendState);
    return 0;
}

void CShaderProgram::setConstantData(void* stageData, u32 stageSize, const ShaderConstantInfo* info, u32 firstWord,
                                     u32 wordCount, const void* values)
{
    if (!stageData || !info || !values)
        return;
    // Computed in 64 bits so that a large firstWord cannot wrap round and pass the range check.
    const u64 start = u64(info->offset) + u64(firstWord) * 4;
    if (start >= stageSize)
        return;
    // With 80 bytes of stage data, a 16-word write at offset 64 is cut from 64 bytes to 16.
    const u64 bytes = std::min<u64>(u64(wordCount) * 4, stageSize - start);
    std::memcpy(static_cast<u8*>(stageData) + start, values, std::size_t(bytes));
}

// Elements are paired with the vertex shader's inputs by position: input i supplies the semantic
// and layout element i the format. Any early return leaves inputLayout null, so draw does nothing.
void CShaderProgram::createInputLayout(const VertexLayoutDesc* layout, bool perVertex)
{
    safeRelease(inputLayout);
    inputDescriptions.clear();
    ID3D10ShaderReflection* r = nullptr;
    if (FAILED(D3DReflect(vertexCode, vertexCodeSize, IID_ID3D10ShaderReflection, reinterpret_cast<void**>(&r))))
        return;
    D3D10_SHADER_DESC desc{};
    // The counts must agree for that pairing, and 16 is the size of the array below.
    if (FAILED(r->GetDesc(&desc)) || desc.InputParameters != layout->elementCount || desc.InputParameters > 16) {
        r->Release();
        return;
    }
    inputElementCount = desc.InputParameters;
    D3D10_INPUT_ELEMENT_DESC elements[16]{};
    for (UINT i = 0; i < desc.InputParameters; ++i) {
        D3D10_SIGNATURE_PARAMETER_DESC s{};
        r->GetInputParameterDesc(i, &s);
        // The first element starts at byte 0 and each later one follows the one before it, so the
        // vertex data must be packed in the same order.
        elements[i] = {s.SemanticName, s.SemanticIndex,
                       elementFormat(layout->elements[i].type, layout->elements[i].count), 0,
                       i == 0 ? 0u : D3D10_APPEND_ALIGNED_ELEMENT,
                       perVertex ? D3D10_INPUT_PER_VERTEX_DATA : D3D10_INPUT_PER_INSTANCE_DATA, 0};
        char text[96];
        std::snprintf(text, sizeof text, "atr%u: index:%u sematic:%s", i, s.SemanticIndex, s.SemanticName);
        inputDescriptions.emplace_back(text);
    }
    ID3D10InputLayout* made = nullptr;
    if (SUCCEEDED(g_graMgr->device->CreateInputLayout(elements, desc.InputParameters, vertexCode, vertexCodeSize, &made))) {
        inputLayout = made;
        // Cached in the vertex layout, so another program applied with it can find it instead of
        // making its own.
        const_cast<VertexLayoutDesc*>(layout)->setInputLayout(made);
    }
    // Released only now because the semantic names in elements belong to the reflection object.
    r->Release();
}

void CShaderProgram::apply(ID3D10Device* device, u32 layoutIndex, bool perVertex)
{
    const VertexLayoutDesc* layout = g_vertexLayoutMgr ? g_vertexLayoutMgr->getLayout(layoutIndex) : invalidVertexLayout();
    // The input layout is looked up only when the vertex layout changes; the blend state and
    // shaders are set on each call.
    if (layout != lastLayout) {
        lastLayout = layout;
        // A layout that has none leaves the program without one, so its draws are skipped.
        safeRelease(inputLayout);
        if (layout->index != VertexLayoutDesc::kInvalidIndex) {
            ID3D10InputLayout* cached = layout->inputLayout();
            // A layout cached before the device was made again belongs to the
            // old device: it is made anew for this one and replaces the cache.
            if (cached && cached->device() != device)
                safeRelease(cached);
            if (cached)
                inputLayout = cached;
            else
                createInputLayout(layout, perVertex);
        }
    }
    device->OMSetBlendState(blendState, nullptr, preset.sampleMask);
    device->VSSetShader(vertexShader);
    device->PSSetShader(pixelShader);
}

void CShaderProgram::draw(ID3D10Device* device, ID3D10Buffer* vertices, u32 count, CGraIndexBuffer* indices,
                          u32 indexByteOffset)
{
    // lastLayout comes from apply and supplies the stride.
    if (!inputLayout || !lastLayout || !vertices)
        return;
    device->IASetInputLayout(inputLayout);
    const UINT stride = lastLayout->stride, offset = 0;
    device->IASetVertexBuffers(0, 1, &vertices, &stride, &offset);
    // With an index buffer count is a number of indices, otherwise of vertices, and
    // indexByteOffset is then ignored.
    if (indices && indices->buffer) {
        device->IASetIndexBuffer(indices->buffer, indices->wide ? DXGI_FORMAT_R32_UINT : DXGI_FORMAT_R16_UINT,
                                 indexByteOffset);
        device->DrawIndexed(count, 0, 0);
    } else {
        device->Draw(count, 0);
    }
}

bool CShaderProgram::onDeviceReset()
{
    createShaders();
    // Without a blend state there is no finished reflection to redo, so new shaders are enough.
    if (!blendState)
        return true;
    safeRelease(blendState);
    safeRelease(inputLayout);
    inputElementCount = 0;
    // Makes the next apply look the layout up again. Otherwise it would see an unchanged layout,
    // keep the null inputLayout, and draws would be skipped.
    lastLayout = nullptr;
    reflect(preset);
    return true;
}
