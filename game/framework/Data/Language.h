#pragma once

#include "Core/Types.h"

// The text language: 0 English, 1 Japanese. It indexes the string lists; the
// settings and the options screen write it.
extern u8 g_language;
