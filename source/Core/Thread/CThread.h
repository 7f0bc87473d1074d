#pragma once

#include "Core/Types.h"

#include <functional>
#include <memory>

// A thread object: the entry and its argument bound into one callable, run on
// a thread created suspended and then resumed. The destructor closes the
// handle and does not wait; an owner that needs the thread gone calls join().
// The running thread holds its own share of the callable, so destroying the
// object while the thread runs is safe.
class CThread {
public:
    using Entry = unsigned (*)(void*);

    // stackSize is a minimum (0 = the default); the system may give more.
    CThread(Entry entry, void* arg, u32 stackSize, bool startNow, const char* name);
    ~CThread();
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    // False when the system refused to create the thread (already logged).
    bool started() const { return m_handle != nullptr; }
    void resume();
    void join();

private:
    using Callable = std::shared_ptr<const std::function<void()>>;
    static unsigned trampoline(void* share);

    void* m_handle = nullptr;
    Callable m_callable;
};
