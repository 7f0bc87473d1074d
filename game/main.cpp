// The game binary: registers the upward hooks, then runs the process entry.

#include "Core/App/WinMain.h"
#include "flow/Menu/CMenuMgr.h"
#include "framework/App/GameMain.h"
#include "framework/App/SystemHooks.h"
#include "framework/Boot/CStandInBootScene.h"
#include "script_api/ScriptApiModules.h"
#include "script_api/ScriptConstants.h"

namespace {

// STAND-IN: the boot scene of the game flow takes this place once it exists.
CAppTask* makeFirstScene() { return new CStandInBootScene(); }

} // namespace

int main()
{
    setGameMain(&GameMain);
    g_systemHooks.createFirstScene = &makeFirstScene;
    g_systemHooks.deleteMenuMgr = &deleteMenuMgr;
    g_scriptApiHooks = {&makeScriptApiModule, &registerScriptConstants};
    // The process has no module handle of its own; any non-null value names it.
    auto* instance = reinterpret_cast<win32::HINSTANCE>(static_cast<std::uintptr_t>(0x400000));
    return WinMain(instance, nullptr, nullptr, 0);
}
