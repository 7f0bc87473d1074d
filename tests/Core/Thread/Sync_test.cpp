#include "Core/App/PlatformGlobals.h"
#include "Core/Thread/CEventFlag.h"
#include "Core/Thread/CMutex.h"
#include "Core/Thread/CSemaphore.h"
#include "Core/Thread/SyncNames.h"
#include "Core/Thread/threadSleep.h"
#include "Host/host/Clock.h"
#include "Host/win32/Sync.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SyncNames, ActivationQueueMutexIsTheFirstOfTheProcess)
{
    EXPECT_STREQ(g_activateQueueMutex.name(), "PlumMutex0_LW_NO_NAME");
}

TEST(SyncNames, EachKindCountsOnItsOwn)
{
    host::test::resetSyncSerials();
    CMutex m0;
    CSemaphore s0(0, 1);
    CMutex m1("TaskMgr");
    CEventFlag e0;
    CEventFlag e1("FileMgr_EvtFlag");
    CSemaphore s1(1, 1, "GraMgrWinSubmitsSemaphore");
    CMutex m2;

    EXPECT_STREQ(m0.name(), "PlumMutex0_LW_NO_NAME");
    EXPECT_STREQ(m1.name(), "PlumMutex1_TaskMgr");
    EXPECT_STREQ(m2.name(), "PlumMutex2_LW_NO_NAME");
    EXPECT_STREQ(s0.name(), "PlumSema0_SEMA_NO_NAME");
    EXPECT_STREQ(s1.name(), "PlumSema1_GraMgrWinSubmitsSemaphore");
    EXPECT_STREQ(e0.name(), "PlumEv0_EVTFLG_NO_NAME");
    EXPECT_STREQ(e1.name(), "PlumEv1_FileMgr_EvtFlag");
}

TEST(SyncNames, NameFitsItsBuffer)
{
    std::string longPurpose(400, 'x');
    CMutex m(longPurpose.c_str());
    EXPECT_EQ(std::string(m.name()).size(), 255u);
}

TEST(SyncObjects, FailedCreationMakesInertObjects)
{
    int live = host::test::liveKernelObjects();
    host::test::failNextSyncCreations(3);
    CMutex m;
    CSemaphore s(0, 1);
    CEventFlag e;
    EXPECT_TRUE(m.noLock());
    EXPECT_TRUE(s.failed());
    EXPECT_FALSE(e.valid());
    EXPECT_EQ(host::test::liveKernelObjects(), live);
    {
        CMutexLock lock(m); // neither waits nor releases
    }
    s.wait(); // returns at once
    EXPECT_FALSE(s.post());
    e.set();
    EXPECT_FALSE(e.waitFor(0));
}

TEST(SyncObjects, SemaphorePostPastItsMaximumFails)
{
    CSemaphore s(0, 2);
    EXPECT_FALSE(s.waitFor(0));
    EXPECT_TRUE(s.post());
    EXPECT_TRUE(s.post());
    EXPECT_FALSE(s.post());
    EXPECT_TRUE(s.waitFor(0));
    EXPECT_TRUE(s.waitFor(0));
    EXPECT_FALSE(s.waitFor(0));
}

TEST(SyncObjects, EventsAreManualResetAndStartClear)
{
    CEventFlag e;
    EXPECT_FALSE(e.waitFor(0));
    e.set();
    EXPECT_TRUE(e.waitFor(0));
    e.wait(); // still set: waiting does not clear it
    e.reset();
    EXPECT_FALSE(e.waitFor(0));
}

TEST(SyncObjects, MutexIsRecursiveForItsOwner)
{
    CMutex m;
    m.lock();
    m.lock();
    m.unlock();
    m.unlock();
    EXPECT_EQ(win32::ReleaseMutex(nullptr), win32::FALSE);
}

TEST(ThreadSleep, BelowOneSecondItOnlyYields)
{
    // The clock never moves: a timed wait would never return.
    host::test::ScopedManualClock clock;
    for (u32 n : {0u, 1u, 10u, 200u, 999u})
        threadSleep(n);
    SUCCEED();
}

} // namespace
