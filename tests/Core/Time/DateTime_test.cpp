#include "Core/Time/DateTime.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

TEST(DateTime, RefreshHoldsTheLocalTime)
{
    // Read the local time around the refresh and retry if a second boundary fell between.
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::time_t before = std::time(nullptr);
        DateTime d;
        d.refresh();
        std::time_t after = std::time(nullptr);
        if (before != after)
            continue;
        std::tm local{};
        localtime_r(&before, &local);
        EXPECT_EQ(d.year, local.tm_year + 1900);
        EXPECT_EQ(d.month, local.tm_mon + 1);
        EXPECT_GE(d.month, 1);
        EXPECT_LE(d.month, 12);
        EXPECT_EQ(d.day, local.tm_mday);
        EXPECT_EQ(d.hour, local.tm_hour);
        EXPECT_EQ(d.minute, local.tm_min);
        EXPECT_EQ(d.second, local.tm_sec);
        return;
    }
    FAIL() << "the clock kept crossing second boundaries";
}

} // namespace
