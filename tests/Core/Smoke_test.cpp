#include "Core/Thread/CMutex.h"

#include <gtest/gtest.h>

TEST(CoreBuild, MutexLocksRecursively)
{
    CMutex m("smoke");
    m.lock();
    m.lock();
    m.unlock();
    m.unlock();
    EXPECT_FALSE(m.noLock());
}
