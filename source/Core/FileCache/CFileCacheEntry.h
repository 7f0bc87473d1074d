#pragma once

#include "Core/File/CFileHandle.h"
#include "Core/File/RefPtr.h"
#include "Core/Types.h"

// One file held by the file cache.
struct CFileCacheEntry {
    static constexpr u16 kPinned = 32768;
    static constexpr u16 kMaxAge = 32767;
    static constexpr u32 kNameSize = 64;

    // The copy, in the cache heap; null when no room was found.
    u8* data = nullptr;
    // The stored size of a compressed file, else its size.
    u32 dataSize = 0;
    // The decoded size of a compressed file, else 0.
    u32 contentSize = 0;
    // The handle while the copy is being read; null once complete.
    RefPtr<CFileHandle> file;
    // Lower case, at most 63 characters.
    char name[kNameSize] = {};
    u32 location = 0;
    // Lookups of other entries since this one was last used; kPinned never ages.
    u16 age = 0;
    u8 compressed = 0;
    // Names the entry to its read's completion, which may outlive it.
    u32 serial = 0;
    CFileCacheEntry* prev = nullptr;
    CFileCacheEntry* next = nullptr;
};
