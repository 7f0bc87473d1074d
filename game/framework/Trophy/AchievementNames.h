#pragma once

#include "Core/Types.h"

// The 33 achievements by number, with the names the store client knows them by.
constexpr i32 kAchievementCount = 33;
extern const char* const g_achievementApiNames[kAchievementCount];
