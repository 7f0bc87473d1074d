/*
 * Looks up loaded pictures and counts the references that screens hold on them.
 */
#include "flow/Menu/MenuTexture.h"

#include "Core/File/CFileHandle.h"
#include "framework/Resource/CResourceMgr.h"
#include "framework/ResourceFiles/CTextureFile.h"

namespace menutexture {

CTextureFile* take(const std::string& name)
{
    if (!g_resourceMgr)
        return nullptr;
    // A resource of another type under that name also gives null.
    auto* file = dynamic_cast<CTextureFile*>(g_resourceMgr->find((name + ".tga").c_str()));
    if (file)
        ++file->refs;
    return file;
}

void giveBack(CTextureFile*& file)
{
    if (file)
        --file->refs;
    // Clearing the caller's pointer keeps a repeated call from lowering the count twice.
    file = nullptr;
}

} // namespace menutexture
