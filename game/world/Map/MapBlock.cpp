/*
 * Lets go of a block's texture first, then frees its data buffer.
 */
#include "world/Map/MapBlock.h"

#include "Core/Memory/juniper/jnMemory.h"
#include "Graphics/CGraResource.h"

MapBlock::~MapBlock()
{
    texture.reset();
    jn::memory::free(data);
    data = nullptr;
}
