// The game binary: registers the upward hooks, then runs the process entry.

#include "Core/App/WinMain.h"
#include "framework/App/CTemporaryScene.h"
#include "framework/App/GameMain.h"
#include "framework/App/SystemHooks.h"

namespace {

// TEMPORARY: the boot scene takes this place once the game flow exists.
CAppTask* makeFirstScene() { return new CTemporaryScene(); }

} // namespace

int main()
{
    setGameMain(&GameMain);
    g_systemHooks.createFirstScene = &makeFirstScene;
    // The process has no module handle of its own; any non-null value names it.
    auto* instance = reinterpret_cast<win32::HINSTANCE>(static_cast<std::uintptr_t>(0x400000));
    return WinMain(instance, nullptr, nullptr, 0);
}
