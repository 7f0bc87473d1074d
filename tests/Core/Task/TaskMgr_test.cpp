#include "Core/Task/TaskMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

class RecordingTask : public CTask {
public:
    RecordingTask(u16 priority, std::vector<int>* log, int id, bool deleteSelf = false)
        : CTask(priority), m_log(log), m_id(id), m_deleteSelf(deleteSelf)
    {
        registerSelf();
    }
    void execute() override
    {
        m_log->push_back(m_id);
        if (m_deleteSelf)
            delete this;
    }

private:
    std::vector<int>* m_log;
    int m_id;
    bool m_deleteSelf;
};

class TaskMgrTest : public testing::Test {
protected:
    void SetUp() override { g_taskMgr = new TaskMgr; }
    void TearDown() override
    {
        delete g_taskMgr;
        g_taskMgr = nullptr;
    }
    std::vector<int> m_log;
};

TEST_F(TaskMgrTest, RunsHighestPriorityFirst)
{
    RecordingTask low(1, &m_log, 1);
    RecordingTask mid(0x8000, &m_log, 0x8000);
    RecordingTask high(0xFFFF, &m_log, 0xFFFF);
    g_taskMgr->runAll();
    g_taskMgr->runAll();
    EXPECT_EQ(m_log, (std::vector<int>{0xFFFF, 0x8000, 1, 0xFFFF, 0x8000, 1}));
}

TEST_F(TaskMgrTest, EqualPrioritiesEachRunOnce)
{
    std::vector<std::unique_ptr<RecordingTask>> tasks;
    for (int id = 0; id < 5; ++id)
        tasks.push_back(std::make_unique<RecordingTask>(7, &m_log, id));
    g_taskMgr->runAll();
    std::sort(m_log.begin(), m_log.end());
    EXPECT_EQ(m_log, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(TaskMgrTest, TaskDeletingItselfLeavesThePassIntact)
{
    RecordingTask first(0xFFFF, &m_log, 1);
    new RecordingTask(0x8000, &m_log, 2, true);
    RecordingTask last(1, &m_log, 3);
    g_taskMgr->runAll();
    EXPECT_EQ(m_log, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(g_taskMgr->count(), 2u);
    m_log.clear();
    g_taskMgr->runAll();
    EXPECT_EQ(m_log, (std::vector<int>{1, 3}));
}

// Adds a task of the highest priority from inside its own execute(), once.
class SpawningTask : public RecordingTask {
public:
    using RecordingTask::RecordingTask;
    void execute() override
    {
        RecordingTask::execute();
        if (!spawned)
            spawned = std::make_unique<RecordingTask>(0xFFFF, m_spawnLog, 9);
    }
    std::vector<int>* m_spawnLog = nullptr;
    std::unique_ptr<RecordingTask> spawned;
};

TEST_F(TaskMgrTest, TaskAddedDuringAPassRunsFromTheNextPass)
{
    RecordingTask first(0x8000, &m_log, 1);
    SpawningTask spawner(0x4000, &m_log, 2);
    spawner.m_spawnLog = &m_log;
    RecordingTask last(1, &m_log, 3);
    g_taskMgr->runAll();
    EXPECT_EQ(m_log, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(g_taskMgr->count(), 4u);
    m_log.clear();
    g_taskMgr->runAll();
    EXPECT_EQ(m_log, (std::vector<int>{9, 1, 2, 3}));
}

TEST_F(TaskMgrTest, RemovingTwiceOrAStrangerChangesNothing)
{
    RecordingTask a(5, &m_log, 1);
    auto b = std::make_unique<RecordingTask>(5, &m_log, 2);
    RecordingTask stranger(5, &m_log, 3);
    g_taskMgr->remove(&stranger);
    ASSERT_EQ(g_taskMgr->count(), 2u);
    g_taskMgr->remove(&stranger);
    EXPECT_EQ(g_taskMgr->count(), 2u);

    b.reset(); // the destructor removes it
    EXPECT_EQ(g_taskMgr->count(), 1u);
    g_taskMgr->remove(&a);
    EXPECT_EQ(g_taskMgr->count(), 0u);
    EXPECT_EQ(g_taskMgr->slot(0), nullptr);
    g_taskMgr->runAll();
    EXPECT_TRUE(m_log.empty());
}

TEST_F(TaskMgrTest, GrowsPastItsInitialSlots)
{
    const int n = static_cast<int>(TaskMgr::kInitialSlots) + 10;
    std::vector<std::unique_ptr<RecordingTask>> tasks;
    for (int id = 0; id < n; ++id)
        tasks.push_back(std::make_unique<RecordingTask>(static_cast<u16>(id), &m_log, id));
    EXPECT_EQ(g_taskMgr->count(), static_cast<u32>(n));
    g_taskMgr->runAll();
    ASSERT_EQ(m_log.size(), static_cast<size_t>(n));
    EXPECT_TRUE(std::is_sorted(m_log.rbegin(), m_log.rend()));
    tasks.clear();
    EXPECT_EQ(g_taskMgr->count(), 0u);
}

TEST_F(TaskMgrTest, TaskOutlivingTheManagerIsDeletedSafely)
{
    auto t = std::make_unique<RecordingTask>(1, &m_log, 1);
    delete g_taskMgr;
    g_taskMgr = nullptr;
    t.reset();
    SUCCEED();
}

} // namespace
