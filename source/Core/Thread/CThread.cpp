/*
 * Binds an entry function and its argument into one shared callable and runs it on a Win32 thread
 * created suspended. The constructor hands the thread a heap-allocated share of that callable,
 * resume lets the thread run, and trampoline takes ownership of the share and frees it when the
 * call ends.
 */
#include "Core/Thread/CThread.h"

#include "Core/Memory/juniper/base/jnLog.h"
#include "Host/win32/Sync.h"
#include "Host/win32/Thread.h"

CThread::CThread(Entry entry, void* arg, u32 stackSize, bool startNow, const char* name)
    : m_callable(std::make_shared<const std::function<void()>>([entry, arg] { entry(arg); }))
{
    auto* share = new Callable(m_callable);
    m_handle = win32::_beginthreadex(nullptr, stackSize, &CThread::trampoline, share, win32::CREATE_SUSPENDED, nullptr);
    if (!m_handle) {
        // Without a thread, trampoline never runs to take the share over, so it is freed here.
        delete share;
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

unsigned CThread::trampoline(void* share)
{
    std::unique_ptr<Callable> callable(static_cast<Callable*>(share));
    (**callable)();
    return 0;
}
