#pragma once

#include "script_api/ScriptFunctionTable.h"

// VwCharacterSetBSpline to VwCharacterGetDistance: the curve task whose
// velocity a script reads frame by frame, the route search toward a found
// target, the wander points, and the walking speed and distance queries.
ScriptFunctionTable characterCurveRouteFunctions();
