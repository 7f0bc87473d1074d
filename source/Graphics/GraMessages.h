#pragma once
// The graphics layer's failure messages: a box with the caption "Error" whose
// text names the failing result, the step's process number and what failed.

#include "Host/win32/Types.h"

// Shows message `number` with `hr` for its "%x"; `japanese` picks the Japanese
// text where the message has one. Unknown numbers show nothing.
void showGraMessage(int number, win32::HRESULT hr, bool japanese);
// Whether the user's default locale asks for the Japanese texts.
bool graJapaneseLocale();
