#pragma once

#include "Core/Types.h"

// Names handed to the file manager come from data and scripts. A name may only
// reach files inside the working folder: it must be relative, contain no ".."
// component and no backslash (a separator where the data was made), and be at
// most `maxLength` characters.
bool isSafeFileName(const char* name, u32 maxLength);
