#pragma once
// The user's locale, as the one number the engine asks for.

#include "Host/win32/Types.h"

namespace win32 {

using LCID = DWORD;
constexpr LCID LCID_JAPANESE = 1041;
constexpr LCID LCID_ENGLISH_US = 1033;

// 1041 when LC_ALL, LC_MESSAGES or LANG names a Japanese locale, else 1033.
LCID GetUserDefaultLCID();

} // namespace win32
