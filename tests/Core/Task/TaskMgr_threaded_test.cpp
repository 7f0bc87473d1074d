#include "Core/Task/TaskMgr.h"

#include "Core/Thread/CThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

class CountingTask : public CTask {
public:
    explicit CountingTask(std::atomic<int>* runs) : CTask(0x8000), m_runs(runs) { registerSelf(); }
    void execute() override { m_runs->fetch_add(1); }

private:
    std::atomic<int>* m_runs;
};

struct Churn {
    std::atomic<int> runs{0};
    std::atomic<bool> done{false};
};

// Registers and unregisters tasks while the main thread runs passes. A task
// leaves the list (waiting out a running pass) before it is deleted.
unsigned churn(void* arg)
{
    auto* c = static_cast<Churn*>(arg);
    for (int round = 0; round < 200; ++round) {
        std::vector<CountingTask*> tasks;
        for (int i = 0; i < 8; ++i)
            tasks.push_back(new CountingTask(&c->runs));
        for (CountingTask* t : tasks) {
            g_taskMgr->remove(t);
            delete t;
        }
    }
    c->done = true;
    return 0;
}

TEST(TaskMgrThreads, AddAndRemoveFromAnotherThreadDuringPasses)
{
    g_taskMgr = new TaskMgr;
    std::atomic<int> mainRuns{0};
    CountingTask resident(&mainRuns);
    Churn c;
    CThread worker(&churn, &c, 0, true, "churn");
    ASSERT_TRUE(worker.started());
    int passes = 0;
    while (!c.done.load()) {
        g_taskMgr->runAll();
        ++passes;
    }
    worker.join();
    g_taskMgr->runAll();
    EXPECT_EQ(mainRuns.load(), passes + 1);
    EXPECT_EQ(g_taskMgr->count(), 1u);
    g_taskMgr->remove(&resident);
    delete g_taskMgr;
    g_taskMgr = nullptr;
}

} // namespace
