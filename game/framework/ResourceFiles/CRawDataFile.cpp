#include "framework/ResourceFiles/CRawDataFile.h"

#include "Core/File/CFileHandle.h"
#include "Core/Memory/juniper/jnMemory.h"

#include <cstring>

CRawDataFile::~CRawDataFile() { jn::memory::free(copy); }

void CRawDataFile::onLoaded(const void* bytes, u32 byteCount, const char*, RefPtr<CFileHandle>)
{
    jn::memory::free(copy);
    copy = static_cast<u8*>(jn::memory::alloc(byteCount, 16));
    dropFile = 1;
    if (!copy) {
        refuseLoad();
        return;
    }
    if (byteCount)
        std::memcpy(copy, bytes, byteCount);
    // The file's own bytes go with the handle right after this: users of the
    // resource's bytes (the fonts) read the copy instead.
    data = copy;
}
