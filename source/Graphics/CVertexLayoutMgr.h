#pragma once
// Named vertex layouts by index. Identical element lists share one index.
// Records never move once registered (programs keep pointers to them), so the
// registry holds at most 256 and refuses more.

#include "Graphics/VertexLayoutDesc.h"

#include <map>
#include <string>
#include <vector>

class CVertexLayoutMgr {
public:
    static constexpr u32 kCapacity = 256;
    static constexpr u32 kErrorDuplicate = 0x80000000u;
    static constexpr u32 kErrorInvalid = 0x80000001u;

    CVertexLayoutMgr();

    // The layout index, kErrorInvalid for a null or empty name, an empty or
    // over-long list, a type above 7, a count outside 1-4 or a full registry,
    // kErrorDuplicate for a name already registered.
    u32 add(const VertexElement* elements, u32 count, const char* name);
    // The record at `index`; the invalid record for an index add never gave,
    // so a draw with it is skipped.
    const VertexLayoutDesc* getLayout(u32 index) const;
    VertexLayoutDesc* getLayout(u32 index);
    u32 count() const { return u32(m_layouts.size()); }

private:
    std::vector<VertexLayoutDesc> m_layouts;
    std::map<std::string, u32> m_names;
};

extern CVertexLayoutMgr* g_vertexLayoutMgr;
