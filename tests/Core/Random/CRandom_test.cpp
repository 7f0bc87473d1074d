#include "Core/Random/CRandom.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Enough values to cross three refills of the state.
constexpr int kValues = 3 * CRandom::kStateWords + 5;

TEST(CRandom, FollowsTheReferenceSequenceWithoutItsFirstValue)
{
    CRandom r;
    r.seed(5489);
    std::mt19937 reference(5489);
    EXPECT_EQ(reference(), 3499211612u); // the value a fresh seeding never hands out

    EXPECT_EQ(r.random(), 581869302u);
    EXPECT_EQ(r.random(), 3890346734u);
    EXPECT_EQ(r.random(), 3586334585u);
    for (int i = 0; i < 3; ++i)
        reference();
    for (int i = 3; i < kValues; ++i)
        ASSERT_EQ(r.random(), reference()) << "value " << i + 1;
}

TEST(CRandom, UnseededRunsLikeTheDefaultSeedAcrossRefills)
{
    CRandom unseeded;
    CRandom seeded(415766);
    CRandom explicitSeed;
    explicitSeed.seed(CRandom::kDefaultSeed);
    for (int i = 0; i < kValues; ++i) {
        u32 v = seeded.random();
        ASSERT_EQ(unseeded.random(), v) << "value " << i + 1;
        ASSERT_EQ(explicitSeed.random(), v) << "value " << i + 1;
    }
}

TEST(CRandom, GlobalSourceStartsSeededWithTheDefault)
{
    // Drawn from a copy: the global stays where it started for any later test.
    CRandom global = g_random;
    CRandom expected(CRandom::kDefaultSeed);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(global.random(), expected.random());
}

TEST(CRandom, ReseedingRestartsTheSequence)
{
    CRandom r(7);
    u32 first = r.random();
    for (int i = 0; i < 1000; ++i)
        r.random();
    r.seed(7);
    EXPECT_EQ(r.random(), first);
}

} // namespace
