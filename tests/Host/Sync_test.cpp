/*
 * Checks semaphores, events and mutexes from a single thread. The waits use a zero timeout, so
 * they report an object's state at once instead of blocking the test.
 */
#include "Host/win32/Sync.h"

#include <gtest/gtest.h>

namespace {

using namespace win32;

TEST(Win32Sync, SemaphoreRefusesAReleasePastItsMaximum)
{
    HANDLE s = CreateSemaphoreA(nullptr, 1, 2, "s");
    ASSERT_NE(s, nullptr);
    LONG previous = -1;
    EXPECT_EQ(ReleaseSemaphore(s, 1, &previous), TRUE);
    EXPECT_EQ(previous, 1);
    // The count already stands at its maximum of 2, so this release fails and adds nothing: two
    // waits succeed below and the third times out. The refused call still stores the count in
    // previous.
    EXPECT_EQ(ReleaseSemaphore(s, 1, &previous), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_TOO_MANY_POSTS);
    EXPECT_EQ(previous, 2);
    EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_TIMEOUT);
    CloseHandle(s);
}

TEST(Win32Sync, EventsResetManuallyOrOnWait)
{
    struct Case {
        BOOL manual;
        DWORD secondWait;
    };
    // A manual event stays signalled after a wait. An automatic one is used up by the first wait,
    // so the second times out.
    for (Case c : {Case{TRUE, WAIT_OBJECT_0}, Case{FALSE, WAIT_TIMEOUT}}) {
        HANDLE e = CreateEventA(nullptr, c.manual, FALSE, "e");
        EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
        SetEvent(e);
        EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
        EXPECT_EQ(WaitForSingleObject(e, 0), c.secondWait) << "manual " << c.manual;
        CloseHandle(e);
    }
}

TEST(Win32Sync, ObjectsKeepTheirNameAndCloseOnce)
{
    int live = host::test::liveKernelObjects();
    HANDLE m = CreateMutexA(nullptr, TRUE, "PlumMutex5_x");
    EXPECT_STREQ(objectName(m), "PlumMutex5_x");
    EXPECT_EQ(host::test::liveKernelObjects(), live + 1);
    EXPECT_EQ(ReleaseMutex(m), TRUE); // created owned
    // The first release gave up the ownership that came with creation, so none is left.
    EXPECT_EQ(ReleaseMutex(m), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
    EXPECT_EQ(CloseHandle(m), TRUE);
    EXPECT_EQ(host::test::liveKernelObjects(), live);
    EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
}

} // namespace
