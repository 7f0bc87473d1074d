/*
 * Gets an answer for a message box in one of three ways: from an installed handler, from the
 * default button after printing to standard error, or from a box shown by SDL. The wide form
 * converts its strings and goes through the narrow one, so both follow the same path. A thread
 * inside SDL's call is registered in a shared set for as long as the call lasts. Dismissal, run
 * from another thread, raises a flag and then kills the helper processes of the registered threads
 * until the set is empty.
 */
#include "Host/win32/MessageBox.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include <sys/types.h>
#include <unistd.h>

namespace {

std::mutex g_handlerMutex;
// Called with g_handlerMutex held, so a handler must not show a box or install another handler:
// the mutex is not recursive.
std::function<int(const host::test::MessageBoxCall&)> g_handler;

// The threads inside SDL's box call, and whether boxes are being dismissed.
std::mutex g_openMutex;
// Kernel thread ids, because the /proc path is built from them; a std::thread::id would not do.
std::set<pid_t> g_openBoxThreads;
// Goes from false to true once and is not cleared again.
std::atomic<bool> g_dismissed{false};

// SDL shows an X11 box from a helper process that it forks from the calling
// thread and waits for; a helper that ends without an answer makes the call
// fail, which answers the default. The helper inherits the blocked
// termination signals, so only SIGKILL ends it.
void endBoxHelpers(pid_t thread)
{
    std::ifstream children("/proc/self/task/" + std::to_string(thread) + "/children");
    // If the thread has already gone, the file does not open, the first read fails and nothing is
    // killed.
    for (long child = 0; children >> child;)
        if (child > 0)
            kill(pid_t(child), SIGKILL);
}

class OpenBox {
public:
    // Must be built on the thread that calls SDL, since the helper is listed as a child of the
    // thread that forked it.
    OpenBox() : m_thread(gettid())
    {
        std::lock_guard<std::mutex> lock(g_openMutex);
        g_openBoxThreads.insert(m_thread);
    }
    ~OpenBox()
    {
        std::lock_guard<std::mutex> lock(g_openMutex);
        g_openBoxThreads.erase(m_thread);
    }
    OpenBox(const OpenBox&) = delete;
    OpenBox& operator=(const OpenBox&) = delete;

private:
    pid_t m_thread;
};

std::string toUtf8(const std::u16string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Surrogate pairs are joined first: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
        // 0x1F600, written below as F0 9F 98 80.
        char32_t c = s[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            // A surrogate without its partner becomes the replacement character, so the output
            // stays valid UTF-8.
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace

namespace host {

int defaultAnswer(win32::UINT type)
{
    // The low four bits select the button set: 0x104 answers IDNO, 0x4 answers IDYES, and other
    // sets answer IDOK.
    if ((type & 0xF) == win32::MB_YESNO)
        return (type & win32::MB_DEFBUTTON2) ? win32::IDNO : win32::IDYES;
    return win32::IDOK;
}

bool messageBoxesHeadless()
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
        return true;
    const char* forced = std::getenv("VW_HEADLESS_MESSAGEBOX");
    if (forced && *forced && std::strcmp(forced, "0") != 0)
        return true;
    // No display to show a box on.
    return !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
}

void dismissMessageBoxes()
{
    // Set before looking at the open boxes. A thread that registers after the look then sees the
    // flag and skips SDL, so no box slips between the two.
    g_dismissed.store(true);
    // A failed box may be tried again by another of SDL's ways of showing
    // one, each with a helper of its own: keep ending them until the calls
    // have returned.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(g_openMutex);
            if (g_openBoxThreads.empty())
                return;
            // While the lock is held no registered thread can leave its OpenBox scope, so the ids
            // still belong to living threads.
            for (pid_t thread : g_openBoxThreads)
                endBoxHelpers(thread);
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return;
        // Sleeps with the lock released, so that returning calls can take themselves out of the
        // set.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace host

namespace win32 {

int MessageBoxA(void*, const char* text, const char* caption, UINT type)
{
    host::test::MessageBoxCall call{text ? text : "", caption ? caption : "", type};
    {
        std::lock_guard<std::mutex> lock(g_handlerMutex);
        if (g_handler)
            return g_handler(call);
    }
    if (host::messageBoxesHeadless() || g_dismissed.load()) {
        std::fprintf(stderr, "[%s] %s\n", call.caption.c_str(), call.text.c_str());
        std::fflush(stderr);
        return host::defaultAnswer(type);
    }
    SDL_MessageBoxButtonData buttons[2];
    int count = 0;
    if ((type & 0xF) == MB_YESNO) {
        bool noDefault = (type & MB_DEFBUTTON2) != 0;
        // The button ids are the win32 answers themselves, so the pressed id can be returned
        // without a mapping.
        buttons[0] = {noDefault ? 0u : static_cast<Uint32>(SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT), IDYES, "Yes"};
        buttons[1] = {noDefault ? static_cast<Uint32>(SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT) : 0u, IDNO, "No"};
        count = 2;
    } else {
        buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"};
        count = 1;
    }
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    if ((type & 0xF0) == MB_ICONERROR)
        flags = SDL_MESSAGEBOX_ERROR;
    else if ((type & 0xF0) == MB_ICONWARNING)
        flags = SDL_MESSAGEBOX_WARNING;
    SDL_MessageBoxData data{flags, nullptr, call.caption.c_str(), call.text.c_str(), count, buttons, nullptr};
    // Stays negative when no button was chosen, which later selects the default answer.
    int pressed = -1;
    int shown = -1;
    {
        OpenBox open;
        // Checked again after registering, because a dismissal may have begun since the first
        // check.
        if (!g_dismissed.load())
            shown = SDL_ShowMessageBox(&data, &pressed);
    }
    // A dismissal during the call overrides even a button that was really pressed.
    if (shown != 0 || pressed < 0 || g_dismissed.load()) {
        std::fprintf(stderr, "[%s] %s\n", call.caption.c_str(), call.text.c_str());
        return host::defaultAnswer(type);
    }
    return pressed;
}

int MessageBoxW(void* owner, const std::u16string& text, const std::u16string& caption, UINT type)
{
    // The converted strings live until the call returns, so the pointers stay valid throughout.
    return MessageBoxA(owner, toUtf8(text).c_str(), toUtf8(caption).c_str(), type);
}

} // namespace win32

namespace host::test {

void setMessageBoxHandler(std::function<int(const MessageBoxCall&)> handler)
{
    std::lock_guard<std::mutex> lock(g_handlerMutex);
    g_handler = std::move(handler);
}

} // namespace host::test
