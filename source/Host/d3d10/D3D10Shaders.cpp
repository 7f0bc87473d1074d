/*
 * Ties a GL shader to its object's lifetime: the destructor has the device forget the object, then
 * deletes the GL name if the context is current.
 */
#include "Host/d3d10/D3D10Shaders.h"

#include "Host/d3d10/D3D10Device.h"

#include <epoxy/gl.h>

namespace d3d10 {

ID3D10Shader::ID3D10Shader(ID3D10Device* device, ShaderBlob blob, unsigned glShader)
    : ID3D10DeviceChild(device), m_blob(std::move(blob)), m_gl(glShader)
{
}

ID3D10Shader::~ID3D10Shader()
{
    device()->forgetShader(this);
    if (device()->makeCurrent())
        glDeleteShader(m_gl);
}

} // namespace d3d10
