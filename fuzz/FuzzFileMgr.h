#pragma once
// One file manager for the whole run of a target, without its checker
// thread: reads of resident handles happen at once.

#include "Core/File/FileMgr.h"

namespace vwfuzz {

inline FileMgr& fileManager()
{
    static FileMgr* mgr = [] {
        auto* m = new FileMgr(8);
        m->ringMask.store(7);
        g_fileMgr = m;
        return m;
    }();
    return *mgr;
}

} // namespace vwfuzz
