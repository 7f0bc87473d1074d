#pragma once

#include "script_api/ScriptFunctionTable.h"

// The gimmick family: which gimmick or item icon the player checks, by the
// kind of check icon shown, the light and the player's facing; the boot
// handshake (whether one was booted, ending it, acting on the character that
// booted it); and the flags that hold other scripts back or keep a gimmick
// running through cut-scenes.
ScriptFunctionTable gimmickFunctions();
