#pragma once
// The common base of every waitable object behind a HANDLE.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

namespace win32::detail {

class KernelObject {
public:
    explicit KernelObject(const char* name);
    virtual ~KernelObject();

    // Waits until the object is signalled and takes it (ownership, a count,
    // an auto-reset); false when `deadline` passed first. A null deadline waits for ever.
    bool wait(const std::chrono::steady_clock::time_point* deadline);

    void addRef() { m_refs.fetch_add(1, std::memory_order_relaxed); }
    void release();

    const std::string& name() const { return m_name; }

protected:
    // Called under m_mutex: true when a waiter may proceed now (and takes the object).
    virtual bool tryTake() = 0;

    std::mutex m_mutex;
    std::condition_variable m_cv;

private:
    std::atomic<int> m_refs{1};
    std::string m_name;
};

// The object behind a handle, or null for a null or closed handle.
KernelObject* fromHandle(void* handle);

} // namespace win32::detail
