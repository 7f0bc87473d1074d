#include "Host/win32/DebugOutput.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {
std::mutex g_mutex;
std::vector<std::string> g_lines;
constexpr size_t kKept = 1000;
} // namespace

namespace win32 {
void OutputDebugStringA(const char* text)
{
    if (!text)
        return;
    if (std::getenv("VW_DEBUG_OUTPUT"))
        std::fputs(text, stderr);
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_lines.size() >= kKept)
        g_lines.erase(g_lines.begin());
    g_lines.emplace_back(text);
}
} // namespace win32

namespace host::test {
std::vector<std::string> debugOutput()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_lines;
}
void clearDebugOutput()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_lines.clear();
}
} // namespace host::test
