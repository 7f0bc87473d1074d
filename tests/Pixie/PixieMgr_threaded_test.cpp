// The three workers over the active list: every phase returns, each instance
// is served once, and a long run of frames is clean under ThreadSanitizer.
#include "PixieMgrSupport.h"

#include "Core/App/PlatformGlobals.h"
#include "Pixie/PixieRegionPool.h"

#include <gtest/gtest.h>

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
