#pragma once
// The platform's own per-frame tasks: they register themselves, run once per
// frame in order of a 16-bit priority (highest first) and unregister
// themselves when deleted. The graphics layer's deferred releases are tasks.

#include "Core/Types.h"

#include <vector>

class CMutex;

class CTask {
public:
    // Unregisters the task from g_taskMgr (when the manager still exists).
    virtual ~CTask();
    virtual void execute() = 0;

    u16 priority() const { return m_priority; }

protected:
    explicit CTask(u16 priority) : m_priority(priority) {}
    // A derived task calls this at the end of its constructor, once it can run.
    void registerSelf();

    u16 m_priority;
};

class TaskMgr {
public:
    // Slots kept in place before the list has to grow.
    static constexpr u32 kInitialSlots = 8192;

    TaskMgr();
    // Tasks still registered are not deleted.
    ~TaskMgr();
    TaskMgr(const TaskMgr&) = delete;
    TaskMgr& operator=(const TaskMgr&) = delete;

    void add(CTask* task);
    // Unknown tasks leave the list unchanged.
    void remove(CTask* task);
    // Runs every task once, highest priority first, from a copy of the list, so
    // a task may delete itself during execute().
    void runAll();

    u32 count() const { return static_cast<u32>(m_slots.size()); }
    // The live task at `index` (null past the live ones).
    CTask* slot(u32 index) const { return index < m_slots.size() ? m_slots[index] : nullptr; }

private:
    std::vector<CTask*> m_slots;
    CMutex* m_mutex;
};

// Created by platformInit, deleted by platformShutdown.
extern TaskMgr* g_taskMgr;
