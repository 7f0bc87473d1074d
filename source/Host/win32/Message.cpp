#include "Host/win32/Message.h"

#include "Host/win32/Display.h"
#include "Host/win32/Sync.h"
#include "Host/win32/SystemWindowSize.h"
#include "Host/win32/WindowHandle.h"
#include "Host/win32/WindowSystem.h"

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace win32 {
namespace {

struct ThreadQueue {
    std::mutex mutex;
    std::condition_variable cv;
    std::deque<MSG> messages;
    std::deque<std::function<void()>> calls;
    std::atomic<bool> pumpsEvents{false};
};

std::mutex g_queuesMutex;
std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>> g_queues;
std::atomic<DWORD> g_nextThreadId{1};
std::atomic<int> g_failGetMessage{0};
std::atomic<Uint32> g_wakeEvent{0};
std::mutex g_videoMutex;

std::shared_ptr<ThreadQueue> queueOf(DWORD thread)
{
    std::lock_guard<std::mutex> lock(g_queuesMutex);
    auto& q = g_queues[thread];
    if (!q)
        q = std::make_shared<ThreadQueue>();
    return q;
}

void wake(ThreadQueue& q)
{
    q.cv.notify_all();
    Uint32 type = g_wakeEvent.load();
    if (q.pumpsEvents.load() && type != 0) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }
}

void postLocal(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    detail::postToThread(GetCurrentThreadId(), MSG{hwnd, message, wParam, lParam, 0, {0, 0}});
}

} // namespace

namespace detail {

void postToThread(DWORD thread, const MSG& msg)
{
    auto q = queueOf(thread);
    {
        std::lock_guard<std::mutex> lock(q->mutex);
        q->messages.push_back(msg);
    }
    wake(*q);
}

bool runOnWindowThread(HWND hwnd, std::function<void()> call)
{
    DWORD owner = GetWindowThreadProcessId(hwnd, nullptr);
    if (owner == 0)
        return false;
    if (owner == GetCurrentThreadId()) {
        call();
        return true;
    }
    auto q = queueOf(owner);
    {
        std::lock_guard<std::mutex> lock(q->mutex);
        q->calls.push_back(std::move(call));
    }
    wake(*q);
    return true;
}

bool threadPumpsEvents() { return queueOf(GetCurrentThreadId())->pumpsEvents.load(); }

bool ensureVideo()
{
    std::lock_guard<std::mutex> lock(g_videoMutex);
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // Signals are routed by the process entry, not turned into SDL_QUIT,
        // and closing the window is the game's decision, not SDL's.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return false;
        if (g_wakeEvent.load() == 0) {
            Uint32 type = SDL_RegisterEvents(1);
            if (type != static_cast<Uint32>(-1))
                g_wakeEvent.store(type);
        }
        host::refreshDisplaysFromSystem();
    }
    queueOf(GetCurrentThreadId())->pumpsEvents.store(true);
    return true;
}

namespace {
// The window system reports a finished drag of the frame as one resize; the
// procedure expects the size/move loop around it.
void postResize(HWND hwnd, int width, int height)
{
    postLocal(hwnd, WM_ENTERSIZEMOVE, 0, 0);
    postLocal(hwnd, WM_SIZE, 0, MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)));
    postLocal(hwnd, WM_EXITSIZEMOVE, 0, 0);
}
} // namespace

bool followSystemSize(HWND hwnd)
{
    int width = 0, height = 0;
    if (!host::systemClientSize(host::sdlWindowFromHwnd(hwnd), &width, &height))
        return false;
    if (noteSystemSize(hwnd, width, height))
        postResize(hwnd, width, height);
    return true;
}

void translateEvent(const SDL_Event& e)
{
    if (e.type == SDL_WINDOWEVENT) {
        HWND hwnd = windowFromSdlId(e.window.windowID);
        if (!hwnd)
            return;
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            postLocal(hwnd, WM_CLOSE, 0, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            postLocal(hwnd, WM_ACTIVATEAPP, 1, 0);
            postLocal(hwnd, WM_ACTIVATE, WA_ACTIVE, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            postLocal(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
            postLocal(hwnd, WM_ACTIVATEAPP, 0, 0);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            noteMinimised(hwnd, true);
            postLocal(hwnd, WM_ACTIVATE, MAKEWPARAM(static_cast<WORD>(WA_INACTIVE), 1), 0);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            noteMinimised(hwnd, false);
            break;
        case SDL_WINDOWEVENT_MOVED:
            noteMoved(hwnd, e.window.data1, e.window.data2);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            followSystemSize(hwnd);
            break;
        case SDL_WINDOWEVENT_RESIZED:
            // SDL's own size follows what was asked for; where the window
            // system can be asked, its size is the one that counts.
            if (!followSystemSize(hwnd) && noteUserResize(hwnd, e.window.data1, e.window.data2))
                postResize(hwnd, e.window.data1, e.window.data2);
            break;
        default:
            break;
        }
    } else if (e.type == SDL_KEYDOWN) {
        if ((e.key.keysym.mod & KMOD_ALT) == 0)
            return;
        HWND hwnd = windowFromSdlId(e.key.windowID);
        if (!hwnd)
            return;
        SDL_Keycode key = e.key.keysym.sym;
        if (key == SDLK_RETURN || key == SDLK_KP_ENTER)
            postLocal(hwnd, WM_SYSKEYDOWN, VK_RETURN, 0);
        else if (key == SDLK_F4)
            postLocal(hwnd, WM_SYSKEYDOWN, VK_F4, 0);
    } else if (e.type == SDL_MOUSEMOTION) {
        HWND hwnd = windowFromSdlId(e.motion.windowID);
        if (hwnd)
            noteCursor(hwnd, e.motion.x, e.motion.y);
    } else if (e.type == SDL_DISPLAYEVENT) {
        host::refreshDisplaysFromSystem();
        forEachWindowOfThisThread([](HWND hwnd) { postLocal(hwnd, WM_DISPLAYCHANGE, 32, 0); });
    }
}

} // namespace detail

DWORD GetCurrentThreadId()
{
    thread_local DWORD id = g_nextThreadId.fetch_add(1);
    return id;
}

BOOL GetMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax)
{
    if (!msg || hwnd || filterMin || filterMax) {
        SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    int fail = g_failGetMessage.load();
    while (fail > 0 && !g_failGetMessage.compare_exchange_weak(fail, fail - 1)) {
    }
    if (fail > 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    auto q = queueOf(GetCurrentThreadId());
    for (;;) {
        std::function<void()> call;
        {
            std::unique_lock<std::mutex> lock(q->mutex);
            if (!q->calls.empty()) {
                call = std::move(q->calls.front());
                q->calls.pop_front();
            } else if (!q->messages.empty()) {
                *msg = q->messages.front();
                q->messages.pop_front();
                return msg->message == WM_QUIT ? 0 : 1;
            } else if (!q->pumpsEvents.load()) {
                q->cv.wait(lock, [&] { return !q->calls.empty() || !q->messages.empty(); });
                continue;
            }
        }
        if (call) {
            call();
            continue;
        }
        // A poster wakes the wait with an event of our own; the timeout only
        // bounds the delay for a post that raced with the start of pumping.
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 100)) {
            detail::translateEvent(e);
            while (SDL_PollEvent(&e))
                detail::translateEvent(e);
        }
        // A window manager may grant a size (a full screen) long after it
        // was asked, and SDL, which already counts the window at that size,
        // says nothing then: the window system is asked after every wait.
        detail::forEachWindowOfThisThread([](HWND hwnd) { detail::followSystemSize(hwnd); });
    }
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

void PostQuitMessage(int exitCode)
{
    postLocal(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0);
}

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    DWORD owner = GetWindowThreadProcessId(hwnd, nullptr);
    if (owner == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    detail::postToThread(owner, MSG{hwnd, msg, wParam, lParam, 0, {0, 0}});
    return TRUE;
}

BOOL PostThreadMessageA(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (threadId == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    detail::postToThread(threadId, MSG{nullptr, msg, wParam, lParam, 0, {0, 0}});
    return TRUE;
}

} // namespace win32

namespace host::test {
void failNextGetMessages(int count) { win32::g_failGetMessage.store(count); }
} // namespace host::test
