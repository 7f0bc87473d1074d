#pragma once
// The reflection interface over a shader blob: descriptors of the shader, its
// constant buffers and their variables, its bound resources and its input
// parameters, by index or by name.

#include "Host/d3d10/Com.h"
#include "Host/d3d10/ShaderBlob.h"

#include <memory>

namespace d3d10 {

enum D3D10_CBUFFER_TYPE : UINT { D3D10_CT_CBUFFER = 0, D3D10_CT_TBUFFER = 1 };

enum D3D10_SHADER_INPUT_TYPE : UINT {
    D3D10_SIT_CBUFFER = 0,
    D3D10_SIT_TBUFFER = 1,
    D3D10_SIT_TEXTURE = 2,
    D3D10_SIT_SAMPLER = 3,
    D3D11_SIT_UAV_RWTYPED = 4,
    D3D11_SIT_STRUCTURED = 5,
    D3D11_SIT_UAV_RWSTRUCTURED = 6,
    D3D11_SIT_BYTEADDRESS = 7,
    D3D11_SIT_UAV_RWBYTEADDRESS = 8,
};

struct D3D10_SHADER_DESC {
    UINT Version;
    const char* Creator;
    UINT ConstantBuffers;
    UINT BoundResources;
    UINT InputParameters;
    UINT OutputParameters;
};

struct D3D10_SHADER_BUFFER_DESC {
    const char* Name;
    D3D10_CBUFFER_TYPE Type;
    UINT Variables;
    UINT Size;
};

struct D3D10_SHADER_VARIABLE_DESC {
    const char* Name;
    UINT StartOffset;
    UINT Size;
};

struct D3D10_SHADER_INPUT_BIND_DESC {
    const char* Name;
    D3D10_SHADER_INPUT_TYPE Type;
    UINT BindPoint;
    UINT BindCount;
};

struct D3D10_SIGNATURE_PARAMETER_DESC {
    const char* SemanticName;
    UINT SemanticIndex;
    UINT Register;
};

class ID3D10ShaderReflectionVariable {
public:
    HRESULT GetDesc(D3D10_SHADER_VARIABLE_DESC* out) const;
    const ShaderBlobVariable* variable = nullptr;
};

class ID3D10ShaderReflectionConstantBuffer {
public:
    HRESULT GetDesc(D3D10_SHADER_BUFFER_DESC* out) const;
    // An index past the last variable answers a variable whose GetDesc fails.
    ID3D10ShaderReflectionVariable* GetVariableByIndex(UINT index);
    const ShaderBlobConstantBuffer* buffer = nullptr;
    std::vector<ID3D10ShaderReflectionVariable> variables;
    ID3D10ShaderReflectionVariable invalid;
};

class ID3D10ShaderReflection final : public IUnknown {
public:
    explicit ID3D10ShaderReflection(ShaderBlob blob);
    HRESULT GetDesc(D3D10_SHADER_DESC* out);
    // Unknown indices and names answer a buffer whose GetDesc fails; the
    // objects belong to the reflection and are not counted.
    ID3D10ShaderReflectionConstantBuffer* GetConstantBufferByIndex(UINT index);
    ID3D10ShaderReflectionConstantBuffer* GetConstantBufferByName(const char* name);
    HRESULT GetResourceBindingDesc(UINT index, D3D10_SHADER_INPUT_BIND_DESC* out);
    HRESULT GetInputParameterDesc(UINT index, D3D10_SIGNATURE_PARAMETER_DESC* out);
    const ShaderBlob& blob() const { return m_blob; }

protected:
    bool offers(REFIID iid) const override
    {
        return iid == IID_ID3D10ShaderReflection || iid == IID_ID3D11ShaderReflection || IUnknown::offers(iid);
    }

private:
    ShaderBlob m_blob;
    std::vector<std::unique_ptr<ID3D10ShaderReflectionConstantBuffer>> m_buffers;
    ID3D10ShaderReflectionConstantBuffer m_invalid;
};

// Reads the reflection tables of a blob; E_INVALIDARG for anything that is not one.
HRESULT D3DReflect(const void* code, std::size_t size, REFIID iid, void** out);

} // namespace d3d10
