/*
 * Mirrors the Steam client's achievement states and texts in a local table and sends unlocks back.
 * The constructor registers three callbacks, fills the table and requests the stats;
 * onUserStatsReceived later copies the answers in and sends the unlocks that waited. From then on
 * unlock goes straight to setAndStore. m_pending runs parallel to m_entries, so one index serves
 * both.
 */
#include "framework/Trophy/CAchievements.h"

#include "Host/win32/DebugOutput.h"

#include <cstdio>
#include <cstring>
#include <string>

CAchievements::CAchievements() : m_entries(m_entryArray)
{
    // Each callback is bound to its method before it is registered, so a notification cannot find
    // it without a target.
    m_statsReceivedCallback.bind(this, &CAchievements::onUserStatsReceived);
    m_statsStoredCallback.bind(this, &CAchievements::onUserStatsStored);
    m_achievementStoredCallback.bind(this, &CAchievements::onAchievementStored);
    steam::SteamAPI_RegisterCallback(&m_statsReceivedCallback, steam::UserStatsReceived_t::k_iCallback);
    steam::SteamAPI_RegisterCallback(&m_statsStoredCallback, steam::UserStatsStored_t::k_iCallback);
    steam::SteamAPI_RegisterCallback(&m_achievementStoredCallback, steam::UserAchievementStored_t::k_iCallback);

    for (i32 i = 0; i < kAchievementCount; ++i) {
        AchievementEntry& e = m_entryArray[i];
        e.number = i;
        e.apiName = g_achievementApiNames[i];
        e.name[0] = '\0';
        e.description[0] = '\0';
        e.achieved = 0;
        e.iconImage = 0;
    }
    // The callbacks ignore notifications whose gameId differs from this one. It is 0 without the
    // utils interface.
    m_gameId = steam::SteamUtils() ? steam::SteamUtils()->GetAppID() : 0;
    if (steam::SteamUserStats() && steam::SteamUser() && steam::SteamUser()->BLoggedOn())
        steam::SteamUserStats()->RequestCurrentStats();
}

CAchievements::~CAchievements()
{
    // The callbacks are members, so the client must drop its pointers to them before their memory
    // goes.
    steam::SteamAPI_UnregisterCallback(&m_statsReceivedCallback);
    steam::SteamAPI_UnregisterCallback(&m_statsStoredCallback);
    steam::SteamAPI_UnregisterCallback(&m_achievementStoredCallback);
}

void CAchievements::onUserStatsReceived(steam::UserStatsReceived_t* data)
{
    if (!data || data->gameId != m_gameId)
        return;
    // A failure leaves m_statsReceived as it was; while that is 0, unlocks keep waiting in
    // m_pending.
    if (data->result != steam::k_EResultOK) {
        char text[64];
        std::snprintf(text, sizeof text, "RequestStats - failed, %d\n", static_cast<int>(data->result));
        win32::OutputDebugStringA(text);
        return;
    }
    win32::OutputDebugStringA("Received stats and achievements from Steam\n");
    m_statsReceived = 1;
    steam::ISteamUserStats* stats = steam::SteamUserStats();
    for (i32 i = 0; i < m_entryCount; ++i) {
        AchievementEntry& e = m_entries[i];
        bool achieved = false;
        stats->GetAchievement(e.apiName, &achieved);
        e.achieved = achieved ? 1 : 0;
        // Passing the text through "%s" keeps a percent sign in it from being read as a format. It
        // is cut to 127 bytes plus the terminator.
        std::snprintf(e.name, sizeof e.name, "%s", stats->GetAchievementDisplayAttribute(e.apiName, "name"));
        std::snprintf(e.description, sizeof e.description, "%s",
            stats->GetAchievementDisplayAttribute(e.apiName, "desc"));
    }
    // Unlocks asked for before the stats came are not lost.
    for (i32 i = 0; i < m_entryCount; ++i) {
        // The mark is cleared as the unlock is sent, so a second stats notification does not send
        // it again.
        if (m_pending[i]) {
            m_pending[i] = false;
            setAndStore(m_entries[i]);
        }
    }
}

void CAchievements::onUserStatsStored(steam::UserStatsStored_t* data)
{
    if (!data || data->gameId != m_gameId)
        return;
    if (data->result == steam::k_EResultOK) {
        win32::OutputDebugStringA("Stored stats for Steam\n");
    } else {
        char text[64];
        std::snprintf(text, sizeof text, "StatsStored - failed, %d\n", static_cast<int>(data->result));
        win32::OutputDebugStringA(text);
    }
}

void CAchievements::onAchievementStored(steam::UserAchievementStored_t* data)
{
    if (data && data->gameId == m_gameId)
        win32::OutputDebugStringA("Stored Achievement for Steam\n");
}

const AchievementEntry* CAchievements::entry(i32 number) const
{
    for (i32 i = 0; i < m_entryCount; ++i)
        if (m_entries[i].number == number)
            return &m_entries[i];
    return nullptr;
}

void CAchievements::unlock(i32 number)
{
    const AchievementEntry* e = entry(number);
    if (!e)
        return;
    if (!m_statsReceived) {
        // The pointer difference is the entry's index; asking twice just sets the same mark again.
        m_pending[e - m_entries] = true;
        return;
    }
    setAndStore(*e);
}

void CAchievements::setAndStore(const AchievementEntry& e)
{
    steam::ISteamUserStats* stats = steam::SteamUserStats();
    if (!stats)
        return;
    // SetAchievement changes the client's local copy; StoreStats sends it to Steam, and the
    // outcome comes back through the stored callbacks.
    stats->SetAchievement(e.apiName);
    stats->StoreStats();
}
