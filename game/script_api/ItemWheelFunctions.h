#pragma once

#include "script_api/ScriptFunctionTable.h"

// The item wheel (open, turn, choose, close, the selection and the wheel's
// attribute) and the items put on the map (thrown, bags put down and
// removed, the item the player faces, their pick-up and boot flags).
ScriptFunctionTable itemWheelFunctions();
