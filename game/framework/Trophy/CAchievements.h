#pragma once

#include "Core/Types.h"
#include "Host/steam/SteamApi.h"
#include "framework/Trophy/AchievementNames.h"

struct AchievementEntry {
    i32 number;
    const char* apiName;
    char name[128];
    char description[256];
    u8 achieved;
    i32 iconImage;
};

// The user's achievements: asks the store client for the stats once, takes the
// states and display texts when they arrive, and sets and stores achievements.
class CAchievements {
public:
    CAchievements();
    ~CAchievements();
    CAchievements(const CAchievements&) = delete;
    CAchievements& operator=(const CAchievements&) = delete;

    void onUserStatsReceived(steam::UserStatsReceived_t* data);
    void onUserStatsStored(steam::UserStatsStored_t* data);
    void onAchievementStored(steam::UserAchievementStored_t* data);

    // Sets and stores the achievement of `number` once the stats are there;
    // asked earlier, it is kept and set when they arrive.
    void unlock(i32 number);

    bool statsReceived() const { return m_statsReceived != 0; }
    const AchievementEntry* entry(i32 number) const;
    u64 gameId() const { return m_gameId; }

private:
    void setAndStore(const AchievementEntry& e);

    steam::CCallback<CAchievements, steam::UserStatsReceived_t> m_statsReceivedCallback;
    steam::CCallback<CAchievements, steam::UserStatsStored_t> m_statsStoredCallback;
    steam::CCallback<CAchievements, steam::UserAchievementStored_t> m_achievementStoredCallback;
    u64 m_gameId = 0;
    AchievementEntry* m_entries;
    i32 m_entryCount = kAchievementCount;
    u8 m_statsReceived = 0;
    AchievementEntry m_entryArray[kAchievementCount];
    bool m_pending[kAchievementCount] = {};
};
