// CMutex, CSemaphore and CEventFlag over the Host's synchronisation objects.
#include "Core/Thread/CEventFlag.h"
#include "Core/Thread/CMutex.h"
#include "Core/Thread/CSemaphore.h"
#include "Core/Thread/SyncNames.h"
#include "Core/Thread/threadSleep.h"

#include "Host/win32/Sync.h"
#include "Host/win32/Thread.h"

CMutex::CMutex(const char* purpose)
{
    // FALSE leaves the mutex unowned, so the creating thread has to call lock() like the others.
    m_handle = win32::CreateMutexA(nullptr, win32::FALSE, sync_names::nextMutexName(purpose).c_str());
    m_noLock = m_handle ? 0 : 1;
}

CMutex::~CMutex()
{
    if (!m_noLock)
        win32::CloseHandle(m_handle);
}

void CMutex::lock()
{
    // The owning thread passes again without blocking, and must call unlock() once for each lock()
    // before another thread can get in.
    if (!m_noLock)
        win32::WaitForSingleObject(m_handle, win32::INFINITE);
}

void CMutex::unlock()
{
    if (!m_noLock)
        win32::ReleaseMutex(m_handle);
}

const char* CMutex::name() const { return win32::objectName(m_handle); }

CSemaphore::CSemaphore(i32 initial, i32 maximum, const char* purpose)
{
    m_handle = win32::CreateSemaphoreA(nullptr, initial, maximum, sync_names::nextSemaphoreName(purpose).c_str());
    m_failed = m_handle ? 0 : 1;
}

CSemaphore::~CSemaphore()
{
    if (!m_failed)
        win32::CloseHandle(m_handle);
}

void CSemaphore::wait()
{
    if (!m_failed)
        win32::WaitForSingleObject(m_handle, win32::INFINITE);
}

bool CSemaphore::waitFor(u32 ms)
{
    // A semaphore that could not be created reports a count as taken at once, whatever ms is,
    // while post() on it returns false.
    if (m_failed)
        return true;
    return win32::WaitForSingleObject(m_handle, ms) == win32::WAIT_OBJECT_0;
}

bool CSemaphore::post()
{
    if (m_failed)
        return false;
    // With a maximum of 1 and a count of 0, the first post returns true and a second one before a
    // wait returns false.
    return win32::ReleaseSemaphore(m_handle, 1, nullptr) != win32::FALSE;
}

const char* CSemaphore::name() const { return win32::objectName(m_handle); }

CEventFlag::CEventFlag(const char* purpose, bool manualReset)
{
    // A manual-reset event stays set and lets waiters through until reset(); an auto-reset event
    // releases one waiter and clears itself.
    m_handle = win32::CreateEventA(nullptr, manualReset ? win32::TRUE : win32::FALSE, win32::FALSE,
        sync_names::nextEventName(purpose).c_str());
}

CEventFlag::~CEventFlag()
{
    if (m_handle)
        win32::CloseHandle(m_handle);
}

void CEventFlag::set() { win32::SetEvent(m_handle); }
void CEventFlag::reset() { win32::ResetEvent(m_handle); }
void CEventFlag::wait() { win32::WaitForSingleObject(m_handle, win32::INFINITE); }
bool CEventFlag::waitFor(u32 ms) { return win32::WaitForSingleObject(m_handle, ms) == win32::WAIT_OBJECT_0; }
const char* CEventFlag::name() const { return win32::objectName(m_handle); }

void threadSleep(u32 n)
{
    // The cut-off is on n itself: 999 only yields, while 1000 is passed on as 1000 milliseconds.
    if (n < 1000)
        win32::Sleep(0);
    else
        win32::Sleep(n);
}
