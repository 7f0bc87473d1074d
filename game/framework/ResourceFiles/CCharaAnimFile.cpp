/*
 * Passes a loaded animation to the Pixie manager and enters its id in the graphics resource table;
 * release undoes both under the same id.
 */
#include "framework/ResourceFiles/CCharaAnimFile.h"

#include "Core/File/CFileHandle.h"
#include "Pixie/PixieMgr.h"
#include "Pixie/PixieSystem.h"
#include "framework/GraResTable/CGraResTable.h"

CCharaAnimFile::CCharaAnimFile(i32 animationId, bool isLzs) : id(animationId)
{
    if (isLzs) {
        compressed = 1;
        archiveIndex = kAnimationPackSlot;
    }
}

// The bytes are reached through the handle, and dropFile stays 0, so this resource keeps its own
// reference too.
void CCharaAnimFile::onLoaded(const void*, u32, const char*, RefPtr<CFileHandle> handle)
{
    if (g_pixieMgr)
        g_pixieMgr->loadResource(id, handle);
    if (g_graResTable)
        g_graResTable->addAnimationId(id);
}

void CCharaAnimFile::onReleased()
{
    if (g_pixieMgr)
        g_pixieMgr->unloadResource(id);
    if (g_graResTable)
        g_graResTable->removeAnimationId(id);
}
