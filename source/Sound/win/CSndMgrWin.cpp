/*
 * Runs the sound layer from fixed arrays of resources and players, threaded into free and used
 * lists, so playing a sound takes an entry instead of allocating one. A create call takes a
 * resource and opens it; start() then takes a player, attaches the resource, plays it and stores a
 * reference in the player's slot. update() steps the players each frame and clears the slot of one
 * that is no longer busy. When the last reference goes, the player comes back through
 * freePlayer(). List changes are made under m_poolLock.
 */
#include "Sound/win/CSndMgrWin.h"

#include "Core/File/FileMgr.h"
#include "Sound/SndLog.h"

#include <new>

namespace Plum::Sound {

using namespace dsound;

CSndMgrWin* g_sndMgr = nullptr;

// The result is 0 even when the manager could not be allocated; g_sndMgr is then null and
// sndFrame() does nothing.
i32 sndInit(const SndInitParams* params)
{
    SndInitParams p = params ? *params : SndInitParams{};
    g_sndMgr = new (std::nothrow) CSndMgrWin(p);
    return 0;
}

void sndFrame()
{
    if (g_sndMgr)
        g_sndMgr->update();
}

CSndMgrWin::CSndMgrWin(const SndInitParams& params)
    : playerCount(params.players), resourceCount(params.resources), keepSlotCount(params.keepSlots),
      players(new CSndPlayer[params.players]), resources(new CSndRes[params.resources]),
      playerRefs(new RefPtr<CSndPlayer>[params.players]), keepSlots(new RefPtr<CSndRes>[params.keepSlots])
{
    init();
}

// stopAll() comes first because it waits for the stream threads, which use both players and
// resources. The explicit reset of the players matters too: members are destroyed in reverse order
// of declaration, which would take the resources away first.
CSndMgrWin::~CSndMgrWin()
{
    stopAll();
    for (u32 i = 0; i < playerCount; ++i)
        playerRefs[i] = nullptr;
    for (u32 i = 0; i < keepSlotCount; ++i)
        keepSlots[i] = nullptr;
    // Players hold references into the resource pool: they go while it stands.
    players.reset();
    if (m_primary)
        m_primary->Release();
    if (m_device)
        m_device->Release();
    m_primary = nullptr;
    m_device = nullptr;
}

// The lists are linked only after the whole device set-up has succeeded. On an early return they
// stay empty, so allocRes() and allocPlayer() give null and the create and play calls yield
// nothing, with no device check of their own.
void CSndMgrWin::init()
{
    static const char* const kFn = "Plum::Sound::CSndMgrWin::init";
    IDirectSound8* device = nullptr;
    if (!succeeded(DirectSoundCreate8(nullptr, &device, nullptr)) || !device)
        return;

    // The output is not tied to a window here, so no window is passed.
    // Without the set-up below the game runs silent, as without a device: a
    // player who cannot have the output for himself can still play.
    HRESULT hr = device->SetCooperativeLevel(nullptr, DSSCL_PRIORITY);
    if (!succeeded(hr)) {
        sndLog(2, kSndMgrWinFile, __LINE__, kFn, withCode("SetCooperativeLevel failed!", hr));
        device->Release();
        return;
    }
    DSBUFFERDESC desc{sizeof(DSBUFFERDESC), DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr, nullptr};
    IDirectSoundBuffer* primary = nullptr;
    hr = device->CreateSoundBuffer(&desc, &primary, nullptr);
    if (!succeeded(hr)) {
        sndLog(2, kSndMgrWinFile, __LINE__, kFn, withCode("CreateSoundBuffer failed!", hr));
        device->Release();
        return;
    }
    // Stereo 16-bit PCM at 44100 Hz: a frame is 2 x 2 = 4 bytes, and 44100 x 4 = 176400 bytes per
    // second.
    WAVEFORMATEX format{WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
    hr = primary->SetFormat(&format);
    if (!succeeded(hr)) {
        sndLog(2, kSndMgrWinFile, __LINE__, kFn, withCode("SetFormat failed!", hr));
        primary->Release();
        device->Release();
        return;
    }
    m_device = device;
    m_primary = primary;

    std::lock_guard<std::recursive_mutex> guard(m_poolLock);
    for (u32 i = 0; i < resourceCount; ++i) {
        resources[i].prev = i ? &resources[i - 1] : nullptr;
        resources[i].next = i + 1 < resourceCount ? &resources[i + 1] : nullptr;
    }
    m_resFree = resourceCount ? &resources[0] : nullptr;
    m_resUsed = nullptr;
    for (u32 i = 0; i < playerCount; ++i) {
        players[i].prev = i ? &players[i - 1] : nullptr;
        players[i].next = i + 1 < playerCount ? &players[i + 1] : nullptr;
    }
    m_playerFree = playerCount ? &players[0] : nullptr;
    m_lists[0] = m_lists[1] = nullptr;
}

// ---- pools ----------------------------------------------------------------

void CSndMgrWin::unlink(CSndPlayWin*& head, CSndPlayWin* p)
{
    // An entry without a predecessor moves the head only if it really is the head. Its own links
    // are cleared at the end, so it can go straight into another list.
    if (p->prev)
        p->prev->next = p->next;
    else if (head == p)
        head = p->next;
    if (p->next)
        p->next->prev = p->prev;
    p->next = p->prev = nullptr;
}

// The caller holds m_poolLock and has already unlinked p; old links are overwritten, not repaired.
void CSndMgrWin::pushFront(CSndPlayWin*& head, CSndPlayWin* p)
{
    p->prev = nullptr;
    p->next = head;
    if (head)
        head->prev = p;
    head = p;
}

// The entry comes back with its reference count untouched, so the caller must take the first
// reference. Null means the pool is used up.
CSndRes* CSndMgrWin::allocRes()
{
    std::lock_guard<std::recursive_mutex> guard(m_poolLock);
    CSndRes* r = m_resFree;
    if (!r)
        return nullptr;
    m_resFree = r->next;
    if (m_resFree)
        m_resFree->prev = nullptr;
    r->prev = nullptr;
    r->next = m_resUsed;
    if (m_resUsed)
        m_resUsed->prev = r;
    m_resUsed = r;
    return r;
}

void CSndMgrWin::freeRes(CSndRes* r)
{
    // Only addresses inside this pool are accepted. The entry is expected to be on the used list.
    if (!r || r < &resources[0] || r >= &resources[0] + resourceCount)
        return;
    std::lock_guard<std::recursive_mutex> guard(m_poolLock);
    if (r->prev)
        r->prev->next = r->next;
    else if (m_resUsed == r)
        m_resUsed = r->next;
    if (r->next)
        r->next->prev = r->prev;
    r->prev = nullptr;
    r->next = m_resFree;
    if (m_resFree)
        m_resFree->prev = r;
    m_resFree = r;
}

bool CSndMgrWin::ownsPlayer(const CSndPlayWin* p) const
{
    const CSndPlayWin* first = &players[0];
    return playerCount && p >= first && p < static_cast<const CSndPlayWin*>(&players[0] + playerCount);
}

// The cast to the element type comes before the subtraction, since pool steps are CSndPlayer
// sized. The index also picks the player's entry in playerRefs.
u32 CSndMgrWin::indexOf(const CSndPlayWin* p) const
{
    return static_cast<u32>(static_cast<const CSndPlayer*>(p) - &players[0]);
}

// List 0 holds players whose caller gets a reference, list 1 the detached ones; any non-zero
// argument means list 1.
CSndPlayer* CSndMgrWin::allocPlayer(u32 list)
{
    std::lock_guard<std::recursive_mutex> guard(m_poolLock);
    CSndPlayWin* p = m_playerFree;
    if (!p)
        return nullptr;
    unlink(m_playerFree, p);
    pushFront(m_lists[list ? 1 : 0], p);
    return static_cast<CSndPlayer*>(p);
}

void CSndMgrWin::freePlayer(CSndPlayer* player)
{
    CSndPlayWin* p = player;
    if (!p || !ownsPlayer(p))
        return;
    std::lock_guard<std::recursive_mutex> guard(m_poolLock);
    // Both busy lists are searched because a player does not record which one it is on. One that
    // is already free is found in neither and stays where it is.
    for (CSndPlayWin*& head : m_lists) {
        for (CSndPlayWin* q = head; q; q = q->next) {
            if (q == p) {
                unlink(head, p);
                pushFront(m_playerFree, p);
                return;
            }
        }
    }
}

u32 CSndMgrWin::freeResCount()
{
    std::lock_guard<std::recursive_mutex> guard(m_poolLock);
    u32 n = 0;
    for (CSndRes* r = m_resFree; r; r = r->next)
        ++n;
    return n;
}

u32 CSndMgrWin::freePlayerCount()
{
    std::lock_guard<std::recursive_mutex> guard(m_poolLock);
    u32 n = 0;
    for (CSndPlayWin* p = m_playerFree; p; p = p->next)
        ++n;
    return n;
}

// A kept resource lives until the end of the next update(), which empties the slots. False means
// that nothing was stored.
bool CSndMgrWin::keepRes(RefPtr<CSndRes> res)
{
    std::lock_guard<std::recursive_mutex> guard(m_poolLock);
    for (u32 i = 0; i < keepSlotCount; ++i) {
        if (!keepSlots[i]) {
            keepSlots[i] = std::move(res);
            return true;
        }
    }
    // No slot: the caller keeps its reference and tears the resource down.
    res.detach();
    return false;
}

// ---- creation -------------------------------------------------------------

void CSndMgrWin::createFromHandle(RefPtr<CSndRes>& out, RefPtr<CFileHandle> handle, u32)
{
    out = nullptr;
    if (!handle)
        return;
    CSndRes* r = allocRes();
    if (!r)
        return;
    if (r->refCount.load() != 0)
        return;
    // The reference is taken before opening, so the caller gets a resource even when its data
    // cannot be played.
    out.assign(r);
    r->open(std::move(handle));
}

void CSndMgrWin::createFromFile(RefPtr<CSndRes>& out, const char* name, u32 unused)
{
    out = nullptr;
    if (!g_fileMgr || !name)
        return;
    RefPtr<CFileHandle> handle;
    g_fileMgr->open(handle, name, 1, 1, 0, 1);
    createFromHandle(out, std::move(handle), unused);
}

void CSndMgrWin::createFromRaw(RefPtr<CSndRes>& out, const u8* block)
{
    out = nullptr;
    if (!block)
        return;
    CSndRes* r = allocRes();
    if (!r)
        return;
    out.assign(r);
    r->openRaw(block);
}

void CSndMgrWin::createFromText(RefPtr<CSndRes>& out, const char* text)
{
    out = nullptr;
    if (!text)
        return;
    CSndRes* r = allocRes();
    if (!r)
        return;
    out.assign(r);
    r->openText(*text ? text : "T40L1R&R&R");
}

// ---- playing --------------------------------------------------------------

CSndPlayer* CSndMgrWin::start(u32 list, RefPtr<CSndRes>& res, u8 levelA, u8 levelB, i32 loops, u32 a, u32 b,
    u32 c)
{
    // A null resource takes no player.
    if (!res)
        return nullptr;
    // With all players busy the new sound is dropped; no running sound is cut off for it.
    CSndPlayer* p = allocPlayer(list);
    if (!p)
        return nullptr;
    // Attaching must come before play(), which does nothing without a resource.
    p->attach(res);
    p->play(loops, a, levelA, levelB, b, c);
    // This reference keeps the player out of the free list until update() finds it no longer busy,
    // even if the caller holds none.
    playerRefs[indexOf(p)].assign(p);
    return p;
}

void CSndMgrWin::playSound(RefPtr<CSndPlayer>& out, RefPtr<CSndRes> res, u8 levelA, u8 levelB, i32 loops, u32 a,
    u32 b, u32 c)
{
    out.assign(start(0, res, levelA, levelB, loops, a, b, c));
}

void CSndMgrWin::playSoundDetached(RefPtr<CSndRes> res, u8 levelA, u8 levelB, i32 loops, u32 a, u32 b, u32 c)
{
    // An endless sound is refused here, because the caller gets no player with which to stop it.
    if (loops < 0)
        return;
    start(1, res, levelA, levelB, loops, a, b, c);
}

template <class F>
void CSndMgrWin::forEachActive(F f)
{
    // The successor is read before the callback runs, so the callback may free the current player.
    for (u32 list : {1u, 0u}) {
        for (CSndPlayWin* p = m_lists[list]; p;) {
            CSndPlayWin* next = p->next;
            f(static_cast<CSndPlayer*>(p), list);
            p = next;
        }
    }
}

// A sound's end takes two steps: run() stops the player in one frame, and the next update() finds
// it idle and drops its slot. If the caller still holds a reference, the player stays off the free
// list until that goes too.
void CSndMgrWin::update()
{
    for (u32 list : {1u, 0u}) {
        for (CSndPlayWin* p = m_lists[list]; p;) {
            // Taken first: releasing the last reference moves p to the free list.
            CSndPlayWin* next = p->next;
            RefPtr<CSndPlayer>& ref = playerRefs[indexOf(p)];
            if (!p->isBusy())
                ref = nullptr;
            else if (list == 0 && !ref)
                ref.assign(static_cast<CSndPlayer*>(p));
            // A player freed just above also gets here; run() returns at once because it is not
            // busy.
            p->run();
            p = next;
        }
    }
    // The lock is recursive, so a release here that leads back into freeRes() on this thread does
    // not block itself.
    std::lock_guard<std::recursive_mutex> guard(m_poolLock);
    for (u32 i = 0; i < keepSlotCount; ++i)
        keepSlots[i] = nullptr;
}

void CSndMgrWin::pauseAll()
{
    forEachActive([](CSndPlayer* p, u32) { p->pause(); });
}

void CSndMgrWin::resumeAll()
{
    forEachActive([](CSndPlayer* p, u32) { p->resume(); });
}

void CSndMgrWin::stopAll()
{
    // Stopping a stream waits for its thread, so this call can block.
    forEachActive([](CSndPlayer* p, u32) { p->stop(); });
}

bool CSndMgrWin::isIdle()
{
    bool idle = true;
    // The walk goes on after a busy player is found, so the hook runs for the remaining players as
    // well.
    forEachActive([&](CSndPlayer* p, u32) {
        p->statusHook();
        if (p->isBusy())
            idle = false;
    });
    return idle;
}

} // namespace Plum::Sound
