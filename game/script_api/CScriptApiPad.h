#pragma once

#include "framework/ScriptMgr/CScriptApiModule.h"

// The pad family of script functions.
class CScriptApiPad : public CScriptApiModule {
public:
    void registerFunctions() override;
};
