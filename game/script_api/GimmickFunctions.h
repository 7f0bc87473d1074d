#pragma once

#include "script_api/ScriptFunctionTable.h"

// The gimmick family's boot handshake, occupation and cut-scene activation:
// whether a gimmick or item icon was booted, ending it, acting on the
// character that booted it, and the flags that hold other scripts back or
// keep a gimmick running through cut-scenes. VwGimmickCheck and
// VwGimmickItemIconCheck are not here yet: they read the kind of check icon
// shown, which the interaction icon does not hold yet.
ScriptFunctionTable gimmickFunctions();
