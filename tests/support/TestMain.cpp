#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // The engine runs several threads; forking a running process for a death
    // test is only safe in the re-executing style.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
