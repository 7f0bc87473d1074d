#pragma once
// Device children and the two resource kinds: buffers and 2D textures. A GL
// texture keeps the rows in the order they were given, row 0 first, and every
// render target is drawn with row 0 at the top, so texture data, render targets
// and read-back all share the same top-left origin.

#include "Host/d3d10/Com.h"
#include "Host/d3d10/D3D10Types.h"

#include <vector>

namespace d3d10 {

class ID3D10Device;

// An object made by a device; it keeps its device alive.
class ID3D10DeviceChild : public IUnknown {
public:
    void GetDevice(ID3D10Device** out);
    ID3D10Device* device() const { return m_device; }

protected:
    explicit ID3D10DeviceChild(ID3D10Device* device);
    ~ID3D10DeviceChild() override;

private:
    ID3D10Device* m_device;
};

enum D3D10_RESOURCE_DIMENSION : UINT {
    D3D10_RESOURCE_DIMENSION_BUFFER = 1,
    D3D10_RESOURCE_DIMENSION_TEXTURE2D = 3,
};

class ID3D10Resource : public ID3D10DeviceChild {
public:
    virtual D3D10_RESOURCE_DIMENSION dimension() const = 0;

protected:
    using ID3D10DeviceChild::ID3D10DeviceChild;
};

class ID3D10Buffer final : public ID3D10Resource {
public:
    ID3D10Buffer(ID3D10Device* device, const D3D10_BUFFER_DESC& desc, unsigned glName);
    void GetDesc(D3D10_BUFFER_DESC* out) const { *out = m_desc; }
    // Write-discard and write maps hand out CPU memory that Unmap uploads.
    HRESULT Map(D3D10_MAP type, UINT flags, void** data);
    void Unmap();

    D3D10_RESOURCE_DIMENSION dimension() const override { return D3D10_RESOURCE_DIMENSION_BUFFER; }
    unsigned glName() const { return m_gl; }
    const D3D10_BUFFER_DESC& desc() const { return m_desc; }
    // Uploads `size` bytes at `offset` (bounded by the buffer).
    void upload(UINT offset, UINT size, const void* data);

private:
    ~ID3D10Buffer() override;
    D3D10_BUFFER_DESC m_desc;
    unsigned m_gl;
    std::vector<std::uint8_t> m_shadow;
    bool m_mapped = false;
};

class ID3D10Texture2D final : public ID3D10Resource {
public:
    ID3D10Texture2D(ID3D10Device* device, const D3D10_TEXTURE2D_DESC& desc, unsigned glName);
    void GetDesc(D3D10_TEXTURE2D_DESC* out) const { *out = m_desc; }

    D3D10_RESOURCE_DIMENSION dimension() const override { return D3D10_RESOURCE_DIMENSION_TEXTURE2D; }
    unsigned glName() const { return m_gl; }
    const D3D10_TEXTURE2D_DESC& desc() const { return m_desc; }

protected:
    bool offers(REFIID iid) const override { return iid == IID_ID3D10Texture2D || IUnknown::offers(iid); }

private:
    ~ID3D10Texture2D() override;
    D3D10_TEXTURE2D_DESC m_desc;
    unsigned m_gl;
};

} // namespace d3d10
