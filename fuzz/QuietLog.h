#pragma once
// Targets feed readers nothing but damaged data, and each refusal logs a
// line: the engine's log below the fatal level is switched off, while
// standard error stays open for the sanitizers' reports.

#include "Core/Memory/juniper/base/jnLog.h"

namespace vwfuzz {

inline void quietEngineLog()
{
    for (i32 level = 0; level < 3; ++level)
        jn::base::setSinkMask(level, 0);
}

} // namespace vwfuzz
