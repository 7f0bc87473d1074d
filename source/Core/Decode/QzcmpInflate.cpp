/*
 * Wraps zlib's inflate for a whole stream in a single call, with zlib's working memory taken from
 * jn::memory through the two hooks. Anything but a finished stream comes back as an error.
 */
#include "Core/Decode/QzcmpInflate.h"

#include "Core/Memory/juniper/jnMemory.h"

#include <zlib.h>

void* qzcmpZalloc(void*, unsigned items, unsigned itemSize)
{
    // The product is formed in 64 bits so that an oversized request is refused instead of being
    // cut to u32.
    u64 bytes = u64(items) * itemSize;
    if (bytes > 0xFFFFFFFFu)
        return nullptr;
    return jn::memory::alloc(u32(bytes), 16);
}

void qzcmpZfree(void*, void* address) { jn::memory::free(address); }

int qzcmpInflate(u8* destination, u32* destinationLength, const u8* source, u32 sourceLength)
{
    z_stream stream{};
    stream.next_in = const_cast<Bytef*>(source);
    stream.avail_in = sourceLength;
    stream.next_out = destination;
    stream.avail_out = *destinationLength;
    stream.zalloc = qzcmpZalloc;
    stream.zfree = qzcmpZfree;
    stream.opaque = nullptr;

    int status = inflateInit(&stream);
    if (status != Z_OK)
        return status;
    status = inflate(&stream, Z_FINISH);
    if (status != Z_STREAM_END) {
        inflateEnd(&stream);
        // Z_BUF_ERROR has two causes: with no input left the stream was cut short, otherwise the
        // output was full.
        if (status == Z_NEED_DICT || (status == Z_BUF_ERROR && stream.avail_in == 0))
            return Z_DATA_ERROR;
        return status == Z_OK ? Z_BUF_ERROR : status;
    }
    *destinationLength = u32(stream.total_out);
    return inflateEnd(&stream);
}
