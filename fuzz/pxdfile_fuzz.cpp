// A .pxd file on arbitrary bytes read through a file handle that does not
// hold it in memory, as the resource manager opens animations: the resource
// reads the file by the size its header gives, each texture record is read
// on demand by the file manager's checker thread when its element is
// acquired, and every element is looked up by its name.
#include "FuzzFolder.h"
#include "PxdFuzzSupport.h"
#include "QuietLog.h"

#include "Core/File/FileMgr.h"
#include "Core/File/FileSystem.h"
#include "Core/FileCache/CFileCache.h"

#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    vwfuzz::quietEngineLog();
    vwfuzz::FuzzFolder::create(argc, argv);
    fileSystemInit(nullptr);
    g_fileCache->enabled.store(0);
    vwfuzz::installPixieTextures();
    vwfuzz::writePxdSeeds();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    vwfuzz::FuzzFolder folder;
    vwfuzz::FuzzFolder::write("fuzz.pxd", data, size);
    RefPtr<CFileHandle> file;
    g_fileMgr->open(file, "fuzz.pxd", 1, 1, 1, 2);
    if (!file || file->data)
        std::abort();
    {
        auto r = std::make_shared<PixieResource>(file);
        const auto held = vwfuzz::walkElements(*r);
        r->tick();
        g_graFrameArena->advance(true);
    }
    file.reset();
    fileSystemUpdate();
    return 0;
}
