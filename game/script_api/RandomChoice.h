#pragma once

#include "Core/Types.h"

// One of three (0, 1 or 2) from one value r of the game's random source:
// (r / 1,431,655,765) mod 3, unsigned.
i32 randomOfThree();
