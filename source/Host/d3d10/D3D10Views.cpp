/*
 * Holds one texture reference for the view's whole life; GetResource adds another, which the
 * caller must release.
 */
#include "Host/d3d10/D3D10Views.h"

namespace d3d10 {

ID3D10View::ID3D10View(ID3D10Device* device, ID3D10Texture2D* texture, DXGI_FORMAT format)
    : ID3D10DeviceChild(device), m_texture(texture), m_format(format)
{
    m_texture->AddRef();
}

ID3D10View::~ID3D10View()
{
    m_texture->Release();
}

void ID3D10View::GetResource(ID3D10Resource** out)
{
    m_texture->AddRef();
    *out = m_texture;
}

} // namespace d3d10
