// The game binary: registers the upward hooks, then runs the process entry.

#include "Core/App/WinMain.h"
#include "app/GameHooks.h"
#include "replay/ReplayMode.h"

int main()
{
    registerGameHooks();
    // Test-only; nothing unless VW_REPLAY is set.
    installReplayMode();
    return WinMain(gameInstance(), nullptr, nullptr, 0);
}
