/*
 * Builds a packed vertex record from an element list and lets copies share one counted input
 * layout. Each record holds its own reference, taken in setInputLayout and dropped in the
 * destructor, so copying goes through assignment and not a plain copy of the members.
 */
#include "Graphics/VertexLayoutDesc.h"

#include "Host/d3d10/D3D10Shaders.h"

#include <cstring>

VertexLayoutDesc::VertexLayoutDesc(const VertexElement* list, u32 count)
{
    if (!list) {
        std::strcpy(name, "invalidate format");
        return;
    }
    elementCount = count < kMaxElements ? count : kMaxElements;
    // Each offset is the stride so far: three f32 followed by four u8 norm give offsets 0 and 12,
    // sizes 12 and 4, and a stride of 16.
    for (u32 i = 0; i < elementCount; ++i) {
        elements[i] = list[i];
        offsets[i] = u8(stride);
        sizes[i] = u8(componentBytes(list[i].type) * list[i].count);
        stride += sizes[i];
    }
}

VertexLayoutDesc::VertexLayoutDesc(const VertexLayoutDesc& other)
{
    *this = other;
}

VertexLayoutDesc& VertexLayoutDesc::operator=(const VertexLayoutDesc& other)
{
    if (this == &other)
        return *this;
    std::memcpy(name, other.name, sizeof name);
    index = other.index;
    std::memcpy(elements, other.elements, sizeof elements);
    elementCount = other.elementCount;
    stride = other.stride;
    std::memcpy(offsets, other.offsets, sizeof offsets);
    std::memcpy(sizes, other.sizes, sizeof sizes);
    setInputLayout(other.m_inputLayout);
    return *this;
}

VertexLayoutDesc::~VertexLayoutDesc()
{
    d3d10::safeRelease(m_inputLayout);
}

u32 VertexLayoutDesc::componentBytes(u32 type)
{
    static const u32 bytes[8] = {4, 2, 1, 2, 4, 1, 2, 4};
    return type < 8 ? bytes[type] : 0;
}

// Offsets need no comparison, since they follow from the types and counts; names, indices and
// input layouts are ignored.
bool VertexLayoutDesc::sameElements(const VertexLayoutDesc& o) const
{
    if (elementCount != o.elementCount || stride != o.stride)
        return false;
    for (u32 i = 0; i < elementCount; ++i)
        if (elements[i].type != o.elements[i].type || elements[i].count != o.elements[i].count)
            return false;
    return true;
}

d3d10::ID3D10InputLayout* VertexLayoutDesc::inputLayout() const
{
    if (m_inputLayout)
        m_inputLayout->AddRef();
    return m_inputLayout;
}

void VertexLayoutDesc::setInputLayout(d3d10::ID3D10InputLayout* layout)
{
    // Adding before releasing keeps the object alive when the same layout is set again.
    if (layout)
        layout->AddRef();
    d3d10::safeRelease(m_inputLayout);
    m_inputLayout = layout;
}

const VertexLayoutDesc* invalidVertexLayout()
{
    static const VertexLayoutDesc invalid;
    return &invalid;
}
