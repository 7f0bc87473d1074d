#pragma once
// An image file (TGA, DDS, IMQ, PLUMTEX1) as a resource: once loaded it is a
// texture, registered in the graphics resource table under its id; the file
// itself is let go at once.

#include "Core/File/RefPtr.h"
#include "Graphics/CGraResource.h"
#include "framework/Resource/CResourceFile.h"

class CTextureFile : public CResourceFile {
public:
    explicit CTextureFile(i32 textureId) : id(textureId) {}
    ~CTextureFile() override;

    // An image no texture can be made from leaves the texture empty and the
    // size 0; the resource is ready all the same.
    void onLoaded(const void* bytes, u32 byteCount, const char* name, RefPtr<CFileHandle> handle) override;
    void onReleased() override;

    i32 id;
    RefPtr<CGraResource> texture;
    u32 width = 0;
    u32 height = 0;
};
