// Exclusive full screen on a real X server without a window manager: nothing
// grants it, so the window keeps its size while SDL counts it at the mode's.
// The window layer must report the size the window really has. The test runs
// itself again as a child on the X11 driver, since this process is headless.

#include "Graphics/Modes/GraWindowOps.h"
#include "Host/win32/Message.h"
#include "Host/win32/Window.h"
#include "Host/win32/WindowHandle.h"
#include "game/XServer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

using namespace win32;

constexpr const char* kChildFlag = "VW_FULLSCREEN_ON_X_CHILD";

std::mutex g_mutex;
std::condition_variable g_cv;
int g_sizeMessages = 0;

LRESULT countingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_SIZE) {
        std::lock_guard<std::mutex> lock(g_mutex);
        ++g_sizeMessages;
    }
    if (msg == WM_APP + 1)
        PostQuitMessage(0);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// On the X11 driver: a 640 x 360 window asks for a 1280 x 720 full screen.
void runOnXServer()
{
    HWND hwnd = nullptr;
    bool ready = false;
    std::thread windowThread([&] {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = &countingProc;
        wc.lpszClassName = "FullScreenOnX";
        RegisterClassExA(&wc);
        HWND made = CreateWindowExA(0, "FullScreenOnX", "fs", WS_POPUP | WS_VISIBLE, 0, 0, 640, 360, nullptr, nullptr,
            nullptr, nullptr);
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            hwnd = made;
            ready = true;
        }
        g_cv.notify_all();
        MSG msg;
        while (made && GetMessageA(&msg, nullptr, 0, 0) > 0)
            DispatchMessageA(&msg);
    });
    {
        std::unique_lock<std::mutex> lock(g_mutex);
        g_cv.wait(lock, [&] { return ready; });
    }
    ASSERT_NE(hwnd, nullptr);
    SDL_Window* sdl = host::sdlWindowFromHwnd(hwnd);

    const dxgi::DXGI_MODE_DESC mode{1280, 720, {60, 1}, dxgi::DXGI_FORMAT_R8G8B8A8_UNORM,
        dxgi::DXGI_MODE_SCANLINE_ORDER_UNSPECIFIED, dxgi::DXGI_MODE_SCALING_UNSPECIFIED};
    defaultGraWindowOps().setExclusiveFullscreen(hwnd, true, mode);
    // The window thread asks the server after every wait of at most 0.1 s.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));

    int sdlW = 0, sdlH = 0;
    SDL_GetWindowSize(sdl, &sdlW, &sdlH);
    RECT client{};
    EXPECT_TRUE(GetClientRect(hwnd, &client));
    EXPECT_EQ(client.right, 640) << "SDL counts " << sdlW << " x " << sdlH;
    EXPECT_EQ(client.bottom, 360);
    int presentW = 0, presentH = 0;
    host::presentSize(sdl, &presentW, &presentH);
    EXPECT_EQ(presentW, 640);
    EXPECT_EQ(presentH, 360);
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        EXPECT_EQ(g_sizeMessages, 0) << "the window's size never changed";
    }

    PostMessageA(hwnd, WM_APP + 1, 0, 0);
    windowThread.join();
}

TEST(FullScreenOnX, AFullScreenNobodyGrantsLeavesTheReportedAndPresentedSizeAsItWas)
{
    if (std::getenv(kChildFlag)) {
        runOnXServer();
        return;
    }
    if (!vwtest::hasXServerTools())
        GTEST_SKIP() << "Xvfb or xwininfo is not installed (scripts/bootstrap installs them)";
    vwtest::XServer x;
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";

    std::string self = "/proc/self/exe";
    std::string filter = "--gtest_filter=FullScreenOnX.*";
    char* argv[] = {self.data(), filter.data(), nullptr};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        if (entry.rfind("SDL_VIDEODRIVER=", 0) != 0 && entry.rfind("DISPLAY=", 0) != 0)
            env.push_back(entry);
    }
    env.push_back(std::string(kChildFlag) + "=1");
    env.push_back("SDL_VIDEODRIVER=x11");
    env.push_back("DISPLAY=" + x.display());
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t child = -1;
    ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the run on the X server failed (its output is above)";
}

} // namespace
