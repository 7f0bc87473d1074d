/*
 * Runs real threads through _beginthreadex to check exit codes, mutex ownership and timed sleep.
 * The tests wait for their thread to end before they close its handle and leave the scope whose
 * objects it uses.
 */
#include "Host/host/Clock.h"
#include "Host/win32/Sync.h"
#include "Host/win32/Thread.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

using namespace win32;

unsigned returnsArg(void* arg) { return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(arg)); }

TEST(Win32Thread, HandleSignalsAtTheEndWithTheExitCode)
{
    HANDLE t = _beginthreadex(nullptr, 1024, &returnsArg, reinterpret_cast<void*>(42), CREATE_SUSPENDED, nullptr);
    ASSERT_NE(t, nullptr);
    DWORD code = 0;
    EXPECT_EQ(GetExitCodeThread(t, &code), TRUE);
    EXPECT_EQ(code, 259u); // still active while suspended
    // The result is the suspend count before the call, so 1 means that the thread now runs.
    EXPECT_EQ(ResumeThread(t), 1u);
    EXPECT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(GetExitCodeThread(t, &code), TRUE);
    EXPECT_EQ(code, 42u);
    CloseHandle(t);
}

unsigned holdMutex(void* arg)
{
    HANDLE m = *static_cast<HANDLE*>(arg);
    // Not the owner: the release must fail.
    return ReleaseMutex(m) == FALSE && GetLastError() == ERROR_NOT_OWNER ? 1u : 0u;
}

TEST(Win32Thread, OnlyTheOwnerReleasesAMutex)
{
    HANDLE m = CreateMutexA(nullptr, FALSE, "m");
    ASSERT_EQ(WaitForSingleObject(m, INFINITE), WAIT_OBJECT_0);
    // The thread reads m through this pointer, so m must stay alive until the wait below returns.
    HANDLE t = _beginthreadex(nullptr, 0, &holdMutex, &m, 0, nullptr);
    WaitForSingleObject(t, INFINITE);
    DWORD code = 0;
    GetExitCodeThread(t, &code);
    EXPECT_EQ(code, 1u);
    EXPECT_EQ(ReleaseMutex(m), TRUE);
    CloseHandle(t);
    CloseHandle(m);
}

unsigned sleepTenMs(void*)
{
    Sleep(10);
    return 0;
}

TEST(Win32Thread, TimedSleepWaitsForTheHostClock)
{
    host::test::ScopedManualClock clock;
    HANDLE t = _beginthreadex(nullptr, 0, &sleepTenMs, nullptr, 0, nullptr);
    // The thread must already be asleep before the clock moves. If it began its 10 ms after the
    // first advance, it would need time 19, the clock would stop at 10 and the last wait would
    // never end.
    while (clock->sleepers() == 0)
        Sleep(0);
    clock->advanceMs(9);
    EXPECT_EQ(WaitForSingleObject(t, 0), WAIT_TIMEOUT);
    clock->advanceMs(1);
    EXPECT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
    CloseHandle(t);
}

} // namespace
