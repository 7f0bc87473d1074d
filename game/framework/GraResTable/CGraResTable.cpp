/*
 * Keeps three ordered maps, one for each kind of drawing resource, and a plain vector of animation
 * ids. The add methods for resources use emplace, so a second add under a taken id changes
 * nothing. The get methods use find, so a miss hands back an empty value and leaves the map as it
 * was.
 */
#include "framework/GraResTable/CGraResTable.h"

#include "Graphics/CShaderProgram.h"
#include "framework/Text/CMessageWindowMgr.h"

#include <algorithm>

CGraResTable* g_graResTable = nullptr;

CGraResTable::CGraResTable() : messageWindowMgr(new CMessageWindowMgr()) {}

CGraResTable::~CGraResTable()
{
    shaders.clear();
    textures.clear();
    delete messageWindowMgr;
    messageWindowMgr = nullptr;
    loadedAnimationIds.clear();
}

void CGraResTable::addTexture(i32 id, CGraResource* texture)
{
    // The reference is taken first, so a texture that loses to an earlier
    // entry is released here, by the table, right away.
    RefPtr<CGraResource> held(texture);
    textures.emplace(id, std::move(held));
}

void CGraResTable::removeTexture(i32 id) { textures.erase(id); }

RefPtr<CGraResource> CGraResTable::getTexture(i32 id) const
{
    auto it = textures.find(id);
    return it == textures.end() ? RefPtr<CGraResource>() : it->second;
}

void CGraResTable::addShader(i32 id, const std::shared_ptr<CShaderProgram>& program)
{
    shaders.emplace(id, program);
}

std::shared_ptr<CShaderProgram> CGraResTable::getShader(i32 id) const
{
    auto it = shaders.find(id);
    return it == shaders.end() ? nullptr : it->second;
}

void CGraResTable::addLayoutIndex(i32 id, u32 layoutIndex)
{
    layouts.emplace(id, layoutIndex);
}

// A miss and a layout stored with index 0 give the same answer, so the result can't be used to
// test whether an id is registered.
u32 CGraResTable::getLayoutIndex(i32 id) const
{
    auto it = layouts.find(id);
    return it == layouts.end() ? 0u : it->second;
}

void CGraResTable::addAnimationId(i32 id)
{
    loadedAnimationIds.push_back(id);
}

void CGraResTable::removeAnimationId(i32 id)
{
    // Adding does not check for duplicates and only the first match is erased here, so an id added
    // twice needs two removals.
    auto it = std::find(loadedAnimationIds.begin(), loadedAnimationIds.end(), id);
    if (it != loadedAnimationIds.end())
        loadedAnimationIds.erase(it);
}
