// The three workers over the active list: every phase returns, each instance
// is served once, and a long run of frames is clean under ThreadSanitizer.
#include "PixieMgrSupport.h"

#include "Core/App/PlatformGlobals.h"
#include "Pixie/PixieRegionPool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iterator>
#include <thread>
#include <vector>

using namespace pixietest;

namespace {

class PixieWorkers : public PixieRuntime {};

TEST_F(PixieWorkers, PhasesReturnForAnyNumberOfInstances)
{
    loadFixture(1);
    std::vector<RefPtr<PixieInstance>> lent;
    for (int n = 0; n <= 4; ++n) {
        // Each phase leaves every playing instance updated, then list-built.
        mgr->runUpdate();
        EXPECT_EQ(mgr->activeCount, n);
        for (auto& p : lent)
            EXPECT_EQ(p->updated, 1) << n;
        mgr->runBuild();
        for (auto& p : lent)
            EXPECT_EQ(p->updated, 0) << n;
        lent.push_back(lend());
        lent.back()->setAnimation(fx::kIdle, false);
    }
    EXPECT_EQ(mgr->activeMax, 4);
}

TEST_F(PixieWorkers, PhasesOfChangingLengthServeEachInstanceOnce)
{
    // Long and short lists in turn start all, some or none of the workers,
    // and pauses longer than their spin let them block, so a worker's wake
    // can come after its phase was closed, or while the next one runs.
    loadFixture(1);
    std::vector<RefPtr<PixieInstance>> lent;
    const size_t lengths[] = {40, 3, 9, 0, 13, 8, 1, 20, 12, 64, 7, 17};
    for (int round = 0; round < 600; ++round) {
        const size_t want = lengths[size_t(round) % std::size(lengths)];
        if (lent.size() > want)
            lent.resize(want);
        while (lent.size() < want) {
            lent.push_back(lend());
            lent.back()->setAnimation(fx::kWalk, false);
        }
        for (auto& p : lent)
            p->frame = 0;
        if (round % 3 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        g_graFrameArena->advance(true);
        pixieFrame();
        mgr->runUpdate();
        // One step each: an instance served twice would stand two frames on.
        for (size_t i = 0; i < lent.size(); ++i) {
            ASSERT_EQ(lent[i]->updated, 1) << "round " << round << ", instance " << i;
            ASSERT_EQ(lent[i]->frame, 1.0f) << "round " << round << ", instance " << i;
        }
        mgr->runBuild();
        for (size_t i = 0; i < lent.size(); ++i)
            ASSERT_EQ(lent[i]->updated, 0) << "round " << round << ", instance " << i;
    }
}

TEST_F(PixieWorkers, OwnerDrivenInstancesAreCountedButNotServed)
{
    loadFixture(1);
    RefPtr<PixieInstance> served = lend();
    RefPtr<PixieInstance> owned = lend();
    served->setAnimation(fx::kIdle, false);
    owned->setAnimation(fx::kIdle, false);
    owned->ownerDriven = 1;
    mgr->runUpdate();
    EXPECT_EQ(mgr->activeCount, 2);
    EXPECT_EQ(served->updated, 1);
    EXPECT_EQ(owned->updated, 0);
    // Its owner steps it, which builds its lists at once.
    owned->update();
    EXPECT_EQ(owned->updated, 0);
    EXPECT_GE(owned->nodeCount, 1);
}

TEST_F(PixieWorkers, QuittingSkipsTheListPhaseAndReturns)
{
    loadFixture(1);
    RefPtr<PixieInstance> p = lend();
    p->setAnimation(fx::kIdle, false);
    mgr->runUpdate();
    g_quitRequested.store(1);
    mgr->runBuild();
    EXPECT_EQ(p->updated, 1);
    // Releasing while quitting leaves the instance where it is.
    PixieInstance* raw = p.get();
    p = nullptr;
    EXPECT_EQ(mgr->activeHead, raw);
    g_quitRequested.store(0);
    mgr->returnInstance(raw);
    EXPECT_EQ(mgr->activeHead, nullptr);
}

TEST_F(PixieWorkers, TwoHundredInstancesOverThreeHundredFrames)
{
    loadFixture(1);
    std::vector<RefPtr<PixieInstance>> lent;
    for (int i = 0; i < 200; ++i) {
        lent.push_back(lend());
        lent.back()->setAnimation(i % 2 ? fx::kIdle : fx::kWalk, false);
        lent.back()->x = f32(i);
        lent.back()->control = 1;
    }
    for (int f = 0; f < 300; ++f) {
        frame();
        // Between phases the main thread owns everything: swap a few instances.
        const size_t at = size_t(f * 7) % lent.size();
        lent[at] = nullptr;
        lent[at] = lend();
        ASSERT_TRUE(lent[at]);
        lent[at]->setAnimation(fx::kIdle, false);
        if (f % 50 == 0) {
            lent[at]->ownerDriven = 1;
            lent[at]->update();
        }
    }
    EXPECT_EQ(mgr->activeMax, 200);
    for (auto& p : lent)
        EXPECT_EQ(p->updated, 0);
    lent.clear();
    EXPECT_EQ(mgr->activeHead, nullptr);
    EXPECT_EQ(g_pixieRegionPool->freeCount(), PixieRegionPool::kNodeCount);
}

} // namespace
