/*
 * Carries a compressed read from its buffers to the decoded bytes. newStoredDecodeRequest makes
 * the request and its stored block; afterwards the request must go to decodeStoredRead or
 * discardStoredDecodeRequest once, because both give it up for freeing.
 */
#include "Core/File/StoredRead.h"

#include "Core/Decode/BlockFile.h"
#include "Core/File/CFileHandle.h"
#include "Core/File/DeferredFreeList.h"
#include "Core/Memory/juniper/jnMemory.h"

#include <new>

BlockDecodeRequest* newStoredDecodeRequest(CFileHandle* handle, u8* destination, u32 offset, u32 size,
    u32 storedSize)
{
    void* memory = jn::memory::alloc(sizeof(BlockDecodeRequest), 16);
    u8* stored = static_cast<u8*>(jn::memory::alloc(storedSize, 16));
    // Either allocation may be the one that failed, so both are given back.
    if (!memory || !stored) {
        jn::memory::free(memory);
        jn::memory::free(stored);
        return nullptr;
    }
    auto* req = new (memory) BlockDecodeRequest();
    req->destination = destination;
    req->stored = stored;
    req->offset = offset;
    req->size = size;
    req->storedSize = storedSize;
    req->handle = handle;
    return req;
}

void decodeStoredRead(void* request)
{
    auto* req = static_cast<BlockDecodeRequest*>(request);
    if (!req)
        return;
    // A read that already failed leaves the stored block incomplete: decoding
    // it would only make a second, misleading log line.
    if (req->handle && req->handle->getResult() < 0) {
        req->status = -1;
    } else {
        BlockStatus status = decodeBlocksOnRead(req->stored, req->storedSize, req->destination, req->offset,
            req->size, req->handle ? req->handle->path : nullptr);
        // The status is kept negated, so a decoder status of 3 becomes -3 and 0 stays 0.
        req->status = static_cast<i32>(status) == 0 ? 0 : -static_cast<i32>(status);
        if (req->status < 0 && req->handle)
            req->handle->failRead();
    }
    discardStoredDecodeRequest(req);
}

void discardStoredDecodeRequest(void* request)
{
    auto* req = static_cast<BlockDecodeRequest*>(request);
    if (!req)
        return;
    // The stored pointer is read before the request is destroyed. Placement new built the request,
    // so its destructor is called by hand.
    deferFree(req->stored);
    req->~BlockDecodeRequest();
    deferFree(req);
}
