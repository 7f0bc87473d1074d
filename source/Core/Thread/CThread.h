#pragma once

#include "Core/Types.h"

#include <functional>

// A thread object: the entry and its argument bound into one callable, run on
// a thread created suspended and then resumed. The destructor closes the
// handle and does not wait; an owner that needs the thread gone calls join().
class CThread {
public:
    using Entry = unsigned (*)(void*);

    CThread(Entry entry, void* arg, u32 stackSize, bool startNow, const char* name);
    ~CThread();
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    // False when the system refused to create the thread.
    bool started() const { return m_handle != nullptr; }
    void resume();
    void join();

private:
    static unsigned trampoline(void* self);

    void* m_handle = nullptr;
    std::function<void()> m_callable;
};
