#pragma once

#include "framework/ScriptMgr/CScriptApiModule.h"

// The cut-scene family of script functions, with the temporary variables.
class CScriptApiScriptDemo : public CScriptApiModule {
public:
    void registerFunctions() override;
};
