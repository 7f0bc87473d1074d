/*
 * Loads an animation file, turns its directory into an array of elements and looks them up by
 * index or name. A constructor obtains the bytes, parse checks the directory and creates the
 * elements, and dropVariantCycles then removes variant sets that lead back to themselves. A
 * refused element leaves a null slot, so an index in the file still equals its place in elements.
 * acquire hands out shared holders, and tick advances the elements and forgets holders nobody
 * keeps. The lock covers the holder map, not the elements.
 */
#include "Pixie/PixieResource.h"

#include "Core/App/PlatformGlobals.h"
#include "Core/Memory/juniper/base/jnLog.h"
#include "Core/Memory/juniper/jnMemory.h"
#include "Pixie/PixieElement.h"
#include "Pixie/PixieElementHolder.h"
#include "Pixie/PixieFileBytes.h"
#include "Pixie/PixieListElement.h"
#include "Pixie/PixieNameKey.h"
#include "Pixie/PixieObjectElement.h"
#include "Pixie/PixieTextureElement.h"
#include "Pixie/PixieVariantSetElement.h"
#include "Pixie/PxdBytes.h"
#include "Pixie/PxdLayout.h"

#include <cstring>

namespace {
using namespace pxd;
} // namespace

PixieResource::PixieResource(RefPtr<CFileHandle> file)
{
    bool inMemory = false;
    if (!file) {
        m_name = "(no file)";
        return;
    }
    m_name = file->path[0] ? file->path : "(memory)";
    // After a failed load the resource still exists, without elements, and its lookups return
    // null.
    if (load(file, inMemory))
        parse(file, inMemory);
}

PixieResource::PixieResource(const u8* bytes, u32 size, const char* name) : m_name(name ? name : "(memory)")
{
    // The caller's bytes are used in place and not copied, so they must stay valid as long as the
    // resource; ownsData isn't set, so the destructor leaves them alone.
    data = const_cast<u8*>(bytes);
    dataSize = bytes ? size : 0;
    parse(RefPtr<CFileHandle>(), true);
}

PixieResource::~PixieResource()
{
    holders.clear();
    for (u32 i = 0; i < elementCount; ++i)
        delete elements[i];
    jn::memory::free(elements);
    if (ownsData)
        jn::memory::free(data);
}

bool PixieResource::load(const RefPtr<CFileHandle>& file, bool& inMemory)
{
    file->wait();
    if (file->getResult() < 0) {
        JN_LOG(2, "animation file " + m_name + " could not be read");
        return false;
    }
    if (file->data) {
        data = file->data;
        dataSize = file->size;
        inMemory = true;
        return true;
    }
    // Not in memory: the header tells the size, then the whole file is read
    // into a block of this resource.
    u8 header[kHeaderSize] = {};
    if (!file->readRange(header, 0, kHeaderSize, 1, nullptr, nullptr) || file->getResult() < 0) {
        JN_LOG(2, "animation file " + m_name + " has no readable header");
        return false;
    }
    const u32 size = pxdU32(header + kFileSize);
    // A damaged header cannot make the resource allocate more than the file holds.
    if (size > file->size) {
        JN_LOG(2, "animation file " + m_name + " claims " + std::to_string(size) + " bytes but holds "
                + std::to_string(file->size));
        return false;
    }
    u8* block = size ? static_cast<u8*>(jn::memory::alloc(size, 16)) : nullptr;
    if (!block || !file->readRange(block, 0, size, 1, nullptr, nullptr) || file->getResult() < 0) {
        jn::memory::free(block);
        JN_LOG(2, "animation file " + m_name + " could not be read whole");
        return false;
    }
    data = block;
    dataSize = size;
    ownsData = 1;
    return true;
}

void PixieResource::parse(const RefPtr<CFileHandle>& file, bool inMemory)
{
    if (!data || dataSize < kHeaderSize) {
        JN_LOG(2, "animation file " + m_name + " is shorter than its header");
        return;
    }
    // Summed in 64 bits, so four large counts cannot wrap to a small total that would pass the
    // check below.
    const u64 elementEntries = u64(pxdU32(data + kCountA)) + pxdU32(data + kCountB) + pxdU32(data + kCountC);
    const u64 total = elementEntries + pxdU32(data + kTextureCount);
    if (!pxdFits(kDirectory, total, kDirectoryEntrySize, dataSize)) {
        JN_LOG(2, "animation file " + m_name + ": the directory does not fit the file");
        return;
    }
    if (total == 0)
        return;
    elements = static_cast<PixieElement**>(jn::memory::alloc(u32(total * sizeof(PixieElement*)), 16));
    if (!elements) {
        JN_LOG(2, "animation file " + m_name + ": no memory for its elements");
        return;
    }
    // The loops below may stop early on a quit request; slots they do not reach must then read as
    // null.
    std::memset(elements, 0, total * sizeof(PixieElement*));
    elementCount = u32(total);

    const u8* directory = data + kDirectory;
    for (u32 i = 0; i < elementEntries && !g_quitRequested.load(); ++i) {
        const u32 offset = pxdU32(directory + u64(i) * kDirectoryEntrySize + kEntryRecordOffset);
        PixieElement* e = nullptr;
        // The record kind is read only once a whole descriptor is known to lie inside the data.
        if (pxdFits(offset, 1, kDescriptorSize, dataSize)) {
            switch (pxdU32(data + u64(offset) + kRecordKind)) {
            case kKindVariantSet:
                e = PixieVariantSetElement::create(file, data, dataSize, offset, elementCount);
                break;
            case kKindObject: {
                PixieObjectElement* o = PixieObjectElement::create(file, data, dataSize, offset, elementCount, this);
                // With two objects of one name the later one ends up in the map, while findElement
                // returns the first.
                if (o)
                    objects[o->nameKey()] = o;
                e = o;
                break;
            }
            case kKindList: e = PixieListElement::create(file, data, dataSize, offset, elementCount); break;
            default: break;
            }
        }
        elements[i] = e;
        if (!e)
            ++refusedCount;
    }
    // Textures come last in the directory and are created from their entry, not from a record
    // offset.
    for (u64 i = elementEntries; i < total && !g_quitRequested.load(); ++i) {
        const u8* entry = directory + i * kDirectoryEntrySize;
        PixieTextureElement* t = PixieTextureElement::create(file, data, dataSize, entry, inMemory);
        elements[i] = t;
        if (t)
            textures[t->nameKey()] = t;
        else
            ++refusedCount;
    }
    // Has to wait until the slots are filled, because a set may name an element further on.
    dropVariantCycles();
    if (refusedCount)
        JN_LOG(2,
            "animation file " + m_name + ": " + std::to_string(refusedCount) + " of " + std::to_string(elementCount)
                + " elements refused");
}

// A variant set whose entries lead back to itself would resolve for ever:
// every set on such a loop becomes a null slot.
void PixieResource::dropVariantCycles()
{
    // A depth-first search with its own stack, path, so long chains use no call stack. OnPath
    // marks sets being followed now; Done marks sets whose entries have all been followed.
    enum : u8 { Unseen, OnPath, Done };
    std::vector<u8> state(elementCount, Unseen);
    std::vector<u8> onCycle(elementCount, 0);
    struct Step {
        u32 set;
        u32 next;
    };
    std::vector<Step> path;
    for (u32 start = 0; start < elementCount; ++start) {
        if (!elements[start] || !elements[start]->isVariantSet() || state[start] != Unseen)
            continue;
        path.assign(1, Step{start, 0});
        state[start] = OnPath;
        while (!path.empty()) {
            // push_back below may move the steps, so top is not used after it.
            Step& top = path.back();
            const auto* set = static_cast<const PixieVariantSetElement*>(elements[top.set]);
            if (top.next == set->count) {
                state[top.set] = Done;
                path.pop_back();
                continue;
            }
            const i32 target = set->entries[top.next++].element;
            PixieElement* t = elementAt(target);
            if (!t || !t->isVariantSet())
                continue;
            // An entry that leads to a set on the path closes a loop. With path 4, 7, 9 and an
            // entry of 9 naming 7, sets 9 and 7 are marked and 4 is not.
            if (state[u32(target)] == OnPath) {
                for (size_t k = path.size(); k-- > 0;) {
                    onCycle[path[k].set] = 1;
                    if (path[k].set == u32(target))
                        break;
                }
            } else if (state[u32(target)] == Unseen) {
                state[u32(target)] = OnPath;
                path.push_back(Step{u32(target), 0});
            }
        }
    }
    // Deleted only after the search, which still reads the sets. Variant sets are in neither
    // objects nor textures, so those maps keep no pointer to them.
    for (u32 i = 0; i < elementCount; ++i) {
        if (onCycle[i]) {
            delete elements[i];
            elements[i] = nullptr;
            ++refusedCount;
        }
    }
}

std::shared_ptr<PixieElementHolder> PixieResource::acquire(PixieElement* element)
{
    if (!element)
        return {};
    // Held across lookup and creation, so two threads asking for one element get the same holder.
    CMutexLock guard(lock);
    auto it = holders.find(element);
    if (it != holders.end()) {
        // The map keeps weak references; an expired one is replaced below.
        if (std::shared_ptr<PixieElementHolder> live = it->second.lock())
            return live;
    }
    auto made = std::make_shared<PixieElementHolder>(*this, element);
    holders[element] = made;
    return made;
}

void PixieResource::tick()
{
    for (u32 i = 0; i < elementCount; ++i)
        if (elements[i])
            elements[i]->tick();
    CMutexLock guard(lock);
    for (auto it = holders.begin(); it != holders.end();) {
        if (it->second.expired())
            it = holders.erase(it);
        else
            ++it;
    }
}

PixieElement* PixieResource::elementAt(i32 index) const
{
    // The sign is tested first, as -1 means none and would turn into a huge u32. A null result can
    // also mean a refused element.
    if (index < 0 || u32(index) >= elementCount)
        return nullptr;
    return elements[index];
}

PixieElement* PixieResource::findElement(u64 nameKey) const
{
    for (u32 i = 0; i < elementCount; ++i)
        if (elements[i] && elements[i]->nameKey() == nameKey)
            return elements[i];
    return nullptr;
}

PixieObjectElement* PixieResource::findObject(u64 nameKey) const
{
    auto it = objects.find(nameKey);
    return it == objects.end() ? nullptr : it->second;
}
