#pragma once

#include "Core/Types.h"

// A counting semaphore named "PlumSema%d_%s". A post past the maximum fails.
class CSemaphore {
public:
    CSemaphore(i32 initial, i32 maximum, const char* purpose = nullptr);
    ~CSemaphore();
    CSemaphore(const CSemaphore&) = delete;
    CSemaphore& operator=(const CSemaphore&) = delete;

    void wait();
    // Waits at most `ms` milliseconds; true when a count was taken.
    bool waitFor(u32 ms);
    // False when the count was already at its maximum (the post is dropped).
    bool post();
    bool failed() const { return m_failed != 0; }
    const char* name() const;

private:
    void* m_handle = nullptr;
    u8 m_failed = 0;
};
