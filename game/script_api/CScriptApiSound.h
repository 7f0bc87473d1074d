#pragma once

#include "framework/ScriptMgr/CScriptApiModule.h"

// The sound family of script functions.
class CScriptApiSound : public CScriptApiModule {
public:
    void registerFunctions() override;
};
