#pragma once
// Sine and cosine of every whole degree for the light cone's rays, made once
// on first use and never changed.

#include "Core/Types.h"

struct LightConeTables {
    f32 sine[360];
    f32 cosine[360];
};

void buildSinCosTables();
// The tables, built first when they are not yet.
const LightConeTables& lightConeTables();
