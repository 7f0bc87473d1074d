/*
 * Answers pointer questions for a rectangle by passing its edges to the shared mouse state.
 */
#include "flow/Menu/MenuRect.h"

#include "framework/Input/CMouseState.h"

bool MenuRect::holdsPointer() const { return getMouseState().isInRectXY(left, top, right, bottom); }

bool MenuRect::clicked() const { return getMouseState().isClickInRectXY(left, top, right, bottom); }
