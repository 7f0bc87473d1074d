#include "Host/host/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace host {
namespace {

class SteadyClock final : public Clock {
public:
    SteadyClock() : m_start(nowNs()) {}

    std::int64_t nowNs() override
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void sleepUntilNs(std::int64_t deadline) override
    {
        std::this_thread::sleep_until(toTimePoint(deadline));
    }
    void sleepUntilNs(std::int64_t deadline, const std::atomic<bool>& cancel) override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait_until(lock, toTimePoint(deadline), [&] { return cancel.load(); });
    }
    void wakeSleepers() override
    {
        // Taking the lock orders the wake after a sleeper's check of its flag.
        { std::lock_guard<std::mutex> lock(m_mutex); }
        m_cv.notify_all();
    }
    std::int64_t startNs() override { return m_start; }

private:
    static std::chrono::steady_clock::time_point toTimePoint(std::int64_t ns)
    {
        return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(ns));
    }

    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::int64_t m_start;
};

// Never destroyed: threads and static destructors may still ask the time
// while the process ends.
SteadyClock& steadyClock()
{
    static SteadyClock* const instance = new SteadyClock;
    return *instance;
}

// Null: the steady clock.
std::atomic<Clock*> g_clock{nullptr};
// Started with the process, so that its start is the process's start.
[[maybe_unused]] const Clock& g_startSteadyClock = steadyClock();

} // namespace

Clock& clock()
{
    Clock* c = g_clock.load(std::memory_order_acquire);
    return c ? *c : steadyClock();
}

void sleepForNs(std::int64_t ns)
{
    Clock& c = clock();
    c.sleepUntilNs(c.nowNs() + ns);
}

void sleepUntilNs(std::int64_t deadline) { clock().sleepUntilNs(deadline); }

void sleepUntilNs(std::int64_t deadline, const std::atomic<bool>& cancel) { clock().sleepUntilNs(deadline, cancel); }

void wakeSleepers() { clock().wakeSleepers(); }

namespace test {

std::int64_t ManualClock::nowNs()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_now;
}

void ManualClock::sleepUntilNs(std::int64_t deadline)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    ++m_sleepers;
    m_cv.notify_all();
    m_cv.wait(lock, [&] { return m_now >= deadline; });
    --m_sleepers;
}

void ManualClock::sleepUntilNs(std::int64_t deadline, const std::atomic<bool>& cancel)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    ++m_sleepers;
    m_cv.notify_all();
    m_cv.wait(lock, [&] { return m_now >= deadline || cancel.load(); });
    --m_sleepers;
}

void ManualClock::wakeSleepers()
{
    { std::lock_guard<std::mutex> lock(m_mutex); }
    m_cv.notify_all();
}

void ManualClock::advanceNs(std::int64_t ns)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_now += ns;
    }
    m_cv.notify_all();
}

void ManualClock::setNs(std::int64_t ns)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (ns > m_now)
            m_now = ns;
    }
    m_cv.notify_all();
}

int ManualClock::sleepers()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sleepers;
}

void setClock(Clock* c) { g_clock.store(c, std::memory_order_release); }

} // namespace test
} // namespace host
