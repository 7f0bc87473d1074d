#include "Host/d3d10/D3D10States.h"

#include "Host/d3d10/D3D10Device.h"

#include <epoxy/gl.h>

namespace d3d10 {

ID3D10SamplerState::ID3D10SamplerState(ID3D10Device* device, const D3D10_SAMPLER_DESC& desc, unsigned glName)
    : ID3D10DeviceChild(device), m_desc(desc), m_gl(glName)
{
}

ID3D10SamplerState::~ID3D10SamplerState()
{
    device()->makeCurrent();
    glDeleteSamplers(1, &m_gl);
}

} // namespace d3d10
