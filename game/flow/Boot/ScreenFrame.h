#pragma once
// The frame start and the letterboxed back-buffer pass that the boot and
// title scenes share: everything is drawn on the 960 x 544 logical screen.

#include "Core/Math/Mtx44.h"

class CDrawContext;

namespace screenframe {

// Logical screen pixels to the device, y down, depth 0..1 kept.
Mtx44 screenProjection();
// A fresh recording sorted by type 2 under the screen projection, the
// animations' draw lists built, and the screen view aimed at the context
// over the whole logical screen.
void begin(CDrawContext* context);
// Clears the whole back buffer to opaque black, then opens a pass over the
// display settings' letterbox (the whole buffer when that does not fit).
void beginLetterboxPass(CDrawContext* context);

// The screen fade idle and transparent: every colour, the length and the counter 0.
void clearFade();

} // namespace screenframe
