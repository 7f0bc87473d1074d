#pragma once

#include "Core/Types.h"
#include "framework/GameData/SaveBlocks.h"

#include <array>
#include <vector>

// The player's progress and the save file savedata/savedata.sav: a fixed
// image of 7,164 bytes, flags packed as bits, every byte inverted on disk.
// Requests are made by writing `request` and stepped once per frame.
class CGameData {
public:
    static constexpr u32 kSaveSize = 7164;
    static constexpr const char* kSaveFolder = "savedata";
    static constexpr const char* kSavePath = "savedata/savedata.sav";

    enum Request : i32 { kNone = 0, kIdle = 1, kSave = 2, kLoad = 3, kDelete = 4, kFinished = 5 };
    enum Result : i32 { kResultNone = 0, kResultSuccess = 1, kResultFailure = 2 };

    CGameData();
    ~CGameData();
    CGameData(const CGameData&) = delete;
    CGameData& operator=(const CGameData&) = delete;

    // One step of the current request.
    void processSaveRequest();

    // The save image of the current blocks (not inverted).
    std::vector<u8> buildImage() const;
    // Loads the blocks from an image of exactly kSaveSize bytes (not inverted).
    void loadImage(const u8* image);

    void resetAll();

    i32 request = kNone;
    i32 step = 0;
    i32 saveSize = 0;
    CFlagBlock* flags;
    CItemBlock* items;
    CSoundLevelBlock* soundLevels;
    CTrophyBlock* achievements;
    CLocationBlock* location;
    CCounterBlock* counters;
    CPlaceStateBlock* placeState;
    u8 exists = 0;
    i32 result = kResultNone;

private:
    void saveStep();
    void load();
    void remove();

    bool m_lastWriteOk = false;
    // A save file of the wrong size was found: the next save keeps it aside first.
    bool m_damagedFileSeen = false;
};

void invertSaveImage(u8* image);

extern CGameData* g_gameData;
