#pragma once
// The sound manager on the sound output: opens the device, keeps the pools of
// resources and players, keeps every busy player alive through its reference
// slot until its sound has ended, steps the players once per frame, and owns
// the lock that resource opening, stream refills and stream ends share.

#include "Core/File/RefPtr.h"
#include "Core/Types.h"
#include "Host/dsound/DirectSound.h"
#include "Sound/CSndMgr.h"
#include "Sound/CSndRes.h"
#include "Sound/SndInitParams.h"
#include "Sound/win/CSndPlayWin.h"

#include <memory>
#include <mutex>

namespace Plum::Sound {

class CSndMgrWin final : public CSndMgr {
public:
    explicit CSndMgrWin(const SndInitParams& params);
    ~CSndMgrWin() override;
    CSndMgrWin(const CSndMgrWin&) = delete;
    CSndMgrWin& operator=(const CSndMgrWin&) = delete;

    void createFromHandle(RefPtr<CSndRes>& out, RefPtr<CFileHandle> handle, u32 unused) override;
    void createFromFile(RefPtr<CSndRes>& out, const char* name, u32 unused) override;
    void createFromRaw(RefPtr<CSndRes>& out, const u8* block) override;
    void createFromText(RefPtr<CSndRes>& out, const char* text) override;
    void update() override;
    void freeRes(CSndRes* res) override;
    void freePlayer(CSndPlayer* player) override;
    bool keepRes(RefPtr<CSndRes> res) override;
    void reservedOp(u32) override {}
    void pauseAll() override;
    void resumeAll() override;
    void stopAll() override;
    bool isIdle() override;
    void init() override;
    CSndRes* allocRes() override;
    CSndPlayer* allocPlayer(u32 list) override;

    void playSound(RefPtr<CSndPlayer>& out, RefPtr<CSndRes> res, u8 levelA, u8 levelB, i32 loops, u32 a, u32 b,
        u32 c);
    void playSoundDetached(RefPtr<CSndRes> res, u8 levelA, u8 levelB, i32 loops, u32 a, u32 b, u32 c);

    // True once the device and the pools are ready.
    bool hasDevice() const { return m_device != nullptr; }
    dsound::IDirectSound8* device() const { return m_device; }

    // Resource opening, stream refills and stream ends.
    std::recursive_mutex lock;
    // The pools and lists, which the sound preload thread and the main thread
    // use together; the game's map of preloaded sounds shares it.
    std::recursive_mutex& poolLock() { return m_poolLock; }

    u32 playerCount = 0;
    u32 resourceCount = 0;
    u32 keepSlotCount = 0;
    std::unique_ptr<CSndPlayer[]> players;
    std::unique_ptr<CSndRes[]> resources;
    std::unique_ptr<RefPtr<CSndPlayer>[]> playerRefs;
    std::unique_ptr<RefPtr<CSndRes>[]> keepSlots;

    // Free counts, for tests and diagnostics.
    u32 freeResCount();
    u32 freePlayerCount();

private:
    // Takes a player and starts `res` on it; the player's reference slot holds it.
    CSndPlayer* start(u32 list, RefPtr<CSndRes>& res, u8 levelA, u8 levelB, i32 loops, u32 a, u32 b, u32 c);
    bool ownsPlayer(const CSndPlayWin* p) const;
    u32 indexOf(const CSndPlayWin* p) const;
    static void unlink(CSndPlayWin*& head, CSndPlayWin* p);
    static void pushFront(CSndPlayWin*& head, CSndPlayWin* p);
    template <class F> void forEachActive(F f);

    std::recursive_mutex m_poolLock;
    dsound::IDirectSound8* m_device = nullptr;
    dsound::IDirectSoundBuffer* m_primary = nullptr;
    CSndRes* m_resFree = nullptr;
    CSndRes* m_resUsed = nullptr;
    CSndPlayWin* m_playerFree = nullptr;
    CSndPlayWin* m_lists[2] = {nullptr, nullptr};
};

// The process-wide sound manager, set by sndInit and never cleared.
extern CSndMgrWin* g_sndMgr;

// Starts the sound manager (the defaults when `params` is null); 0.
i32 sndInit(const SndInitParams* params);
// The per-frame step.
void sndFrame();

} // namespace Plum::Sound
