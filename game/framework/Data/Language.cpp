/*
 * Holds the current text language, which starts as 0.
 */
#include "framework/Data/Language.h"

u8 g_language = 0;
