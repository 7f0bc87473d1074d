/*
 * Builds the names of mutexes, semaphores and events from a running number and a purpose text. The
 * three public functions differ only in pattern, counter and fallback text, and share one
 * formatter.
 */
#include "Core/Thread/SyncNames.h"

#include "Core/Random/CRandom.h"

#include <atomic>
#include <cstdio>

namespace {
// Keeps the early globals (and with them the activation-queue mutex, number 0)
// in every program that creates synchronisation objects.
[[gnu::used]] const void* const kKeepEarlyGlobals = &g_random;

std::atomic<u32> g_mutexSerial{0};
std::atomic<u32> g_semaphoreSerial{0};
std::atomic<u32> g_eventSerial{0};

std::string format(const char* pattern, std::atomic<u32>& serial, const char* purpose, const char* fallback)
{
    char buffer[256];
    // fetch_add returns the value before the increment, so concurrent callers draw different
    // numbers and the first null-purpose mutex becomes "PlumMutex0_LW_NO_NAME".
    u32 n = serial.fetch_add(1);
    // A purpose too long for the buffer is cut off; the number stands before it and survives.
    std::snprintf(buffer, sizeof buffer, pattern, static_cast<int>(n), purpose ? purpose : fallback);
    return buffer;
}
} // namespace

namespace sync_names {

std::string nextMutexName(const char* purpose) { return format("PlumMutex%d_%s", g_mutexSerial, purpose, "LW_NO_NAME"); }
std::string nextSemaphoreName(const char* purpose)
{
    return format("PlumSema%d_%s", g_semaphoreSerial, purpose, "SEMA_NO_NAME");
}
std::string nextEventName(const char* purpose) { return format("PlumEv%d_%s", g_eventSerial, purpose, "EVTFLG_NO_NAME"); }

} // namespace sync_names

namespace host::test {
void resetSyncSerials()
{
    g_mutexSerial = 0;
    g_semaphoreSerial = 0;
    g_eventSerial = 0;
}
} // namespace host::test
