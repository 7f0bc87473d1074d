#pragma once

#include "framework/ScriptMgr/CScriptApiModule.h"

// The character family of script functions.
class CScriptApiCharacter : public CScriptApiModule {
public:
    void registerFunctions() override;
};
