#pragma once

#include "framework/ScriptMgr/CScriptApiModule.h"

// The draw family of script functions.
class CScriptApiDraw : public CScriptApiModule {
public:
    void registerFunctions() override;
};
