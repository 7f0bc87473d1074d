#pragma once
// The game's directory of drawing resources by integer id: textures, shader
// programs and vertex layout indices. It also owns the message and question
// window manager, the running number for textures made at run time and the
// list of animation data ids currently handed to the animation runtime.
//
// Lookups never create entries: an id asked for before it is registered
// would otherwise block its later registration for good. Registration keeps
// the first entry of an id; a texture registered again under a taken id is
// let go at once.

#include "Core/File/RefPtr.h"
#include "Core/Types.h"
#include "Graphics/CGraResource.h"

#include <map>
#include <memory>
#include <vector>

class CShaderProgram;
class CMessageWindowMgr;

class CGraResTable {
public:
    CGraResTable();
    ~CGraResTable();
    CGraResTable(const CGraResTable&) = delete;
    CGraResTable& operator=(const CGraResTable&) = delete;

    // Takes one reference for the table.
    void addTexture(i32 id, CGraResource* texture);
    // Lets go of the table's reference (a texture file being purged).
    void removeTexture(i32 id);
    // A reference for the caller; null for an id without a texture.
    RefPtr<CGraResource> getTexture(i32 id) const;
    void addShader(i32 id, const std::shared_ptr<CShaderProgram>& program);
    // Empty for an id without a program.
    std::shared_ptr<CShaderProgram> getShader(i32 id) const;
    void addLayoutIndex(i32 id, u32 layoutIndex);
    // 0 for an id without a layout.
    u32 getLayoutIndex(i32 id) const;

    void addAnimationId(i32 id);
    void removeAnimationId(i32 id);

    std::map<i32, RefPtr<CGraResource>> textures;
    std::map<i32, std::shared_ptr<CShaderProgram>> shaders;
    std::map<i32, u32> layouts;
    CMessageWindowMgr* messageWindowMgr = nullptr;
    u32 nextTextureId = 0;
    std::vector<i32> loadedAnimationIds;
};

extern CGraResTable* g_graResTable;
