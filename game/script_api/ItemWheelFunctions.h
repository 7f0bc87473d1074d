#pragma once

#include "script_api/ScriptFunctionTable.h"

// The item wheel (open, turn, choose, close, the selection and the wheel's
// attribute) and the items put on the map (thrown, bags put down and
// removed, their pick-up and boot flags). VwItemCheck is not here yet: it
// reads the kind of check icon shown, which the interaction icon does not
// hold yet.
ScriptFunctionTable itemWheelFunctions();
