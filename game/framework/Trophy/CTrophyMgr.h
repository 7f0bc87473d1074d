#pragma once

#include "Core/Types.h"
#include "Host/steam/SteamApi.h"

class CAchievements;

// Watches the store overlay (the game takes no input while it is shown) and
// owns the achievements object.
class CTrophyMgr final : public steam::CCallbackBase {
public:
    CTrophyMgr();
    ~CTrophyMgr() override;

    void Run(void* param, bool ioFailure, u64 call) override;
    void Run(void* param) override;
    int GetCallbackSizeBytes() override { return 1; }

    void onOverlayActivated(const steam::GameOverlayActivated_t* data);
    // Unlocks achievement `number` (0..32); other numbers do nothing.
    void unlock(i32 number);

    u8 reserved[2] = {0, 0};
    u8 overlayActive = 0;
    CAchievements* achievements = nullptr;
};

extern CTrophyMgr* g_trophyMgr;

// Start-up: makes the watcher, registers it for the overlay notification and
// gives it its achievements object. Neither is deleted before the process ends.
CTrophyMgr* createOverlayWatcher();

// True while game input is held back by the overlay.
bool overlayBlocksInput();
