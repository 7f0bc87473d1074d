#pragma once
// One registered vertex layout: a list of elements (component type and
// count), tightly packed, with its stride, offsets and the input layout made
// for it by the first shader program drawn with it.

#include "Core/Types.h"

namespace d3d10 {
class ID3D10InputLayout;
}

struct VertexElement {
    u32 type;  // 0 f32, 1 f16, 2 s8 norm, 3 s16 norm, 4 s32, 5 u8 norm, 6 u16 norm, 7 u32
    u32 count; // 1-4
};

struct VertexLayoutDesc {
    static constexpr u32 kMaxElements = 16;
    static constexpr u32 kInvalidIndex = 0xFFFFFFFFu;

    // Null elements build the invalid record.
    VertexLayoutDesc(const VertexElement* elements = nullptr, u32 count = 0);
    VertexLayoutDesc(const VertexLayoutDesc& other);
    VertexLayoutDesc& operator=(const VertexLayoutDesc& other);
    ~VertexLayoutDesc();

    // Bytes of one component of `type` (0 for an unknown type).
    static u32 componentBytes(u32 type);
    bool sameElements(const VertexLayoutDesc& other) const;
    // The cached input layout with one reference added (null when none).
    d3d10::ID3D10InputLayout* inputLayout() const;
    void setInputLayout(d3d10::ID3D10InputLayout* layout);

    char name[64] = {};
    u32 index = kInvalidIndex;
    VertexElement elements[kMaxElements] = {};
    u32 elementCount = 0;
    u32 stride = 0;
    u8 offsets[kMaxElements] = {};
    u8 sizes[kMaxElements] = {};

private:
    d3d10::ID3D10InputLayout* m_inputLayout = nullptr;
};

// The shared invalid record ("invalidate format", no elements).
const VertexLayoutDesc* invalidVertexLayout();
