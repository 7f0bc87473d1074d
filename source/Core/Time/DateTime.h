#pragma once

#include "Core/Types.h"

// The local date and time, refreshed once per frame by platformUpdate.
struct DateTime {
    i32 year = 0;   // four digits
    i32 month = 0;  // 1..12
    i32 day = 0;    // 1..31
    i32 hour = 0;   // 0..23
    i32 minute = 0; // 0..59
    i32 second = 0; // 0..60

    void refresh();
};

// Created by platformInit.
extern DateTime* g_dateTime;
