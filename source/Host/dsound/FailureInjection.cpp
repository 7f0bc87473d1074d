/*
 * Keeps one atomic countdown per kind of call, which tests set and the sound calls use up one
 * failure at a time.
 */
#include "Host/dsound/FailureInjection.h"

#include <atomic>

namespace {
constexpr int kCalls = 8;
std::atomic<int> g_failures[kCalls];
} // namespace

namespace host::test {

void failDsoundCalls(DsoundCall call, int count) { g_failures[static_cast<int>(call)] = count; }

void clearDsoundFailures()
{
    for (auto& f : g_failures)
        f = 0;
}

} // namespace host::test

namespace dsound::detail {

bool takeInjectedFailure(host::test::DsoundCall call)
{
    std::atomic<int>& f = g_failures[static_cast<int>(call)];
    int n = f.load();
    while (n > 0) {
        // A failed exchange reloads n, so two racing callers cannot both use up the last failure.
        if (f.compare_exchange_weak(n, n - 1))
            return true;
    }
    return false;
}

} // namespace dsound::detail
