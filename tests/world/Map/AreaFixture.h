#pragma once
// Area files written into a private gamedata/ and read by a real file
// manager without its checker thread: a frame is one drain of the rings and
// one loader step, and a barrier on ring 0 holds the map's reads on ring 2
// for as long as a test wants. AreaTest captures message boxes too.

#include "Core/File/FileMgrFixture.h"
#include "Host/win32/MessageBox.h"
#include "framework/Data/Language.h"
#include "framework/GameData/CGameData.h"
#include "support/TempDir.h"
#include "world/Map/CMap.h"
#include "writers/AreaWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace areatest {

// The files: a private gamedata/, a manual file manager, a continued game
// (the map's constructor opens nothing; each test chooses its area).
class AreaFiles {
public:
    AreaFiles()
    {
        dir.write("gamedata/holder.bin", std::string(16, 'h'));
        g_gameData = new CGameData;
        g_gameData->exists = 1;
    }
    ~AreaFiles()
    {
        releaseReads();
        delete g_gameData;
        g_gameData = nullptr;
        g_language = 0;
    }
    AreaFiles(const AreaFiles&) = delete;
    AreaFiles& operator=(const AreaFiles&) = delete;

    void writeArea(const std::string& name, const tools::AreaDescription& area, tools::AreaLayout* layout = nullptr)
    {
        const tools::Bytes bytes = tools::writeArea(area, layout);
        dir.write("gamedata/" + name, bytes.data(), bytes.size());
    }
    void writeBytes(const std::string& name, const tools::Bytes& bytes)
    {
        dir.write("gamedata/" + name, bytes.data(), bytes.size());
    }

    // A map that opens `name`.
    std::unique_ptr<CMap> open(const char* name)
    {
        auto map = std::make_unique<CMap>();
        map->setFile(name);
        return map;
    }

    // One frame: every read ends, then the loader steps once.
    void frame(CMap& map)
    {
        files.drain();
        map.loadStep();
    }
    void framesUntil(CMap& map, MapLoadState state, int most = 20)
    {
        for (int i = 0; i < most && map.loadState != state; ++i)
            frame(map);
        ASSERT_EQ(map.loadState, state);
    }

    // Ring 0's barrier: ring 2, where the map reads, runs nothing until released.
    void holdReads()
    {
        if (holder)
            return;
        g_fileMgr->open(holder, "gamedata/holder.bin", 1, 1, 0, 2);
        ASSERT_TRUE(holder);
        files.drain();
        ASSERT_TRUE(g_fileMgr->enqueueSeek(holder.get(), 0, 0, nullptr, nullptr, 0, true));
    }
    void releaseReads()
    {
        if (!holder)
            return;
        g_fileMgr->enqueueRead(holder.get(), 1, &holderByte, 0, nullptr, nullptr, 0);
        files.drain();
        holder.reset();
        files.drain();
    }

    vwtest::TempDir dir{true};
    vwtest::ManualFileMgr files{64};
    RefPtr<CFileHandle> holder;
    u8 holderByte = 0;
};

class AreaTest : public ::testing::Test, public AreaFiles {
protected:
    void SetUp() override
    {
        host::test::setMessageBoxHandler([this](const host::test::MessageBoxCall& call) {
            messages.push_back(call.text);
            return win32::IDOK;
        });
    }
    void TearDown() override { host::test::setMessageBoxHandler(nullptr); }

    std::vector<std::string> messages;
};

// An object record of a kind and resource at a position.
inline tools::AreaObject object(int kind, int resource, int x = 0, int y = 0)
{
    tools::AreaObject o;
    o.kind = kind;
    o.resourceId = resource;
    o.x = x;
    o.y = y;
    return o;
}

} // namespace areatest
