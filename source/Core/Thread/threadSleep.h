#pragma once

#include "Core/Types.h"

// The platform's one sleep call. Every caller passes less than 1000, and each
// such call only gives up the rest of the time slice.
void threadSleep(u32 n);
