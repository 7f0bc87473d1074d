#pragma once

#include "framework/ScriptMgr/CScriptApiModule.h"

// The game data family of script functions: flags and saving, achievements
// and their counters.
class CScriptApiGameData : public CScriptApiModule {
public:
    void registerFunctions() override;
};
