#pragma once
// The draw order of a part list: ascending priority, later entries drawing
// over earlier ones.

#include "Core/Types.h"

struct PixiePartState;

// Stable, so that equal priorities keep their evaluation order; an insertion
// sort keeps the frame free of heap work.
void pixieSortPartsByPriority(PixiePartState** parts, i32 count);
