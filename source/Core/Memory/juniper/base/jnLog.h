#pragma once

#include "Core/Memory/juniper/jnNamespace.h"

#include "Core/Types.h"

#include <string>

namespace jn::base {

// Sink bits of a level's mask.
enum LogSink : u32 {
    kSinkStdout = 0x01,
    kSinkStderr = 0x02,
    kSinkDebugger = 0x04,
    kSinkMessageBox = 0x08,
    kSinkFile = 0x10,
};

// The one log call. Levels: 0 plain, 1 trace, 2 warning, 3 error. The text
// goes to the sinks switched on for its level (all off by default). A level-3
// entry ends the process with status 1, and always says why on standard error.
void print(i32 level, const char* file, i32 line, const char* function, const std::string& message, bool newline);

// The sink mask of a level (0-3). Nothing in the game changes them; tests and
// the test-only setting VW_LOG_SINKS ("m0,m1,m2,m3") do.
u32 sinkMask(i32 level);
void setSinkMask(i32 level, u32 mask);
// For tests, each in a folder of its own: closes the log file, so that the
// next entry for the file opens it again in the current folder.
void closeLogFile();

} // namespace jn::base

// Logs with the caller's own location.
#define JN_LOG(level, message) ::jn::base::print((level), __FILE__, __LINE__, __func__, (message), true)
