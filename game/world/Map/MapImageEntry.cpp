#include "world/Map/MapImageEntry.h"

#include "Core/Memory/juniper/jnMemory.h"
#include "Graphics/CGraResource.h"

MapImageEntry::~MapImageEntry()
{
    // The texture owns `pixels`; only the read buffer is the entry's own.
    texture.reset();
    jn::memory::free(readBuffer);
    readBuffer = nullptr;
}
