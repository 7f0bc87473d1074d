#pragma once

#include "framework/ScriptMgr/CScriptApiModule.h"

// The gimmick family of script functions.
class CScriptApiGimmick : public CScriptApiModule {
public:
    void registerFunctions() override;
};
