/*
 * Builds one line of text per entry and sends it to the sinks whose bits are set in its level's
 * mask. The masks are atomic and start at zero; the environment may fill them during static
 * initialisation and setSinkMask may change them later. The log file is opened by the first entry
 * that needs it, and one mutex guards its handle. A level-3 entry does not return to its caller.
 */
#include "Core/Memory/juniper/base/jnLog.h"

#include "Host/win32/MessageBox.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace jn::base {
namespace {

std::atomic<u32> g_logSinkMask[4] = {0, 0, 0, 0};
const char* const g_logFileName = "log.txt";
std::FILE* g_logFile = nullptr;
std::mutex g_logFileMutex;

// The test-only setting VW_LOG_SINKS turns sinks on before the game starts.
struct SinkSettingFromEnvironment {
    SinkSettingFromEnvironment()
    {
        const char* v = std::getenv("VW_LOG_SINKS");
        if (!v)
            return;
        // Base 0 also accepts hexadecimal: "1,0x10" gives level 0 the mask 1 and level 1 the mask
        // 16. A field without a number ends the loop, and the levels not reached keep zero.
        for (int level = 0; level < 4 && *v; ++level) {
            char* end = nullptr;
            unsigned long m = std::strtoul(v, &end, 0);
            if (end == v)
                break;
            g_logSinkMask[level] = static_cast<u32>(m);
            v = (*end == ',') ? end + 1 : end;
        }
    }
} g_sinkSetting;

void writeFile(const std::string& text)
{
    std::lock_guard<std::mutex> lock(g_logFileMutex);
    if (!g_logFile) {
        // Mode "w" empties an existing file, so reopening after closeLogFile in the same folder
        // starts the log afresh.
        g_logFile = std::fopen(g_logFileName, "w");
        if (!g_logFile)
            return; // the next entry tries again
    }
    std::fwrite(text.data(), 1, text.size(), g_logFile);
    std::fflush(g_logFile);
}

} // namespace

u32 sinkMask(i32 level) { return (level >= 0 && level < 4) ? g_logSinkMask[level].load() : 0; }

void setSinkMask(i32 level, u32 mask)
{
    if (level >= 0 && level < 4)
        g_logSinkMask[level] = mask;
}

void closeLogFile()
{
    std::lock_guard<std::mutex> lock(g_logFileMutex);
    if (g_logFile)
        std::fclose(g_logFile);
    g_logFile = nullptr;
}

void print(i32 level, const char*, i32, const char*, const std::string& message, bool newline)
{
    static const char* const prefixes[4] = {"", "[TRACE] ", "[WARNING] ", "[ERROR] "};
    if (level < 0 || level > 3) {
        // An unknown level is reported as a fatal entry in place of the message: the nested call
        // ends the process, so the return below is not reached.
        print(3, "source\\Core\\Memory\\juniper\\base\\jnLog", 50, "jn::base::print",
            "Wrong type " + std::to_string(level), true);
        return;
    }
    std::string text = prefixes[level];
    text += message;
    if (newline)
        text += "\n";

    // Read once, so a mask changed meanwhile cannot split one entry between two settings.
    u32 mask = g_logSinkMask[level].load();
    if (mask & kSinkStdout) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    }
    if (mask & kSinkStderr)
        std::fwrite(text.data(), 1, text.size(), stderr);
    if (mask & kSinkDebugger)
        std::fwrite(text.data(), 1, text.size(), stderr); // no debugger channel here: it shares standard error
    if (mask & kSinkFile)
        writeFile(text);
    if (mask & kSinkMessageBox)
        win32::MessageBoxA(nullptr, text.c_str(), "Fatal Error", win32::MB_ICONERROR);

    if (level == 3) {
        // Fatal. Say why even when every sink is off, then leave without running
        // static destructors while other threads may still be running.
        if (!(mask & kSinkStderr)) {
            std::fwrite(text.data(), 1, text.size(), stderr);
            if (!newline)
                std::fputc('\n', stderr);
        }
        // _exit does not flush stdio buffers, so each stream is flushed by hand first.
        std::fflush(stdout);
        std::fflush(stderr);
        {
            std::lock_guard<std::mutex> lock(g_logFileMutex);
            if (g_logFile)
                std::fflush(g_logFile);
        }
        _exit(1);
    }
}

} // namespace jn::base
