// Textures made, drawn once and released frame after frame, as the game
// streams its pictures and as the texture fuzz target runs millions of inputs
// (both through TextureRound). Once the first round has made what stays for
// good, further rounds leave every tally where it was: the pool, the device
// objects it holds, the palette copies, the scratch vertex buffers, the
// release queue and the pending releases.
#include "Graphics/support/GraTestEnv.h"
#include "Graphics/support/TextureRound.h"

#include "Core/Task/TaskMgr.h"
#include "Graphics/GraReleaseQueue.h"
#include "Graphics/Util/CGraUtil.h"
#include "Host/d3d10/D3D10Device.h"
#include "writers/ImageWriters.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace {

// More rounds than the 200 buffers any scratch size class starts with, so a
// frame that never hands its buffers back runs out of them and shows.
constexpr int kRounds = 250;

struct Tally {
    u32 freeTextures = 0;
    u32 texturesWithDeviceObjects = 0;
    u32 paletteCopies = 0;
    u32 scratchBuffers = 0;
    u32 queuedBlocks = 0;
    u32 tasks = 0; // pending releases are tasks
    bool operator==(const Tally&) const = default;
};

void PrintTo(const Tally& t, std::ostream* os)
{
    *os << "{free " << t.freeTextures << ", with device objects " << t.texturesWithDeviceObjects
        << ", palette copies " << t.paletteCopies << ", scratch buffers " << t.scratchBuffers << ", queued blocks "
        << t.queuedBlocks << ", tasks " << t.tasks << "}";
}

Tally tally()
{
    Tally t;
    t.freeTextures = g_textureMgr->freeCount();
    for (u32 i = 0; i < CGraTextureMgr::kObjects; ++i) {
        const CGraTexture* texture = g_textureMgr->object(i);
        if (texture->deviceTexture || texture->view)
            ++t.texturesWithDeviceObjects;
        t.paletteCopies += u32(texture->paletteCopies.size());
    }
    for (const ScratchBufferSet& set : g_graMgr->scratch)
        for (const auto& buffers : set.buffers)
            t.scratchBuffers += u32(buffers.size());
    for (u32 slot = 0; slot < GraReleaseQueue::kSlots; ++slot)
        t.queuedBlocks += g_graReleaseQueue->count(slot);
    t.tasks = g_taskMgr ? g_taskMgr->count() : 0;
    return t;
}

u32 drawsSoFar()
{
    const auto& counts = g_graMgr->device->drawCounts;
    return counts.draws + counts.indexedDraws;
}

class TextureRounds : public gfxtest::GraTest {
protected:
    void SetUp() override
    {
        GraTest::SetUp();
        ASSERT_TRUE(start());
        ASSERT_EQ(graUtilInit(), 0);
        round = std::make_unique<gfxtest::TextureRound>();
    }
    void TearDown() override
    {
        gfxtest::useCpuBlockDecoder(false);
        round.reset();
        finishReleases();
        delete g_taskMgr;
        g_taskMgr = nullptr;
        // The utility's programs belong to this test's device.
        delete g_graUtil;
        g_graUtil = nullptr;
        GraTest::TearDown();
    }
    // With a task manager, as in the game, a release finishes ten frames
    // later, and a palette copy's release starts when its texture's finishes.
    void finishReleases()
    {
        for (int frame = 0; g_taskMgr && g_taskMgr->count() && frame < 100; ++frame)
            g_taskMgr->runAll();
    }
    // One round, then the task manager's frame (when there is one).
    bool roundWith(const tools::Bytes& file)
    {
        const bool drawn = round->run(file.data(), file.size());
        if (g_taskMgr)
            g_taskMgr->runAll();
        return drawn;
    }

    std::unique_ptr<gfxtest::TextureRound> round;
};

} // namespace

TEST_F(TextureRounds, MadeDrawnAndReleasedTexturesLeaveNothingBehind)
{
    tools::Bytes bgra;
    for (int i = 0; i < 8 * 8; ++i)
        bgra.insert(bgra.end(), {u8(i * 4), u8(255 - i), u8(i * 3), 255});
    struct Case {
        const char* name;
        tools::Bytes file;
        bool cpuBlockDecoder;
    };
    const Case cases[] = {
        {"32-bit image", tools::writeTga32(8, 8, bgra), false},
        // Its draw makes a palette copy, a texture of its own.
        {"palette image", tools::writeTgaMapped(2, 2, {0, 1, 1, 0}, {0xFF0000FFu, 0xFF00FF00u}, 32), false},
        {"block-compressed, driver S3TC", tools::writeDds(16, 16, "DXT1", tools::solidBc1(16, 16, 0, 0, 255)), false},
        {"block-compressed, CPU decoder", tools::writeDds(16, 16, "DXT1", tools::solidBc1(16, 16, 0, 0, 255)), true},
    };
    for (const bool deferred : {false, true}) {
        if (deferred)
            g_taskMgr = new TaskMgr();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (deferred ? ", releases ten frames later" : ", releases at once"));
            gfxtest::useCpuBlockDecoder(c.cpuBlockDecoder);
            // The first draw may make what every later one shares.
            ASSERT_TRUE(roundWith(c.file));
            finishReleases();
            const Tally before = tally();
            const u32 drawsBefore = drawsSoFar();
            for (int i = 0; i < kRounds; ++i)
                ASSERT_TRUE(roundWith(c.file)) << "round " << i;
            EXPECT_EQ(drawsSoFar() - drawsBefore, u32(kRounds)) << "every round draws";
            finishReleases();
            EXPECT_EQ(tally(), before);
        }
    }
}
