#include "Core/File/FileSystem.h"

#include "Core/File/DeferredFreeList.h"
#include "Core/File/FileMgr.h"
#include "Core/FileCache/CFileCache.h"

#include <new>

i32 fileSystemInit(const FileSystemConfig* config)
{
    const FileSystemConfig defaults;
    if (!config)
        config = &defaults;
    g_deferredFree = new DeferredFreeList();
    g_fileMgr = new (std::nothrow) FileMgr(config->handleCount);
    g_fileCache = new CFileCache();
    if (g_fileMgr)
        g_fileMgr->start(config->archiveSetId);
    return 0;
}

void fileSystemUpdate()
{
    if (g_fileMgr)
        g_fileMgr->poll(false);
    if (g_deferredFree)
        g_deferredFree->flip();
}

i32 fileSystemShutdown()
{
    delete g_fileCache;
    g_fileCache = nullptr;
    delete g_fileMgr;
    g_fileMgr = nullptr;
    delete g_deferredFree;
    g_deferredFree = nullptr;
    return 0;
}
