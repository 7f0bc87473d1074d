#pragma once

#include "framework/ScriptMgr/CScriptApiModule.h"

// The task family of script functions.
class CScriptApiTask : public CScriptApiModule {
public:
    void registerFunctions() override;
};
