/*
 * Tests a name as plain text, first as a whole and then component by component, without touching
 * the disk.
 */
#include "Core/File/SafeFileName.h"

#include <cstring>

bool isSafeFileName(const char* name, u32 maxLength)
{
    if (!name || name[0] == '\0')
        return false;
    size_t length = std::strlen(name);
    if (length > maxLength)
        return false;
    if (name[0] == '/' || std::strchr(name, '\\'))
        return false;
    // Walk the components between separators.
    const char* start = name;
    for (const char* p = name;; ++p) {
        if (*p == '/' || *p == '\0') {
            // Only exactly two dots are refused: "a/../b" fails, "a..b" passes.
            if (p - start == 2 && start[0] == '.' && start[1] == '.')
                return false;
            if (*p == '\0')
                break;
            start = p + 1;
        }
    }
    return true;
}
