#pragma once
// The system metrics that the input and settings code asks for: the primary
// screen's size and whether the mouse buttons are swapped.

#include "Host/win32/Types.h"

namespace win32 {

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_SWAPBUTTON = 23;

// 0 for an index not offered here.
int GetSystemMetrics(int index);

} // namespace win32

namespace host::test {
// The answer of SM_SWAPBUTTON (the desktop offers no such setting here; off).
void setMouseButtonsSwapped(bool swapped);
} // namespace host::test
