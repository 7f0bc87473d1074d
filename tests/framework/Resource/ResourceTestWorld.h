#pragma once
// A file system and resource manager over a generated gamedata/ folder in a
// private working folder, and a raw resource class that records what the
// manager does with it.

#include "Core/File/CFileHandle.h"
#include "Core/File/FileMgr.h"
#include "Core/File/FileSystem.h"
#include "framework/Data/StringLists.h"
#include "framework/GameData/FlagListDataBase.h"
#include "framework/Resource/CResourceFile.h"
#include "framework/Resource/CResourceMgr.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace restest {

struct Counters {
    int loaded = 0;
    int released = 0;
    int deleted = 0;
};

// Keeps a copy of the bytes it was handed.
class CRawTestResource : public CResourceFile {
public:
    explicit CRawTestResource(Counters* counters, bool isCompressed = false, i32 slot = -1) : m_counters(counters)
    {
        compressed = isCompressed ? 1 : 0;
        archiveIndex = slot;
    }
    ~CRawTestResource() override { ++m_counters->deleted; }
    void onLoaded(const void* d, u32 n, const char*, RefPtr<CFileHandle>) override
    {
        const u8* p = static_cast<const u8*>(d);
        bytes.assign(p, p + n);
        ++m_counters->loaded;
    }
    void onReleased() override { ++m_counters->released; }

    std::vector<u8> bytes;

private:
    Counters* m_counters;
};

// Lets the closes of the released handles run and recycle them, as the frames
// before a shut-down would, then stops the file system.
inline void shutDownFileSystem()
{
    for (int i = 0; i < 5000 && g_fileMgr && g_fileMgr->totalPendingCount() != 0; ++i) {
        fileSystemUpdate();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    fileSystemUpdate();
    fileSystemShutdown();
}

class ResourceWorld : public ::testing::Test {
protected:
    // Outlives the manager, which deletes what is still registered at tear-down.
    Counters counters;

    void SetUp() override
    {
        fileSystemInit(nullptr);
        g_resourceMgr = new CResourceMgr;
    }
    void TearDown() override
    {
        delete g_resourceMgr;
        g_resourceMgr = nullptr;
        // The string lists and the flag list were the manager's resources and went with it.
        for (auto*& list : g_stringLists)
            list = nullptr;
        g_flagListDB = nullptr;
        shutDownFileSystem();
    }

    void writeData(const std::string& name, const std::vector<u8>& bytes)
    {
        dir.write("gamedata/" + name, bytes.data(), bytes.size());
    }

    // One frame's file poll and resource step.
    void step()
    {
        fileSystemUpdate();
        g_resourceMgr->update();
    }

    // Steps until `done` holds; the bound only keeps a broken build from
    // hanging (loose reads finish on the file manager's thread).
    bool stepUntil(const std::function<bool()>& done, int maxSteps = 5000)
    {
        for (int i = 0; i < maxSteps; ++i) {
            if (done())
                return true;
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    vwtest::TempDir dir{true};
};

} // namespace restest
