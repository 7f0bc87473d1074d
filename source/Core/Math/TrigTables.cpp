#include "Core/Math/TrigTables.h"

#include <cmath>

f32 g_sinTable[kTrigDegrees];
f32 g_cosTable[kTrigDegrees];
f32 g_sinTableTenths[kTrigTenths];
f32 g_cosTableTenths[kTrigTenths];

void initTrigTables()
{
    // The angle is computed in single precision, so the whole-degree and the
    // tenth-degree tables agree exactly where their angles meet.
    constexpr f32 kRadiansPerDegree = 0.017453292f;
    for (int i = 0; i < kTrigDegrees; ++i) {
        f32 a = static_cast<f32>(i) * kRadiansPerDegree;
        g_sinTable[i] = std::sin(a);
        g_cosTable[i] = std::cos(a);
    }
    for (int i = 0; i < kTrigTenths; ++i) {
        f32 a = static_cast<f32>(i) / 10.0f * kRadiansPerDegree;
        g_sinTableTenths[i] = std::sin(a);
        g_cosTableTenths[i] = std::cos(a);
    }
}
