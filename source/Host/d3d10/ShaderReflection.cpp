/*
 * Parses a shader blob and serves its tables through COM-style descriptor calls. D3DReflect moves
 * the parsed blob into an ID3D10ShaderReflection, whose constructor builds wrappers holding plain
 * pointers into that stored blob. The blob must therefore not change afterwards, and the names and
 * wrappers handed out last only as long as the reflection object.
 */
#include "Host/d3d10/ShaderReflection.h"

namespace d3d10 {

HRESULT ID3D10ShaderReflectionVariable::GetDesc(D3D10_SHADER_VARIABLE_DESC* out) const
{
    // A null variable marks the placeholder that GetVariableByIndex answers for a bad index, so
    // this test is what makes its GetDesc fail.
    if (!variable || !out)
        return E_FAIL;
    *out = {variable->name.c_str(), variable->offset, variable->size};
    return S_OK;
}

HRESULT ID3D10ShaderReflectionConstantBuffer::GetDesc(D3D10_SHADER_BUFFER_DESC* out) const
{
    if (!buffer || !out)
        return E_FAIL;
    *out = {buffer->name.c_str(), D3D10_CBUFFER_TYPE(buffer->type), UINT(buffer->variables.size()), buffer->size};
    return S_OK;
}

ID3D10ShaderReflectionVariable* ID3D10ShaderReflectionConstantBuffer::GetVariableByIndex(UINT index)
{
    return index < variables.size() ? &variables[index] : &invalid;
}

ID3D10ShaderReflection::ID3D10ShaderReflection(ShaderBlob blob) : m_blob(std::move(blob))
{
    // Walks m_blob, not the parameter, which has been moved from; the wrappers keep the addresses
    // of these elements.
    for (const ShaderBlobConstantBuffer& cb : m_blob.constantBuffers) {
        auto r = std::make_unique<ID3D10ShaderReflectionConstantBuffer>();
        r->buffer = &cb;
        for (const ShaderBlobVariable& v : cb.variables)
            r->variables.push_back(ID3D10ShaderReflectionVariable{&v});
        m_buffers.push_back(std::move(r));
    }
}

HRESULT ID3D10ShaderReflection::GetDesc(D3D10_SHADER_DESC* out)
{
    if (!out)
        return E_INVALIDARG;
    *out = {0x40, "vwshaderblob", UINT(m_blob.constantBuffers.size()), UINT(m_blob.resources.size()),
            UINT(m_blob.inputs.size()), 0};
    return S_OK;
}

ID3D10ShaderReflectionConstantBuffer* ID3D10ShaderReflection::GetConstantBufferByIndex(UINT index)
{
    return index < m_buffers.size() ? m_buffers[index].get() : &m_invalid;
}

ID3D10ShaderReflectionConstantBuffer* ID3D10ShaderReflection::GetConstantBufferByName(const char* name)
{
    // The null test on name must come first, since comparing a std::string with a null pointer is
    // undefined. With duplicate names the first buffer wins.
    for (auto& b : m_buffers)
        if (name && b->buffer->name == name)
            return b.get();
    return &m_invalid;
}

HRESULT ID3D10ShaderReflection::GetResourceBindingDesc(UINT index, D3D10_SHADER_INPUT_BIND_DESC* out)
{
    if (!out || index >= m_blob.resources.size())
        return E_INVALIDARG;
    const ShaderBlobResource& r = m_blob.resources[index];
    *out = {r.name.c_str(), D3D10_SHADER_INPUT_TYPE(r.type), r.bindPoint, r.bindCount};
    return S_OK;
}

HRESULT ID3D10ShaderReflection::GetInputParameterDesc(UINT index, D3D10_SIGNATURE_PARAMETER_DESC* out)
{
    if (!out || index >= m_blob.inputs.size())
        return E_INVALIDARG;
    // The register reported is the parameter's position in the table, as the blob stores none.
    const ShaderBlobInput& in = m_blob.inputs[index];
    *out = {in.semanticName.c_str(), in.semanticIndex, index};
    return S_OK;
}

HRESULT D3DReflect(const void* code, std::size_t size, REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    ShaderBlob blob;
    if (!parseShaderBlob(code, size, &blob))
        return E_INVALIDARG;
    auto* r = new ID3D10ShaderReflection(std::move(blob));
    const HRESULT hr = r->QueryInterface(iid, out);
    // Drops the creation reference: after success the caller's reference from QueryInterface
    // remains, and after a refused iid the object goes away.
    r->Release();
    return hr;
}

} // namespace d3d10
