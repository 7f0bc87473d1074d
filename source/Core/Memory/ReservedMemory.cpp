#include "Core/Memory/ReservedMemory.h"

#include <cstdint>

namespace {
// Two ranges [start, end); nothing in the program sets them.
std::uintptr_t g_reservedStart0 = 0;
std::uintptr_t g_reservedEnd0 = 0;
std::uintptr_t g_reservedStart1 = 0;
std::uintptr_t g_reservedEnd1 = 0;
} // namespace

bool isReservedMemory(const void* p)
{
    auto a = reinterpret_cast<std::uintptr_t>(p);
    return (a >= g_reservedStart0 && a < g_reservedEnd0) || (a >= g_reservedStart1 && a < g_reservedEnd1);
}
