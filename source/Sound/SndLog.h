#pragma once
// The sound layer's log calls: its own source file names and the full
// function names, and DirectSound results appended in decimal.

#include "Core/Memory/juniper/base/jnLog.h"

#include <string>

namespace Plum::Sound {

inline constexpr const char* kSndMgrWinFile = "source\\Sound\\win\\SndMgrWin";
inline constexpr const char* kSndResFile = "source\\Sound\\SndRes";
inline constexpr const char* kSndPlayWinFile = "source\\Sound\\win\\SndPlayWin";

inline void sndLog(int level, const char* file, int line, const char* function, const std::string& message)
{
    jn::base::print(level, file, line, function, message, true);
}

// "<text><code>" for a failed DirectSound call.
inline std::string withCode(const char* text, long code) { return std::string(text) + std::to_string(code); }

} // namespace Plum::Sound
