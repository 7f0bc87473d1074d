#pragma once
// Graphics start-up parameters for a small window on the test's own device:
// no heaps, small frame arenas, no vertical sync.

#include "Graphics/GraInitParams.h"

namespace gfxtest {

inline GraInitParams smallGraParams()
{
    GraInitParams p;
    p.heapUnits0 = p.heapUnits1 = 0;
    p.arenaVertexMB = 2;
    p.arenaIndexMB = 5;
    p.windowWidth = p.modeWidth = 64;
    p.windowHeight = p.modeHeight = 48;
    p.vsync = 0;
    return p;
}

} // namespace gfxtest
