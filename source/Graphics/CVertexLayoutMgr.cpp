/*
 * Gives vertex element lists an index under a name. add checks its input, then reuses a known
 * record or appends one and passes it to the shader registry; getLayout turns the index back into
 * the record. An index is the position in m_layouts, where records are only ever appended.
 */
#include "Graphics/CVertexLayoutMgr.h"

#include "Graphics/CShaderProgramRegistry.h"

#include <cstring>

CVertexLayoutMgr* g_vertexLayoutMgr = nullptr;

CVertexLayoutMgr::CVertexLayoutMgr()
{
    // With the full capacity reserved, push_back never reallocates, so pointers given out stay
    // valid.
    m_layouts.reserve(kCapacity);
}

u32 CVertexLayoutMgr::add(const VertexElement* elements, u32 count, const char* name)
{
    if (!name || !*name)
        return kErrorInvalid;
    if (m_names.count(name))
        return kErrorDuplicate;
    if (!elements || count == 0 || count > VertexLayoutDesc::kMaxElements)
        return kErrorInvalid;
    for (u32 i = 0; i < count; ++i)
        if (elements[i].type > 7 || elements[i].count < 1 || elements[i].count > 4)
            return kErrorInvalid;
    VertexLayoutDesc record(elements, count);
    // This comes before the capacity check, so a new name for a known list still succeeds in a
    // full registry.
    for (const VertexLayoutDesc& known : m_layouts)
        if (known.sameElements(record)) {
            m_names[name] = known.index;
            return known.index;
        }
    if (m_layouts.size() >= kCapacity)
        return kErrorInvalid;
    record.index = u32(m_layouts.size());
    std::strncpy(record.name, name, sizeof record.name - 1);
    m_layouts.push_back(record);
    m_names[name] = record.index;
    if (g_shaderRegistry)
        g_shaderRegistry->addLayout(&m_layouts.back());
    return record.index;
}

const VertexLayoutDesc* CVertexLayoutMgr::getLayout(u32 index) const
{
    return index < m_layouts.size() ? &m_layouts[index] : invalidVertexLayout();
}

VertexLayoutDesc* CVertexLayoutMgr::getLayout(u32 index)
{
    return index < m_layouts.size() ? &m_layouts[index] : const_cast<VertexLayoutDesc*>(invalidVertexLayout());
}
