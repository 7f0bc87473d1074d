#pragma once
// The boot scene in a test: the menus' world without its managers (the boot
// makes its own), a private gamedata/ with the start-up script, the sound
// pack and table, and a save file unless a test leaves it out. Frames run
// the file poll and the resource step, then the boot's update.

#include "flow/support/MenuTestWorld.h"

#include "flow/Boot/CBootTask.h"
#include "framework/GameData/CGameData.h"
#include "framework/Screen/CScreenView.h"
#include "framework/Script/CScriptHost.h"
#include "framework/ScriptMgr/CScriptMgr.h"
#include "framework/Sound/SoundPreload.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Event/CEventMgr.h"
#include "world/Item/CItemMgr.h"
#include "world/Map/CMapHolder.h"
#include "world/Map/CMapMgr.h"
#include "world/Route/CRouteSearch.h"
#include "writers/PackWriter.h"
#include "writers/ScriptBundleWriter.h"

#include <filesystem>
#include <fstream>

namespace boottest {

template <class T>
void destroy(T*& global)
{
    delete global;
    global = nullptr;
}

class BootWorld : public menutest::MenuWorld {
protected:
    void SetUp() override
    {
        MenuWorld::SetUp();
        if (HasFatalFailure())
            return;
        // The boot makes these itself.
        deleteMenuMgr();
        g_gameSoundMgr->soundTable = nullptr;
        destroy(g_gameSoundMgr);
        destroy(g_graResTable);
        g_bgmPreloadState.store(0);
        g_bgmPreloadId.store(0);
        writeData("script.lub",
            tools::buildScriptBundle({{"startup", "function game_startup()\n  for i = 1, 3 do Yield() end\nend\n"}}));
    }
    void TearDown() override
    {
        destroy(boot);
        // The shut-down's order.
        destroy(g_mapHolder);
        destroy(g_scriptMgr);
        deleteMenuMgr();
        destroy(g_charMgr);
        destroy(g_itemMgr);
        destroy(g_eventMgr);
        destroy(g_routeSearch);
        destroy(g_mapMgr);
        if (g_gameSoundMgr) {
            destroy(g_gameSoundMgr);
        }
        destroy(g_scriptHost);
        destroy(g_screenView);
        destroy(g_gameData);
        MenuWorld::TearDown();
    }

    void writeSave()
    {
        std::filesystem::create_directories("savedata");
        std::ofstream(CGameData::kSavePath, std::ios::binary) << std::string(CGameData::kSaveSize, '\xFF');
    }
    // The sound pack with an entry for each name, and the table of (id, name).
    void writeSounds(const std::vector<std::string>& entries,
        const std::vector<std::pair<std::uint32_t, std::string>>& table)
    {
        std::vector<tools::PackFile> files;
        for (const std::string& name : entries)
            files.push_back({name + ".ogg", soundtest::ogg(2205), 0});
        writeData("SePack.arc", tools::writePack(files, false));
        std::vector<tools::SoundTableRecord> records;
        for (const auto& [id, name] : table)
            records.push_back({id, name, 0});
        writeData("SoundDataBase.dat", tools::writeSoundTable(records));
    }

    void start()
    {
        boot = new CBootTask();
        boot->enter();
    }
    // One frame: the file poll, the resource step, the boot.
    void frame()
    {
        step();
        boot->update();
        clearFrameInput();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Frames until the boot is in `state`; false after the bound.
    bool frameUntil(i32 state, int bound = 20000)
    {
        for (int i = 0; i < bound && boot->state != state; ++i)
            frame();
        return boot->state == state;
    }

    CBootTask* boot = nullptr;
};

} // namespace boottest
