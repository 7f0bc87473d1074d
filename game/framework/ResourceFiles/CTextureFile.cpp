#include "framework/ResourceFiles/CTextureFile.h"

#include "Core/File/CFileHandle.h"
#include "Graphics/Texture/CGraTextureMgr.h"
#include "framework/GraResTable/CGraResTable.h"

CTextureFile::~CTextureFile() { texture.reset(); }

void CTextureFile::onLoaded(const void* bytes, u32 byteCount, const char* name, RefPtr<CFileHandle>)
{
    // The texture takes the file's name, so an image the reader refuses is
    // reported by the file it came from.
    if (g_textureMgr)
        g_textureMgr->createTextureFromImage(&texture, bytes, byteCount, name);
    if (texture) {
        if (g_graResTable)
            g_graResTable->addTexture(id, texture.get());
        width = texture->width;
        height = texture->height;
    }
    dropFile = 1;
}

void CTextureFile::onReleased()
{
    if (g_graResTable)
        g_graResTable->removeTexture(id);
}
