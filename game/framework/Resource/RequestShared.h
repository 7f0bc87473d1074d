#pragma once
// Requesting a resource that may already be live under its name.

#include "framework/Resource/CResourceFile.h"
#include "framework/Resource/CResourceMgr.h"

// Requests `fresh` under `name` and returns it. When a live resource of that
// name took the reference instead, `fresh` is deleted and the live one is
// returned if it is a T; a live one of another class gives its reference
// back and the answer is null. Without a manager `fresh` is deleted too.
template <class T>
T* requestShared(const char* name, T* fresh)
{
    if (g_resourceMgr && g_resourceMgr->request(name, fresh))
        return fresh;
    delete fresh;
    CResourceFile* live = g_resourceMgr ? g_resourceMgr->find(name) : nullptr;
    T* shared = dynamic_cast<T*>(live);
    if (live && !shared)
        live->refs -= 1;
    return shared;
}

// Drops the holder's reference to its previous resource (the manager deletes
// it once unreferenced) and requests `name` with a fresh T in its place; a
// live T of that name is shared instead. True when the fresh one was requested.
template <class T>
bool replaceShared(T*& slot, const char* name)
{
    if (slot)
        slot->refs -= 1;
    auto* fresh = new T;
    slot = requestShared(name, fresh);
    return slot == fresh;
}
