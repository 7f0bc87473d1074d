#include "framework/ScriptMgr/CScriptResource.h"

#include "Core/File/CFileHandle.h"
#include "Core/Memory/juniper/jnMemory.h"

#include <cstring>

CScriptResource::~CScriptResource() { freeCopy(); }

void CScriptResource::onLoaded(const void* bytes, u32 byteCount, const char*, RefPtr<CFileHandle>)
{
    freeCopy();
    data = static_cast<u8*>(jn::memory::alloc(byteCount, 16));
    if (!data) {
        // Without the copy there is no bundle; the resource fails rather than
        // reporting ready with nothing in it.
        refuseLoad();
        return;
    }
    if (byteCount)
        std::memcpy(data, bytes, byteCount);
    size = byteCount;
    dropFile = 1;
}

void CScriptResource::onReleased() { freeCopy(); }

void CScriptResource::freeCopy()
{
    jn::memory::free(data);
    data = nullptr;
    size = 0;
}
