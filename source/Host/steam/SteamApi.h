#pragma once
// A local stand-in for the store client's interface: callback registration and
// dispatch, the user-stats calls the game makes, and the overlay notification.
// Stats arrive on the first callback run after they are requested, the overlay
// is never shown, and unlocked achievements are kept in savedata/achievements.dat
// (one API name per line), replaced atomically on every store.

#include <cstdint>

namespace steam {

enum EResult : int {
    k_EResultOK = 1,
    k_EResultFail = 2,
};

struct GameOverlayActivated_t {
    static constexpr int k_iCallback = 331;
    std::uint8_t active;
};

struct UserStatsReceived_t {
    static constexpr int k_iCallback = 1101;
    std::uint64_t gameId;
    EResult result;
};

struct UserStatsStored_t {
    static constexpr int k_iCallback = 1102;
    std::uint64_t gameId;
    EResult result;
};

struct UserAchievementStored_t {
    static constexpr int k_iCallback = 1103;
    std::uint64_t gameId;
    char achievementName[128];
};

// The base of every callback object: the dispatcher calls Run with the
// callback's structure.
class CCallbackBase {
public:
    virtual ~CCallbackBase() = default;
    virtual void Run(void* param, bool ioFailure, std::uint64_t call) = 0;
    virtual void Run(void* param) = 0;
    virtual int GetCallbackSizeBytes() = 0;

    std::uint8_t callbackFlags = 0;
    int callbackId = 0;
};

// Calls `method` of `owner` for callbacks of type T.
template <class Owner, class T>
class CCallback final : public CCallbackBase {
public:
    using Method = void (Owner::*)(T*);
    CCallback() = default;
    void bind(Owner* owner, Method method)
    {
        m_owner = owner;
        m_method = method;
    }
    void Run(void* param, bool, std::uint64_t) override { Run(param); }
    void Run(void* param) override
    {
        if (m_owner)
            (m_owner->*m_method)(static_cast<T*>(param));
    }
    int GetCallbackSizeBytes() override { return static_cast<int>(sizeof(T)); }

private:
    Owner* m_owner = nullptr;
    Method m_method = nullptr;
};

void SteamAPI_RegisterCallback(CCallbackBase* callback, int id);
void SteamAPI_UnregisterCallback(CCallbackBase* callback);
// Delivers every pending callback to the objects registered for its id.
void SteamAPI_RunCallbacks();

class ISteamUtils {
public:
    virtual ~ISteamUtils() = default;
    virtual std::uint32_t GetAppID() = 0;
};

class ISteamUser {
public:
    virtual ~ISteamUser() = default;
    virtual bool BLoggedOn() = 0;
};

class ISteamUserStats {
public:
    virtual ~ISteamUserStats() = default;
    virtual bool RequestCurrentStats() = 0;
    virtual bool GetAchievement(const char* name, bool* achieved) = 0;
    virtual const char* GetAchievementDisplayAttribute(const char* name, const char* key) = 0;
    virtual bool SetAchievement(const char* name) = 0;
    virtual bool StoreStats() = 0;
};

ISteamUtils* SteamUtils();
ISteamUser* SteamUser();
ISteamUserStats* SteamUserStats();

} // namespace steam

namespace host::test {

// Puts the stand-in back to its start state (no callbacks, nothing requested,
// logged on, stats delivered at the next run).
void steamReset();
void steamSetLoggedOn(bool loggedOn);
// While held, requested stats are not delivered (as when the client is slow).
void steamHoldStats(bool hold);
// Makes the next stats delivery report a failure.
void steamFailNextStats();
// Posts an overlay notification for the next callback run.
void steamPostOverlay(bool active);

} // namespace host::test
