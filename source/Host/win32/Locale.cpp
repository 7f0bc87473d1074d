#include "Host/win32/Locale.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace win32 {

LCID GetUserDefaultLCID()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && std::strncmp(value, "ja", 2) == 0)
            return LCID_JAPANESE;
    }
    return LCID_ENGLISH_US;
}

} // namespace win32
