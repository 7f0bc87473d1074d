/*
 * Turns a module id into a newly allocated script API module, with one concrete class behind each
 * id.
 */
#include "script_api/ScriptApiModules.h"

#include "script_api/CScriptApiCharacter.h"
#include "script_api/CScriptApiDraw.h"
#include "script_api/CScriptApiEvent.h"
#include "script_api/CScriptApiGameData.h"
#include "script_api/CScriptApiGimmick.h"
#include "script_api/CScriptApiItem.h"
#include "script_api/CScriptApiMap.h"
#include "script_api/CScriptApiMath.h"
#include "script_api/CScriptApiPad.h"
#include "script_api/CScriptApiScriptDemo.h"
#include "script_api/CScriptApiSound.h"
#include "script_api/CScriptApiTask.h"

// Nothing is cached and no pointer is kept, so the caller owns the result, and asking twice for
// the same id gives two separate modules.
CScriptApiModule* makeScriptApiModule(ScriptApiModuleId id)
{
    // There is no default label, so a compiler that checks enum switches can point out an id
    // without a case.
    switch (id) {
    case ScriptApiModuleId::Task: return new CScriptApiTask;
    case ScriptApiModuleId::Character: return new CScriptApiCharacter;
    case ScriptApiModuleId::Pad: return new CScriptApiPad;
    case ScriptApiModuleId::Sound: return new CScriptApiSound;
    case ScriptApiModuleId::Map: return new CScriptApiMap;
    case ScriptApiModuleId::Math: return new CScriptApiMath;
    case ScriptApiModuleId::Item: return new CScriptApiItem;
    case ScriptApiModuleId::Gimmick: return new CScriptApiGimmick;
    case ScriptApiModuleId::Event: return new CScriptApiEvent;
    case ScriptApiModuleId::Draw: return new CScriptApiDraw;
    case ScriptApiModuleId::ScriptDemo: return new CScriptApiScriptDemo;
    case ScriptApiModuleId::GameData: return new CScriptApiGameData;
    // Count names no module; it leaves the switch and gives null, like a value that matches no
    // case.
    case ScriptApiModuleId::Count: break;
    }
    return nullptr;
}
