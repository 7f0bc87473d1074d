/*
 * Appends the sound table, then the footstep table, to one module.
 */
#include "script_api/CScriptApiSound.h"

#include "script_api/FootstepFunctions.h"
#include "script_api/SoundFunctions.h"

void CScriptApiSound::registerFunctions()
{
    appendScriptFunctions(soundFunctions());
    appendScriptFunctions(footstepFunctions());
}
