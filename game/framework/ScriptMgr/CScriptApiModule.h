#pragma once
// One family of script functions. The script manager makes each module once,
// has it append its functions to the script host's function list and deletes
// it at once; a module keeps no state.

class CScriptApiModule {
public:
    virtual ~CScriptApiModule() = default;
    // Appends the family's entries with CScriptHost::addFunction.
    virtual void registerFunctions() = 0;
};
