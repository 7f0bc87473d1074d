#include "Host/steam/SteamApi.h"

#include "Host/host/AtomicFile.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace steam {
namespace {

constexpr std::uint32_t kAppId = 1;
const char* const kFolder = "savedata";
const char* const kFile = "savedata/achievements.dat";

struct Pending {
    int id;
    std::vector<unsigned char> data;
};

struct State {
    std::mutex mutex;
    std::vector<std::pair<int, CCallbackBase*>> callbacks;
    std::deque<Pending> pending;
    std::set<std::string> achieved;
    bool loggedOn = true;
    bool statsRequested = false;
    bool holdStats = false;
    bool failNextStats = false;
};

State& state()
{
    static State s;
    return s;
}

template <class T>
void post(State& s, const T& value)
{
    Pending p{T::k_iCallback, std::vector<unsigned char>(sizeof(T))};
    std::memcpy(p.data.data(), &value, sizeof(T));
    s.pending.push_back(std::move(p));
}

void loadAchieved(State& s)
{
    s.achieved.clear();
    std::ifstream in(kFile);
    std::string line;
    while (std::getline(in, line)) {
        // Every CR before the line end goes: a name kept with one would be
        // stored back as a plain CR LF line and read as another name.
        while (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.size() < 128)
            s.achieved.insert(line);
    }
}

bool saveAchieved(State& s)
{
    ::mkdir(kFolder, 0755);
    std::string text;
    for (const std::string& name : s.achieved)
        text += name + "\n";
    return host::writeFileAtomically(kFile, text.data(), text.size());
}

class Utils final : public ISteamUtils {
public:
    std::uint32_t GetAppID() override { return kAppId; }
};

class User final : public ISteamUser {
public:
    bool BLoggedOn() override
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        return state().loggedOn;
    }
};

class UserStats final : public ISteamUserStats {
public:
    bool RequestCurrentStats() override
    {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.loggedOn)
            return false;
        loadAchieved(s);
        s.statsRequested = true;
        return true;
    }
    bool GetAchievement(const char* name, bool* achieved) override
    {
        if (!name || !achieved)
            return false;
        std::lock_guard<std::mutex> lock(state().mutex);
        *achieved = state().achieved.count(name) != 0;
        return true;
    }
    const char* GetAchievementDisplayAttribute(const char* name, const char* key) override
    {
        // The stand-in has no display texts of its own: the name shows as itself.
        if (name && key && std::strcmp(key, "name") == 0)
            return name;
        return "";
    }
    bool SetAchievement(const char* name) override
    {
        if (!name || !*name || std::strlen(name) >= 128)
            return false;
        std::lock_guard<std::mutex> lock(state().mutex);
        state().achieved.insert(name);
        m_lastSet = name;
        return true;
    }
    bool StoreStats() override
    {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        bool ok = saveAchieved(s);
        post(s, UserStatsStored_t{kAppId, ok ? k_EResultOK : k_EResultFail});
        if (ok && !m_lastSet.empty()) {
            UserAchievementStored_t stored{};
            stored.gameId = kAppId;
            std::strncpy(stored.achievementName, m_lastSet.c_str(), sizeof stored.achievementName - 1);
            post(s, stored);
        }
        m_lastSet.clear();
        return ok;
    }

private:
    std::string m_lastSet;
};

Utils g_utils;
User g_user;
UserStats g_userStats;

} // namespace

void SteamAPI_RegisterCallback(CCallbackBase* callback, int id)
{
    if (!callback)
        return;
    callback->callbackId = id;
    std::lock_guard<std::mutex> lock(state().mutex);
    state().callbacks.emplace_back(id, callback);
}

void SteamAPI_UnregisterCallback(CCallbackBase* callback)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    auto& cbs = state().callbacks;
    cbs.erase(std::remove_if(cbs.begin(), cbs.end(), [&](const auto& e) { return e.second == callback; }), cbs.end());
}

void SteamAPI_RunCallbacks()
{
    State& s = state();
    std::deque<Pending> due;
    std::vector<std::pair<int, CCallbackBase*>> callbacks;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.statsRequested && !s.holdStats) {
            s.statsRequested = false;
            post(s, UserStatsReceived_t{kAppId, s.failNextStats ? k_EResultFail : k_EResultOK});
            s.failNextStats = false;
        }
        due.swap(s.pending);
        callbacks = s.callbacks;
    }
    for (Pending& p : due)
        for (auto& [id, cb] : callbacks)
            if (id == p.id)
                cb->Run(p.data.data());
}

ISteamUtils* SteamUtils() { return &g_utils; }
ISteamUser* SteamUser() { return &g_user; }
ISteamUserStats* SteamUserStats() { return &g_userStats; }

} // namespace steam

namespace host::test {

void steamReset()
{
    auto& s = steam::state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.callbacks.clear();
    s.pending.clear();
    s.achieved.clear();
    s.loggedOn = true;
    s.statsRequested = false;
    s.holdStats = false;
    s.failNextStats = false;
}

void steamSetLoggedOn(bool loggedOn)
{
    std::lock_guard<std::mutex> lock(steam::state().mutex);
    steam::state().loggedOn = loggedOn;
}

void steamHoldStats(bool hold)
{
    std::lock_guard<std::mutex> lock(steam::state().mutex);
    steam::state().holdStats = hold;
}

void steamFailNextStats()
{
    std::lock_guard<std::mutex> lock(steam::state().mutex);
    steam::state().failNextStats = true;
}

void steamPostOverlay(bool active)
{
    std::lock_guard<std::mutex> lock(steam::state().mutex);
    steam::post(steam::state(), steam::GameOverlayActivated_t{static_cast<std::uint8_t>(active ? 1 : 0)});
}

} // namespace host::test
