#pragma once
// The script functions live in the script API library, above this one: the
// game's main registers how to make each module and how to register the
// script constants before the script manager is made.

#include "Core/Types.h"

class CScriptApiModule;

// The modules in the order the script manager registers them.
enum class ScriptApiModuleId : i32 {
    Task,
    Character,
    Pad,
    Sound,
    Map,
    Math,
    Item,
    Gimmick,
    Event,
    Draw,
    ScriptDemo,
    GameData,
    Count,
};

struct ScriptApiHooks {
    // A new module of that family (the caller deletes it); null when unknown.
    CScriptApiModule* (*makeModule)(ScriptApiModuleId id) = nullptr;
    // Empties the host's constant list and appends the constants and the terminator.
    void (*registerConstants)() = nullptr;
};

extern ScriptApiHooks g_scriptApiHooks;
