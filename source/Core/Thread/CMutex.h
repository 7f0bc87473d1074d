#pragma once

#include "Core/Types.h"

// A recursive mutex named "PlumMutex%d_%s". A mutex whose creation failed is
// marked noLock and then never waited on, released or closed.
class CMutex {
public:
    explicit CMutex(const char* purpose = nullptr);
    ~CMutex();
    CMutex(const CMutex&) = delete;
    CMutex& operator=(const CMutex&) = delete;

    void lock();
    void unlock();
    bool noLock() const { return m_noLock != 0; }
    const char* name() const;

private:
    void* m_handle = nullptr;
    u8 m_noLock = 0;
};

// Holds a CMutex for its scope.
class CMutexLock {
public:
    explicit CMutexLock(CMutex* mutex) : m_mutex(mutex) { m_mutex->lock(); }
    explicit CMutexLock(CMutex& mutex) : CMutexLock(&mutex) {}
    ~CMutexLock() { m_mutex->unlock(); }
    CMutexLock(const CMutexLock&) = delete;
    CMutexLock& operator=(const CMutexLock&) = delete;

private:
    CMutex* m_mutex;
};
