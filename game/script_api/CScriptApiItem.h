#pragma once

#include "framework/ScriptMgr/CScriptApiModule.h"

// The item family of script functions.
class CScriptApiItem : public CScriptApiModule {
public:
    void registerFunctions() override;
};
