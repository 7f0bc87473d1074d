#pragma once

#include "framework/ScriptMgr/CScriptApiModule.h"

// The math family of script functions.
class CScriptApiMath : public CScriptApiModule {
public:
    void registerFunctions() override;
};
