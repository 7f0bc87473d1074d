/*
 * Reduces one random value to 0, 1 or 2.
 */
#include "script_api/RandomChoice.h"

#include "Core/Random/CRandom.h"

// For a 32-bit value the quotient reaches 3 only at 4294967295, and the modulo turns that into 0.
i32 randomOfThree() { return i32((g_random.random() / 1431655765u) % 3u); }
