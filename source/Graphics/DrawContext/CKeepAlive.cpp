/*
 * Holds a counted reference to a constant block inside a pooled list entry. addKeepAlive() builds
 * the holder in a pool slot, and tick() counts it down until it destroys itself.
 */
#include "Graphics/DrawContext/CKeepAlive.h"

#include "Core/Memory/FreeListThreadSafe.h"
#include "Graphics/CGraConstBlock.h"

#include <new>

CKeepAlive::CKeepAlive(CGraConstBlock* o, i32 frames) : framesLeft(frames), object(o)
{
    if (object)
        object->addRef();
}

CKeepAlive::~CKeepAlive()
{
    if (object)
        object->release();
}

bool CKeepAlive::tick()
{
    // Tested before the decrement: frames = 2 answers true twice and false on the third tick.
    if (framesLeft-- > 0)
        return true;
    // The destructor drops the reference and must run before the slot goes back. After false the
    // list's pointer is dead.
    this->~CKeepAlive();
    poolFree<CKeepAlive>(this);
    return false;
}

void addKeepAlive(KeepAliveList* list, CGraConstBlock* object, i32 frames)
{
    if (!list)
        return;
    void* slot = poolAlloc<CKeepAlive>();
    if (!slot)
        return;
    list->push_back(new (slot) CKeepAlive(object, frames));
}
