#pragma once
// How far the map holder has taken apart a map handed over for release.

#include "Core/Types.h"

enum MapReleaseState : i32 {
    kMapReleaseIdle = -1,
    kMapReleaseStart = 0,     // handed over, still intact
    kMapReleaseUnloading = 1, // unloading, updated each frame
};
