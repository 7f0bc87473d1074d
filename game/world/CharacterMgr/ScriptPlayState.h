#pragma once
// What the script manager says about play that the passes and draws obey: a
// cut-scene is running, a gimmick occupies the player.

#include "framework/ScriptMgr/CScriptMgr.h"

inline bool demoRunning() { return g_scriptMgr && g_scriptMgr->demoState == CScriptMgr::kDemoRunning; }

inline bool occupationHeld() { return g_scriptMgr && g_scriptMgr->isOccupied(); }
