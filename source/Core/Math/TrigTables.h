#pragma once
// Sine and cosine of every whole degree (0..359) and of every tenth of a
// degree (0.0..359.9, index = tenths), filled once by initTrigTables at
// platform start.

#include "Core/Types.h"

constexpr int kTrigDegrees = 360;
constexpr int kTrigTenths = 3600;

extern f32 g_sinTable[kTrigDegrees];
extern f32 g_cosTable[kTrigDegrees];
extern f32 g_sinTableTenths[kTrigTenths];
extern f32 g_cosTableTenths[kTrigTenths];

void initTrigTables();
