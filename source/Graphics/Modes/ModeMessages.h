#pragma once
// The failure messages of the resolution change, in English or Japanese.

#include "Host/win32/Types.h"

// Shows message `number` (201, 205-211) with `hr` for its "%x".
void showModeMessage(int number, win32::HRESULT hr, bool japanese);
