/*
 * Fills the date and time fields from the system clock, converted to local time.
 */
#include "Core/Time/DateTime.h"

#include <ctime>

DateTime* g_dateTime = nullptr;

void DateTime::refresh()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // A failed conversion leaves the previous values in place.
    if (!localtime_r(&now, &local))
        return;
    // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
    year = local.tm_year + 1900;
    month = local.tm_mon + 1;
    day = local.tm_mday;
    hour = local.tm_hour;
    minute = local.tm_min;
    second = local.tm_sec;
}
