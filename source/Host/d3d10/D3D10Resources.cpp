/*
 * Ties each object's lifetime to its device and backs buffers and textures with GL objects. Every
 * child holds a device reference from constructor to destructor, so a derived destructor can still
 * use the device's context to delete its GL name. Buffer data reaches GL by two paths: Map hands
 * out a CPU copy that Unmap sends whole, while upload writes a range straight into the GL buffer.
 */
#include "Host/d3d10/D3D10Resources.h"

#include "Host/d3d10/D3D10Device.h"
#include "Host/d3d10/GfxFaults.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

namespace d3d10 {

ID3D10DeviceChild::ID3D10DeviceChild(ID3D10Device* device) : m_device(device)
{
    m_device->AddRef();
}

ID3D10DeviceChild::~ID3D10DeviceChild()
{
    // unbind needs a live device, so it runs before Release, which may drop the last reference.
    m_device->unbind(this);
    m_device->Release();
}

void ID3D10DeviceChild::GetDevice(ID3D10Device** out)
{
    m_device->AddRef();
    *out = m_device;
}

ID3D10Buffer::ID3D10Buffer(ID3D10Device* device, const D3D10_BUFFER_DESC& desc, unsigned glName)
    : ID3D10Resource(device), m_desc(desc), m_gl(glName)
{
}

ID3D10Buffer::~ID3D10Buffer()
{
    if (device()->makeCurrent())
        glDeleteBuffers(1, &m_gl);
}

HRESULT ID3D10Buffer::Map(D3D10_MAP type, UINT, void** data)
{
    if (!data)
        return E_INVALIDARG;
    *data = nullptr;
    if (const HRESULT hr = host::gfx::injectedFailure(host::test::GfxCall::Map))
        return hr;
    // Refuses a second Map before Unmap, and read maps.
    if (m_mapped || !(m_desc.CPUAccessFlags & D3D10_CPU_ACCESS_WRITE) ||
        (type != D3D10_MAP_WRITE_DISCARD && type != D3D10_MAP_WRITE && type != D3D10_MAP_WRITE_NO_OVERWRITE))
        return E_INVALIDARG;
    // The CPU copy is what the caller writes into; Unmap hands it to GL whole.
    m_shadow.resize(m_desc.ByteWidth);
    m_mapped = true;
    *data = m_shadow.data();
    return S_OK;
}

void ID3D10Buffer::Unmap()
{
    if (!m_mapped)
        return;
    // Cleared before the context check, so the buffer can be mapped again even when the upload is
    // skipped.
    m_mapped = false;
    if (!device()->makeCurrent())
        return;
    glBindBuffer(GL_COPY_WRITE_BUFFER, m_gl);
    // Orphaning the old storage lets the driver keep drawing from it.
    glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(m_shadow.size()), m_shadow.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
}

void ID3D10Buffer::upload(UINT offset, UINT size, const void* data)
{
    if (!data || offset >= m_desc.ByteWidth)
        return;
    // offset is below ByteWidth here, so the subtraction cannot wrap: with ByteWidth 256, offset
    // 240 and size 64, size becomes 16.
    size = std::min(size, m_desc.ByteWidth - offset);
    if (!device()->makeCurrent())
        return;
    glBindBuffer(GL_COPY_WRITE_BUFFER, m_gl);
    glBufferSubData(GL_COPY_WRITE_BUFFER, GLintptr(offset), GLsizeiptr(size), data);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
}

ID3D10Texture2D::ID3D10Texture2D(ID3D10Device* device, const D3D10_TEXTURE2D_DESC& desc, unsigned glName)
    : ID3D10Resource(device), m_desc(desc), m_gl(glName)
{
}

ID3D10Texture2D::~ID3D10Texture2D()
{
    if (device()->makeCurrent())
        glDeleteTextures(1, &m_gl);
}

} // namespace d3d10
