#pragma once
// A family's script functions: one table per family, which its module
// appends to the script host's function list.

#include "framework/Script/ScriptFunctionEntry.h"

#include <span>

using ScriptFunctionTable = std::span<const ScriptFunctionEntry>;

// Appends every entry, in order; nothing without a script host.
void appendScriptFunctions(ScriptFunctionTable table);
