#pragma once
// Shader objects (a parsed shader blob; the device links vertex and pixel
// shader pairs into GL programs on first use) and input layouts (vertex
// elements matched to a vertex shader's input parameters).

#include "Host/d3d10/D3D10Resources.h"
#include "Host/d3d10/ShaderBlob.h"

namespace d3d10 {

class ID3D10Shader : public ID3D10DeviceChild {
public:
    const ShaderBlob& blob() const { return m_blob; }
    unsigned glShader() const { return m_gl; }

    ID3D10Shader(ID3D10Device* device, ShaderBlob blob, unsigned glShader);

protected:
    ~ID3D10Shader() override;

private:
    ShaderBlob m_blob;
    unsigned m_gl;
};

class ID3D10VertexShader final : public ID3D10Shader {
public:
    using ID3D10Shader::ID3D10Shader;
};

class ID3D10PixelShader final : public ID3D10Shader {
public:
    using ID3D10Shader::ID3D10Shader;
};

// One vertex attribute as GL reads it.
struct GLVertexAttribute {
    UINT location = 0; // the input parameter's index in the vertex shader's signature
    UINT slot = 0;
    UINT offset = 0;
    UINT components = 0;
    unsigned type = 0; // GL component type
    bool normalized = false;
    bool integer = false;
    bool perInstance = false;
};

class ID3D10InputLayout final : public ID3D10DeviceChild {
public:
    ID3D10InputLayout(ID3D10Device* device, std::vector<GLVertexAttribute> attributes)
        : ID3D10DeviceChild(device), m_attributes(std::move(attributes))
    {
    }
    const std::vector<GLVertexAttribute>& attributes() const { return m_attributes; }

private:
    std::vector<GLVertexAttribute> m_attributes;
};

} // namespace d3d10
