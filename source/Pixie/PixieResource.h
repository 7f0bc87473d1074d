#pragma once
// The in-memory form of one .pxd file: its bytes, one element per directory
// entry, the objects and textures by name, and the shared holders that keep
// elements acquired while instances use them.
//
// Nothing in the file is trusted: a file whose counts or directory do not fit
// its size has no elements; an element whose record or any of its indices
// would read outside the data is a null slot.

#include "Core/File/CFileHandle.h"
#include "Core/File/RefPtr.h"
#include "Core/Thread/CMutex.h"
#include "Core/Types.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class PixieElement;
class PixieElementHolder;
class PixieFileBytes;
class PixieObjectElement;
class PixieTextureElement;

class PixieResource : public std::enable_shared_from_this<PixieResource> {
public:
    // Waits for the file to finish loading, then parses it.
    explicit PixieResource(RefPtr<CFileHandle> file);
    // Parses bytes that stay the caller's and outlive the resource (tools).
    PixieResource(const u8* bytes, u32 size, const char* name);
    ~PixieResource();
    PixieResource(const PixieResource&) = delete;
    PixieResource& operator=(const PixieResource&) = delete;

    // The live holder of `element`, or a new one; empty for null.
    std::shared_ptr<PixieElementHolder> acquire(PixieElement* element);
    // Per frame: every element's housekeeping, then the purge of expired holders.
    void tick();

    // Null for a negative index, one past the end, or a null slot.
    PixieElement* elementAt(i32 index) const;
    // The first element with that name, by a linear search.
    PixieElement* findElement(u64 nameKey) const;
    PixieObjectElement* findObject(u64 nameKey) const;

    // The file bytes the elements point into; declared first so it is let go
    // after every element.
    std::shared_ptr<PixieFileBytes> bytesShare;
    PixieElement** elements = nullptr;
    u32 elementCount = 0;
    std::map<u64, PixieObjectElement*> objects;
    std::map<u64, PixieTextureElement*> textures;
    std::vector<u64> unusedKeys;
    u8 ownsData = 0;
    u8* data = nullptr;
    u32 dataSize = 0;
    std::unordered_map<PixieElement*, std::weak_ptr<PixieElementHolder>> holders;
    CMutex lock{"LW_NO_NAME"};

    // Slots the directory names that were refused (kept for tools and tests).
    u32 refusedCount = 0;

private:
    bool load(const RefPtr<CFileHandle>& file, bool& inMemory);
    void parse(const RefPtr<CFileHandle>& file, bool inMemory);
    void dropVariantCycles();

    std::string m_name;
};
