#pragma once

#include "framework/ScriptMgr/CScriptApiModule.h"

// The event family of script functions.
class CScriptApiEvent : public CScriptApiModule {
public:
    void registerFunctions() override;
};
