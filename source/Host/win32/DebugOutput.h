#pragma once
// The debugger output channel. There is no debugger channel here: text goes
// to standard error when VW_DEBUG_OUTPUT is set, and is always kept for tests.

#include <string>
#include <vector>

namespace win32 {
void OutputDebugStringA(const char* text);
}

namespace host::test {
// Everything written to the debugger channel since the last clear.
std::vector<std::string> debugOutput();
void clearDebugOutput();
} // namespace host::test
