// Window-system events reach the window's procedure as the messages the game
// handles, on the thread that owns the window.

#include "Host/win32/Message.h"
#include "Host/win32/Window.h"
#include "Host/win32/WindowHandle.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace win32;

struct Seen {
    UINT msg;
    WPARAM wParam;
};

// Guards g_seen, and also the fixture's m_hwnd and m_ready while the window is being made. g_cv
// announces changes to either.
std::mutex g_mutex;
std::condition_variable g_cv;
std::vector<Seen> g_seen;

LRESULT recordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    {
        // The lock ends before DefWindowProcA is called, because that function can send further
        // messages back into this procedure, and taking g_mutex twice on one thread would
        // deadlock.
        std::lock_guard<std::mutex> lock(g_mutex);
        g_seen.push_back({msg, wParam});
    }
    g_cv.notify_all();
    // The fixture's stop message: the posted quit makes GetMessageA return 0, which ends the loop
    // on the window's thread.
    if (msg == WM_APP + 1)
        PostQuitMessage(0);
    if (msg == WM_CLOSE)
        return 0; // the default would destroy the window
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// The window is made and served by a thread of its own, while the test body pushes events from
// outside it. SetUp returns once that thread has tried to make the window, so m_hwnd is settled by
// then, and null if creation failed, which the tests check first.
class WindowEvents : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_thread = std::thread([this] {
            WNDCLASSEXA wc{};
            wc.cbSize = sizeof(wc);
            wc.lpfnWndProc = &recordingProc;
            wc.lpszClassName = "EventsTest";
            RegisterClassExA(&wc);
            HWND hwnd = CreateWindowExA(0, "EventsTest", "t", WS_POPUP | WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400,
                300, nullptr, nullptr, nullptr, nullptr);
            {
                std::lock_guard<std::mutex> lock(g_mutex);
                m_hwnd = hwnd;
                m_ready = true;
            }
            g_cv.notify_all();
            MSG msg;
            // Without a window the loop is skipped and the thread ends, so the join in TearDown
            // still returns.
            while (hwnd && GetMessageA(&msg, nullptr, 0, 0) > 0)
                DispatchMessageA(&msg);
        });
        std::unique_lock<std::mutex> lock(g_mutex);
        // The predicate also covers a thread that was ready before this wait began, whose
        // notification would otherwise be missed.
        g_cv.wait(lock, [this] { return m_ready; });
    }
    void TearDown() override
    {
        if (m_hwnd)
            PostMessageA(m_hwnd, WM_APP + 1, 0, 0);
        m_thread.join();
        // The window's thread has been joined, so g_seen needs no lock here.
        g_seen.clear();
    }

    // Pushes `e`, then a close event as a marker (the system's events keep
    // their order), and returns what the procedure saw before the marker.
    std::vector<Seen> deliver(SDL_Event e)
    {
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            g_seen.clear();
        }
        SDL_Event marker = windowEvent(SDL_WINDOWEVENT_CLOSE);
        SDL_PushEvent(&e);
        SDL_PushEvent(&marker);
        // A close event of its own gives a close before the marker's.
        const std::size_t closes =
            1 + (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE ? 1 : 0);
        std::unique_lock<std::mutex> lock(g_mutex);
        // The deadline only keeps a broken loop from hanging the run.
        g_cv.wait_for(lock, std::chrono::seconds(30), [closes] {
            std::size_t seen = 0;
            for (const Seen& s : g_seen)
                seen += s.msg == WM_CLOSE ? 1 : 0;
            // closes is at least 1, so once the first condition holds g_seen has an entry and
            // back() is valid.
            return seen >= closes && g_seen.back().msg == WM_CLOSE;
        });
        std::vector<Seen> out(g_seen.begin(), g_seen.end());
        // Takes off the marker's close alone: after a pushed close event two are seen and one
        // stays in the result. If the deadline passed, the last message may be a different one,
        // and it is kept.
        if (!out.empty() && out.back().msg == WM_CLOSE)
            out.pop_back();
        return out;
    }

    // For a resize event, a and b are the new width and height. The window id is looked up from
    // m_hwnd, so the window must exist by now.
    SDL_Event windowEvent(Uint8 event, int a = 0, int b = 0)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.windowID = SDL_GetWindowID(host::sdlWindowFromHwnd(m_hwnd));
        e.window.data1 = a;
        e.window.data2 = b;
        return e;
    }

    SDL_Event altKey(SDL_Keycode key)
    {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(host::sdlWindowFromHwnd(m_hwnd));
        e.key.keysym.sym = key;
        // Alt being held is what turns the key into WM_SYSKEYDOWN.
        e.key.keysym.mod = KMOD_LALT;
        return e;
    }

    std::thread m_thread;
    HWND m_hwnd = nullptr;
    bool m_ready = false;
};

std::vector<UINT> messages(const std::vector<Seen>& seen)
{
    std::vector<UINT> out;
    for (const Seen& s : seen)
        out.push_back(s.msg);
    return out;
}

TEST_F(WindowEvents, TranslatesCloseFocusAndSystemKeys)
{
    ASSERT_NE(m_hwnd, nullptr);
    // Pending creation-time events first.
    deliver(windowEvent(SDL_WINDOWEVENT_NONE));

    EXPECT_EQ(messages(deliver(windowEvent(SDL_WINDOWEVENT_CLOSE))), (std::vector<UINT>{WM_CLOSE}));
    // recordingProc answers WM_CLOSE itself, so the window outlives this close and the markers
    // too.
    EXPECT_TRUE(IsWindow(m_hwnd));

    auto gained = deliver(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    ASSERT_EQ(messages(gained), (std::vector<UINT>{WM_ACTIVATEAPP, WM_ACTIVATE}));
    EXPECT_EQ(gained[0].wParam, 1u);
    EXPECT_EQ(gained[1].wParam, WA_ACTIVE);

    auto lost = deliver(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    // The order is the reverse of gaining the focus: the window is told first, then the
    // application.
    ASSERT_EQ(messages(lost), (std::vector<UINT>{WM_ACTIVATE, WM_ACTIVATEAPP}));
    EXPECT_EQ(lost[0].wParam, WA_INACTIVE);
    EXPECT_EQ(lost[1].wParam, 0u);

    auto enter = deliver(altKey(SDLK_RETURN));
    ASSERT_EQ(messages(enter), (std::vector<UINT>{WM_SYSKEYDOWN}));
    EXPECT_EQ(enter[0].wParam, VK_RETURN);
    auto f4 = deliver(altKey(SDLK_F4));
    ASSERT_EQ(messages(f4), (std::vector<UINT>{WM_SYSKEYDOWN}));
    EXPECT_EQ(f4[0].wParam, VK_F4);
}

TEST_F(WindowEvents, AUserResizeRunsTheSizeMoveLoopOnlyWhenTheSizeChanged)
{
    ASSERT_NE(m_hwnd, nullptr);
    // Drains the events left from creation, which could otherwise turn up in the result that must
    // be empty.
    deliver(windowEvent(SDL_WINDOWEVENT_NONE));
    RECT client;
    ASSERT_TRUE(GetClientRect(m_hwnd, &client));

    // A client rectangle starts at 0, 0, so right and bottom are its current width and height, and
    // nothing has changed.
    EXPECT_TRUE(deliver(windowEvent(SDL_WINDOWEVENT_RESIZED, client.right, client.bottom)).empty());

    auto resized = deliver(windowEvent(SDL_WINDOWEVENT_RESIZED, 500, 280));
    EXPECT_EQ(messages(resized), (std::vector<UINT>{WM_ENTERSIZEMOVE, WM_SIZE, WM_EXITSIZEMOVE}));
    // The new size must also be what the window reports afterwards, not just what the messages
    // announced.
    ASSERT_TRUE(GetClientRect(m_hwnd, &client));
    EXPECT_EQ(client.right, 500);
    EXPECT_EQ(client.bottom, 280);
}

} // namespace
