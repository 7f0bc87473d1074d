#include "Core/Thread/CEventFlag.h"
#include "Core/Thread/CMutex.h"
#include "Core/Thread/CThread.h"
#include "Host/win32/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

namespace {

struct Gate {
    CEventFlag go;
    CEventFlag done;
    std::atomic<int> runs{0};
};

unsigned gatedEntry(void* arg)
{
    auto* g = static_cast<Gate*>(arg);
    g->go.wait();
    g->runs.fetch_add(1);
    g->done.set();
    return 7;
}

TEST(CThread, RunsItsEntryAndJoins)
{
    Gate g;
    g.go.set();
    CThread t(&gatedEntry, &g, 0, true, "test");
    ASSERT_TRUE(t.started());
    t.join();
    EXPECT_EQ(g.runs.load(), 1);
}

TEST(CThread, DestroyedWhileRunningTheThreadKeepsRunning)
{
    Gate g;
    {
        CThread t(&gatedEntry, &g, 0, true, "test");
        ASSERT_TRUE(t.started());
    }
    g.go.set();
    g.done.wait();
    EXPECT_EQ(g.runs.load(), 1);
}

TEST(CThread, FailedCreationIsReported)
{
    Gate g;
    host::test::failNextThreadCreations(1);
    CThread t(&gatedEntry, &g, 0, true, "refused");
    EXPECT_FALSE(t.started());
    t.join(); // nothing to wait for
    EXPECT_EQ(g.runs.load(), 0);
}

unsigned deepStackEntry(void* arg)
{
    volatile char buffer[64 * 1024];
    std::memset(const_cast<char*>(buffer), 1, sizeof buffer);
    *static_cast<int*>(arg) = buffer[100] + buffer[sizeof buffer - 1];
    return 0;
}

TEST(CThread, TinyStackRequestIsRaisedToAUsableStack)
{
    int result = 0;
    CThread t(&deepStackEntry, &result, 1024, true, "small stack");
    ASSERT_TRUE(t.started());
    t.join();
    EXPECT_EQ(result, 2);
}

struct Counter {
    CMutex mutex;
    long value = 0;
};

unsigned countEntry(void* arg)
{
    auto* c = static_cast<Counter*>(arg);
    for (int i = 0; i < 5000; ++i) {
        CMutexLock outer(c->mutex);
        CMutexLock inner(c->mutex); // recursive for its owner
        ++c->value;
    }
    return 0;
}

TEST(CMutex, ExcludesOtherThreads)
{
    Counter c;
    CThread a(&countEntry, &c, 0, true, "a");
    CThread b(&countEntry, &c, 0, true, "b");
    a.join();
    b.join();
    EXPECT_EQ(c.value, 10000);
}

} // namespace
