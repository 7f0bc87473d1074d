#pragma once
// The one clock of the process. QueryPerformanceCounter, the C runtime's
// clock(), Sleep and the vertical-blank thread all read it, so a test can
// swap in a manual clock and drive time by hand.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace host {

class Clock {
public:
    virtual ~Clock() = default;
    // Nanoseconds since an arbitrary start; never goes back.
    virtual std::int64_t nowNs() = 0;
    // Blocks until nowNs() >= deadline (returns at once when already past).
    virtual void sleepUntilNs(std::int64_t deadline) = 0;
    // Like sleepUntilNs, but also returns once `cancel` reads true. Whoever sets
    // `cancel` calls wakeSleepers() afterwards so a sleeper notices at once.
    // The default cannot be interrupted.
    virtual void sleepUntilNs(std::int64_t deadline, const std::atomic<bool>& cancel)
    {
        if (!cancel.load())
            sleepUntilNs(deadline);
    }
    virtual void wakeSleepers() {}
    // The time at which the process started on this clock (what the C
    // runtime's clock() counts from).
    virtual std::int64_t startNs() { return 0; }
};

// The clock in force (the steady system clock unless a test installed another).
Clock& clock();

// Nanoseconds on the clock in force.
inline std::int64_t nowNs() { return clock().nowNs(); }
void sleepForNs(std::int64_t ns);
void sleepUntilNs(std::int64_t deadline);
// Sleeps until `deadline` or until `cancel` is set and wakeSleepers() is called.
void sleepUntilNs(std::int64_t deadline, const std::atomic<bool>& cancel);
void wakeSleepers();

namespace test {

// A clock that moves only when the test says so. Sleepers wake when an
// advance carries the time past their deadline.
class ManualClock final : public Clock {
public:
    explicit ManualClock(std::int64_t startNs = 1'000'000'000) : m_now(startNs) {}
    std::int64_t nowNs() override;
    void sleepUntilNs(std::int64_t deadline) override;
    void sleepUntilNs(std::int64_t deadline, const std::atomic<bool>& cancel) override;
    void wakeSleepers() override;
    // The manual clock's time is the time since the process started.
    std::int64_t startNs() override { return 0; }

    void advanceNs(std::int64_t ns);
    void advanceMs(double ms) { advanceNs(static_cast<std::int64_t>(ms * 1'000'000.0)); }
    void setNs(std::int64_t ns);
    // Number of threads blocked in sleepUntilNs right now.
    int sleepers();

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::int64_t m_now;
    int m_sleepers = 0;
};

// Installs `c` as the process clock (nullptr restores the system clock).
void setClock(Clock* c);

// Installs a manual clock for the scope of a test.
class ScopedManualClock {
public:
    explicit ScopedManualClock(std::int64_t startNs = 1'000'000'000) : m_clock(startNs) { setClock(&m_clock); }
    ~ScopedManualClock() { setClock(nullptr); }
    ManualClock* operator->() { return &m_clock; }
    ManualClock& get() { return m_clock; }

private:
    ManualClock m_clock;
};

} // namespace test
} // namespace host
