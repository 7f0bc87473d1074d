#pragma once
// Views of a texture: as a colour target, a depth-stencil target or a shader
// input. Each view keeps its texture alive.

#include "Host/d3d10/D3D10Resources.h"

namespace d3d10 {

class ID3D10View : public ID3D10DeviceChild {
public:
    void GetResource(ID3D10Resource** out);
    ID3D10Texture2D* texture() const { return m_texture; }
    DXGI_FORMAT format() const { return m_format; }

    ID3D10View(ID3D10Device* device, ID3D10Texture2D* texture, DXGI_FORMAT format);

protected:
    ~ID3D10View() override;

private:
    ID3D10Texture2D* m_texture;
    DXGI_FORMAT m_format;
};

class ID3D10RenderTargetView final : public ID3D10View {
public:
    using ID3D10View::ID3D10View;
};

class ID3D10DepthStencilView final : public ID3D10View {
public:
    using ID3D10View::ID3D10View;
};

class ID3D10ShaderResourceView final : public ID3D10View {
public:
    using ID3D10View::ID3D10View;
};

} // namespace d3d10
