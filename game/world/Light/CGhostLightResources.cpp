// The counts a light holds on the files it shows: its textures and masks,
// and its animation file with the instance made from it.

#include "world/Light/CGhostLight.h"

#include "Core/File/CFileHandle.h"
#include "framework/ResourceFiles/CCharaAnimFile.h"
#include "framework/ResourceFiles/CTextureFile.h"

void CGhostLight::setTextureFile(i32 slot, CTextureFile* file)
{
    if (slot < 0 || slot >= kTextureSlots)
        return;
    // The new file's count first, so that the same file set again survives.
    if (file)
        file->refs += 1;
    CTextureFile*& held = textureFiles[size_t(slot)];
    if (held)
        held->refs -= 1;
    held = file;
    RefPtr<CGraResource>* const shown[kTextureSlots] = {&texture, &texture2, &maskTexture, &maskTexture2};
    *shown[slot] = file ? file->texture : RefPtr<CGraResource>();
}

void CGhostLight::deleteAnimation()
{
    if (animFile) {
        animFile->refs -= 1;
        animFile = nullptr;
    }
    pixie.reset();
}
