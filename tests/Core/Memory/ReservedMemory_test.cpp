/*
 * Checks that isReservedMemory() answers false for a null pointer, a stack and a static variable,
 * and the highest address.
 */
#include "Core/Memory/ReservedMemory.h"

#include <gtest/gtest.h>

namespace {

TEST(ReservedMemory, NoPointerIsReserved)
{
    int local = 0;
    static int global = 0;
    for (const void* p : {static_cast<const void*>(nullptr), static_cast<const void*>(&local),
             static_cast<const void*>(&global), reinterpret_cast<const void*>(~uintptr_t{0})})
        EXPECT_FALSE(isReservedMemory(p)) << p;
}

} // namespace
