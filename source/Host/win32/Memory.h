#pragma once
// Pages committed directly from the system.

#include "Host/win32/Types.h"

#include <cstddef>

namespace win32 {

constexpr DWORD MEM_COMMIT = 0x1000;
constexpr DWORD MEM_RESERVE = 0x2000;
constexpr DWORD MEM_RELEASE = 0x8000;
constexpr DWORD PAGE_READWRITE = 0x04;

void* VirtualAlloc(void* address, std::size_t size, DWORD allocationType, DWORD protect);
BOOL VirtualFree(void* address, std::size_t size, DWORD freeType);

} // namespace win32

namespace host::test {
// The next `count` VirtualAlloc calls fail.
void failNextPageAllocations(int count);
// Page blocks currently committed through VirtualAlloc.
int livePageBlocks();
} // namespace host::test
