#pragma once

#include "Core/Types.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

// A counter of events with a way to sleep until it moves: threads that wait
// for file requests (a synchronous read, an idle checker pass) sleep here
// instead of spinning.
class CompletionSignal {
public:
    u64 current() const { return m_count.load(); }
    void notify()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_count.fetch_add(1);
        }
        m_cv.notify_all();
    }
    // Returns once the counter differs from `seen`, or after `ms` milliseconds.
    void waitPast(u64 seen, u32 ms)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait_for(lock, std::chrono::milliseconds(ms), [&] { return m_count.load() != seen; });
    }

private:
    std::atomic<u64> m_count{0};
    std::mutex m_mutex;
    std::condition_variable m_cv;
};
