#include "Core/Thread/CThread.h"

#include "Core/Memory/juniper/base/jnLog.h"
#include "Host/win32/Sync.h"
#include "Host/win32/Thread.h"

CThread::CThread(Entry entry, void* arg, u32 stackSize, bool startNow, const char* name)
    : m_callable([entry, arg] { entry(arg); })
{
    m_handle = win32::_beginthreadex(nullptr, stackSize, &CThread::trampoline, this, win32::CREATE_SUSPENDED, nullptr);
    if (!m_handle) {
        // Creators check started(); a silent failure would leave them waiting on a thread that never ran.
        jn::base::print(2, __FILE__, __LINE__, "CThread::CThread",
            std::string("cannot create thread ") + (name ? name : "(unnamed)"), true);
        return;
    }
    if (startNow)
        resume();
}

CThread::~CThread()
{
    if (m_handle)
        win32::CloseHandle(m_handle);
}

void CThread::resume()
{
    if (m_handle)
        win32::ResumeThread(m_handle);
}

void CThread::join()
{
    if (m_handle)
        win32::WaitForSingleObject(m_handle, win32::INFINITE);
}

unsigned CThread::trampoline(void* self)
{
    static_cast<CThread*>(self)->m_callable();
    return 0;
}
