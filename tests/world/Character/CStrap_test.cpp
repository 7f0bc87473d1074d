// The strap: the sag between two ends, the loose rope trailing its owner,
// and the ends let go by resets and vanished targets.
#include "../support/WorldTest.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace worldtest;

namespace {

class Strap : public WorldTest {
protected:
    std::shared_ptr<CCharacter> at(f32 x, f32 y, i32 direction = 2)
    {
        auto c = put(VW_CHARACTER_TYPE_GIMMICK, 100);
        c->x = x;
        c->y = y;
        c->direction = direction;
        return c;
    }
};

TEST_F(Strap, ARopeSagsMostInItsMiddleAndStraightensAsItsEndsPart)
{
    struct Case {
        f32 apart;
        f32 sag;
    };
    for (const Case c : {Case{16, 2.5f * 23 * 24 / 47}, Case{512, 23.0f * 24 / 47}, Case{1000, 23.0f * 24 / 47}}) {
        auto owner = at(100, 100);
        auto target = at(100 + c.apart, 100);
        owner->setStrap(target);
        const CStrap& s = *owner->strap;
        for (size_t i : {size_t(23), size_t(24)})
            EXPECT_NEAR(s.screenPoints[i].y - 100.0f, c.sag, 0.01f) << c.apart << " point " << i;
        EXPECT_FLOAT_EQ(s.screenPoints[0].x, 100.0f);
        EXPECT_FLOAT_EQ(s.screenPoints[47].x, 100.0f + c.apart);
        EXPECT_FLOAT_EQ(s.screenPoints[47].y, 100.0f);
    }
}

TEST_F(Strap, ALooseRopeRunsFromItsOwnerAndTrailsItsLastShape)
{
    g_charMgr->cameraValues[0] = 30.0f;
    g_charMgr->cameraValues[1] = 40.0f;
    auto owner = at(100, 100, 2);
    owner->scrollX = 30.0f;
    owner->scrollY = 40.0f;
    owner->setStrap(nullptr);
    CStrap& s = *owner->strap;
    ASSERT_EQ(s.update(), 0);
    for (size_t i = 0; i <= 5; ++i) {
        EXPECT_NEAR(s.screenPoints[i].x, 70.0f, 1e-4f) << i;
        EXPECT_NEAR(s.screenPoints[i].y, 60.0f - 4.0f * f32(i), 1e-4f) << i;
        EXPECT_NEAR(s.worldPoints[i].y, 100.0f - 4.0f * f32(i), 1e-4f) << i;
    }
    // A link whose old place is exactly where it now starts keeps the way of
    // the links before it, and the rope stays finite.
    s.worldPoints[6] = s.worldPoints[5];
    ASSERT_EQ(s.update(), 0);
    EXPECT_NEAR(s.worldPoints[6].x, 100.0f, 1e-4f);
    EXPECT_NEAR(s.worldPoints[6].y, 76.0f, 1e-4f);
    for (const StrapPoint& p : s.worldPoints)
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    for (size_t i = 1; i < s.worldPoints.size(); ++i)
        EXPECT_NEAR(std::hypot(s.worldPoints[i].x - s.worldPoints[i - 1].x,
                        s.worldPoints[i].y - s.worldPoints[i - 1].y),
            4.0f, 1e-3f)
            << i;
}

TEST_F(Strap, ResetsAndVanishedTargetsLetGoOfTheirEnds)
{
    auto owner = at(100, 100);
    auto target = at(150, 100);
    owner->setStrap(target);
    target->strapReset = 1;
    owner->drawStrap();
    ASSERT_TRUE(owner->strap);
    EXPECT_TRUE(owner->strap->target.expired());
    EXPECT_EQ(target->strapReset, 0);

    owner->setStrap(target);
    g_charMgr->remove(VW_CHARACTER_TYPE_GIMMICK, target->id);
    target.reset();
    owner->drawStrap();
    ASSERT_TRUE(owner->strap);
    EXPECT_TRUE(owner->strap->target.expired());

    owner->strapReset = 1;
    owner->drawStrap();
    EXPECT_FALSE(owner->strap);
    EXPECT_EQ(owner->strapReset, 0);
}

TEST_F(Strap, AnOwnerThatDoesNotShowKeepsItsStrapUnstepped)
{
    CCharaAnimFile* file = loadAnimationFile("ch100.pxd", {"100"}, {1});
    auto owner = at(100, 100);
    g_pixieMgr->createInstance(&owner->pixie, file->id, makeNameKey("100"));
    ASSERT_TRUE(owner->pixie);
    owner->setStrap(nullptr);
    owner->alpha = 0.0f;
    owner->strapReset = 1;
    owner->draw();
    EXPECT_TRUE(owner->strap);
    owner->alpha = 1.0f;
    owner->draw();
    EXPECT_FALSE(owner->strap);
    owner->pixie.reset();
}

} // namespace
