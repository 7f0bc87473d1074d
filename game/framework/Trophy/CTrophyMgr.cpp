/*
 * Relays Steam's overlay notification into a flag that holds back game input, and passes unlocks
 * on to the achievements object. createOverlayWatcher builds both objects and sets g_trophyMgr;
 * before that overlayBlocksInput answers false.
 */
#include "framework/Trophy/CTrophyMgr.h"

#include "framework/Trophy/CAchievements.h"

CTrophyMgr* g_trophyMgr = nullptr;

CTrophyMgr::CTrophyMgr() = default;

CTrophyMgr::~CTrophyMgr() { steam::SteamAPI_UnregisterCallback(this); }

void CTrophyMgr::Run(void* param, bool, u64) { Run(param); }

// The client hands over an untyped pointer; the cast fits because createOverlayWatcher registers
// the object under the GameOverlayActivated_t number.
void CTrophyMgr::Run(void* param) { onOverlayActivated(static_cast<const steam::GameOverlayActivated_t*>(param)); }

void CTrophyMgr::onOverlayActivated(const steam::GameOverlayActivated_t* data)
{
    if (data)
        overlayActive = data->active != 0 ? 1 : 0;
}

void CTrophyMgr::unlock(i32 number)
{
    if (achievements)
        achievements->unlock(number);
}

CTrophyMgr* createOverlayWatcher()
{
    auto* watcher = new CTrophyMgr();
    steam::SteamAPI_RegisterCallback(watcher, steam::GameOverlayActivated_t::k_iCallback);
    watcher->achievements = new CAchievements();
    g_trophyMgr = watcher;
    return watcher;
}

bool overlayBlocksInput() { return g_trophyMgr && g_trophyMgr->overlayActive; }
