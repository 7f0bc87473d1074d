/*
 * Finds a character animation file among the loaded resources, counts one reference on it and
 * builds hidden, neutral instances from its data. take has to succeed first, because
 * createInstance returns an empty pointer until a file is held; the destructor gives the reference
 * back.
 */
#include "flow/Menu/CMenuAnimFile.h"

#include "Pixie/PixieInstance.h"
#include "Pixie/PixieMgr.h"
#include "Pixie/PixieNameKey.h"
#include "Pixie/PixieSystem.h"
#include "framework/Resource/CResourceMgr.h"
#include "framework/ResourceFiles/CCharaAnimFile.h"

#include <cstdio>

CMenuAnimFile::~CMenuAnimFile() { release(); }

bool CMenuAnimFile::take(i32 fileNumber)
{
    // Dropping the old hold first keeps this object to one reference, and leaves nothing held if
    // the lookup below fails.
    release();
    if (!g_resourceMgr)
        return false;
    char name[32];
    // The number is padded with spaces to four places, so 6110 gives "ch6110.pxd" and 50 gives "ch
    // 50.pxd".
    std::snprintf(name, sizeof name, "ch%4d.pxd", fileNumber);
    auto* file = dynamic_cast<CCharaAnimFile*>(g_resourceMgr->find(name));
    // A file still loading, or one that failed, has no animation data to bind to.
    if (!file || !file->loaded)
        return false;
    ++file->refs;
    m_file = file;
    m_dataId = file->id;
    return true;
}

void CMenuAnimFile::release()
{
    if (!m_file)
        return;
    --m_file->refs;
    m_file = nullptr;
    m_dataId = -1;
}

RefPtr<PixieInstance> CMenuAnimFile::createInstance(const char* objectKey) const
{
    RefPtr<PixieInstance> made;
    if (!m_file || !g_pixieMgr)
        return made;
    g_pixieMgr->createInstance(&made, m_dataId, makeNameKey(objectKey));
    if (!made)
        return made;
    made->rotation = 0.0f;
    made->scaleX = made->scaleY = 1.0f;
    made->enabled = 0;
    made->colour = 0xFFFFFFFFu;
    made->ownerDriven = 0;
    return made;
}
