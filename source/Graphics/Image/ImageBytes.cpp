/*
 * Makes the image readers' output buffers; a request for 0 bytes or more than 1 GiB gets null.
 */
#include "Graphics/Image/ImageBytes.h"

#include "Core/Memory/juniper/jnMemory.h"

#include <cstring>

namespace image_bytes {

void* allocPixels(u64 bytes)
{
    if (bytes == 0 || bytes > 0x40000000u)
        return nullptr;
    void* p = jn::memory::alloc(static_cast<u32>(bytes), 128);
    if (p)
        std::memset(p, 0, static_cast<size_t>(bytes));
    return p;
}

} // namespace image_bytes
