// The texture a character cuts out of the darkness around itself.
#include "world/Character/CCharacter.h"

#include "Core/File/CFileHandle.h"
#include "framework/ResourceFiles/CTextureFile.h"

void CCharacter::setVicinityMask(CTextureFile* file)
{
    // The new count first: the same file given again keeps its count.
    if (file)
        file->refs += 1;
    if (vicinityMask)
        vicinityMask->refs -= 1;
    vicinityMask = file;
}
