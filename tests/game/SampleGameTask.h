#pragma once
// The in-game scene on the real world, headless, with the sample's own areas
// and scripts in place of the harness's: the sample data built once by the
// data tool, as the build does.

#include "flow/Game/GameTaskWorld.h"
#include "game/SampleData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace vwtest {

class SampleGameTask : public gametasktest::GameTaskWorld {
protected:
    static void SetUpTestSuite() { ASSERT_FALSE(sampleGamedata().empty()); }

    void SetUp() override
    {
        GameTaskWorld::SetUp();
        for (const auto& e : std::filesystem::directory_iterator(sampleGamedata()))
            if (e.path().extension() == ".vlwk")
                world->writeData(e.path().filename().string(), readBytes(e.path()));
        m_bundle = readBytes(sampleGamedata() / "script.lub");
        ASSERT_FALSE(m_bundle.empty());
    }

    // The scene entered on the sample's script bundle: a new game, or the
    // saved one when the test has set one up (`continueIn`).
    void startSample()
    {
        g_scriptHost->installBundle(m_bundle.data(), u32(m_bundle.size()));
        task = new CGameTask();
        task->enter();
    }

    static std::vector<std::uint8_t> readBytes(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::vector<std::uint8_t> m_bundle;
};

} // namespace vwtest
