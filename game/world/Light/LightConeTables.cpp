/*
 * Hands out one shared sine and cosine table indexed by whole degrees 0 to 359; a flag lets the
 * first request fill it and later ones reuse it.
 */
#include "world/Light/LightConeTables.h"

#include <cmath>

namespace {

LightConeTables g_tables;
bool g_tablesBuilt = false;

} // namespace

void buildSinCosTables()
{
    for (int i = 0; i < 360; ++i) {
        const f64 radians = f64(f32(i)) * 0.017453292;
        g_tables.sine[i] = f32(std::sin(radians));
        g_tables.cosine[i] = f32(std::cos(radians));
    }
    g_tablesBuilt = true;
}

const LightConeTables& lightConeTables()
{
    if (!g_tablesBuilt)
        buildSinCosTables();
    return g_tables;
}
