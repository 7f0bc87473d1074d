#pragma once

#include "framework/ScriptMgr/CScriptApiModule.h"

// The map family of script functions.
class CScriptApiMap : public CScriptApiModule {
public:
    void registerFunctions() override;
};
