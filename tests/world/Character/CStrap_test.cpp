// The strap: the sag between two ends, the loose rope trailing its owner,
// the ends let go by resets and vanished targets, and the rope's links and
// the loose end's collar as the screen view records them.
#include "../support/RecordingScreen.h"
#include "../support/WorldTest.h"

#include "framework/ResourceFiles/CTextureFile.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace worldtest;

namespace {

// Checks the strap as a chain of 48 points, kept in world and in screen coordinates, and the 47
// links drawn between them. setStrap with a target hangs the rope between two characters, while
// setStrap with null leaves it loose behind its owner. From then on drawStrap does the work: it
// handles the reset flags and vanished targets, steps the rope and records its quads. The tests
// read the points from the owner's strap and compare them with expected shapes or with the
// recorded quads.
class Strap : public WorldTest {
protected:
    // Each call makes a new gimmick of number 100, so owner and target are separate characters
    // that differ only in place and facing.
    std::shared_ptr<CCharacter> at(f32 x, f32 y, i32 direction = 2)
    {
        auto c = put(VW_CHARACTER_TYPE_GIMMICK, 100);
        c->x = x;
        c->y = y;
        c->direction = direction;
        return c;
    }
};

// Points 23 and 24 are the middle pair of 0 to 47 and hang equally low. Their sag is 23 * 24 / 47,
// about 11.7 pixels, times 2.5 when the ends are 16 apart, which gives about 29.4. At 512 the
// factor is down to 1 and stays there at 1000.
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
        // No update or draw comes before the points are read, so setStrap itself must have placed
        // them.
        const CStrap& s = *owner->strap;
        for (size_t i : {size_t(23), size_t(24)})
            EXPECT_NEAR(s.screenPoints[i].y - 100.0f, c.sag, 0.01f) << c.apart << " point " << i;
        EXPECT_FLOAT_EQ(s.screenPoints[0].x, 100.0f);
        EXPECT_FLOAT_EQ(s.screenPoints[47].x, 100.0f + c.apart);
        EXPECT_FLOAT_EQ(s.screenPoints[47].y, 100.0f);
    }
}

// With direction 2 the rope starts out towards smaller y in steps of 4 pixels. The camera at (30,
// 40) moves the owner's (100, 100) to (70, 60) on the screen, so point 5 lies at y 40 there and at
// y 80 in the world.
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
    // Each step must keep its 4 pixels, so the rope neither stretches nor shrinks after the
    // disturbed point.
    for (size_t i = 1; i < s.worldPoints.size(); ++i)
        EXPECT_NEAR(std::hypot(s.worldPoints[i].x - s.worldPoints[i - 1].x,
                        s.worldPoints[i].y - s.worldPoints[i - 1].y),
            4.0f, 1e-3f)
            << i;
}

// A reset on the target only frees that end: the strap stays as a loose rope. A reset on the owner
// removes the strap itself. In both cases drawStrap clears the flag, so one request acts once.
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
    // The manager and the local pointer both own the target, so both must let go before the
    // strap's weak pointer can expire.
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

// The pending reset serves as a probe. While alpha is 0 draw must not reach the strap, so the
// reset stays unhandled; the first draw with alpha 1 carries it out.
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

// The texture of the links is 3 x 5: the links' source rectangle is all of it.
class StrapDraw : public Strap {
protected:
    void SetUp() override
    {
        Strap::SetUp();
        // The RefPtr returned here ends with the statement, so from then on only the table can
        // keep the texture alive.
        g_graResTable->addTexture(CStrap::kRopeTexture, fakeTexture(3, 5).get());
    }
    void TearDown() override
    {
        // Taken out before the base fixture goes down, the reverse of the order in SetUp.
        g_graResTable->removeTexture(CStrap::kRopeTexture);
        Strap::TearDown();
    }
    RefPtr<CGraResource> fakeTexture(u16 w, u16 h)
    {
        RefPtr<CGraResource> t;
        auto* fake = new pixietest::FakeTexture();
        fake->destroyImmediately = 1;
        fake->width = w;
        fake->height = h;
        ++textures.live;
        t.assign(fake);
        return t;
    }
    // "collar.tga" loaded, then given a texture of that size.
    CTextureFile* loadCollar(u16 w, u16 h)
    {
        writeData("collar.tga", {0});
        auto* file = new CTextureFile(900);
        EXPECT_TRUE(g_resourceMgr->request("collar.tga", file));
        // The single byte written above is no picture, so a failed load also ends the wait.
        // Drawing then relies on the texture and size filled in by hand below.
        EXPECT_TRUE(stepUntil([&] { return file->state == kResourceReady || file->failed(); }));
        file->texture = fakeTexture(w, h);
        file->width = w;
        file->height = h;
        return file;
    }
    // The depth expected for a world y: 0.75 at y 0, falling evenly to 0 at y 59999, so things
    // further down get a smaller depth. For y 100 it is about 0.74875.
    static f32 depthOf(f32 y) { return (59999.0f - y) * 0.75f / 59999.0f; }
    // Measured between corners, so it gives a side's true length however the quad is turned.
    static f32 length(const RecordedQuad::Corner& a, const RecordedQuad::Corner& b)
    {
        return std::hypot(b.x - a.x, b.y - a.y);
    }

    RecordingScreen screen;
};

TEST_F(StrapDraw, EachLinkIsAQuadAlongItsPartOfTheRopeAndALeadHasNoCollar)
{
    // Loaded on purpose, so a missing collar below comes from the rope having a target and not
    // from a missing texture.
    loadCollar(32, 24);
    auto owner = at(100, 100);
    auto target = at(300, 140);
    owner->setStrap(target);
    owner->drawStrap();
    const CStrap& s = *owner->strap;
    const auto q = screen.quads();
    ASSERT_EQ(q.size(), 47u) << "47 links, no collar on a lead";
    for (size_t i = 1; i < 48; ++i) {
        const RecordedQuad& link = q[i - 1];
        const StrapPoint& from = s.screenPoints[i - 1];
        const StrapPoint& to = s.screenPoints[i];
        const f32 dx = to.x - from.x, dy = to.y - from.y;
        const f32 d = std::hypot(dx, dy);
        // A link 1.1 times as long as its part and 3 wide, turned along it.
        EXPECT_NEAR(length(link.corners[0], link.corners[1]), 1.1f * d, 1e-3f) << i;
        EXPECT_NEAR(length(link.corners[0], link.corners[2]), 3.0f, 1e-3f) << i;
        const f32 ux = (link.corners[1].x - link.corners[0].x) / (1.1f * d);
        const f32 uy = (link.corners[1].y - link.corners[0].y) / (1.1f * d);
        EXPECT_NEAR(ux, dx / d, 1e-3f) << i;
        EXPECT_NEAR(uy, dy / d, 1e-3f) << i;
        // The depth follows the world y of the point where the link starts, not its place on the
        // screen.
        EXPECT_NEAR(link.depth, depthOf(s.worldPoints[i - 1].y), 1e-6f) << i;
        EXPECT_EQ(link.colour, 0xFFFFFFFFu);
        EXPECT_FLOAT_EQ(link.corners[3].u, 1.0f);
        EXPECT_FLOAT_EQ(link.corners[3].v, 1.0f);
    }
}

TEST_F(StrapDraw, ALooseEndWearsTheCollarTurnedWithTheLastLinkAndHoldsItsTextureWhileItShows)
{
    auto owner = at(100, 100, 2);
    owner->setStrap(nullptr);
    owner->drawStrap();
    EXPECT_EQ(screen.quads().size(), 47u) << "no collar while its texture is not there";

    CTextureFile* collar = loadCollar(32, 24);
    const i32 refs = collar->refs;
    // Forgets the first draw, so the 48 quads counted below are 47 links and one collar from a
    // single draw.
    screen.clear();
    owner->drawStrap();
    const CStrap& s = *owner->strap;
    const auto q = screen.quads();
    ASSERT_EQ(q.size(), 48u);
    EXPECT_EQ(collar->refs, refs + 1);
    const RecordedQuad& c = q.back();
    EXPECT_NEAR(length(c.corners[0], c.corners[1]), 32.0f, 1e-3f);
    EXPECT_NEAR(length(c.corners[0], c.corners[2]), 24.0f, 1e-3f);
    EXPECT_FLOAT_EQ(c.corners[3].u, 1.0f);
    EXPECT_FLOAT_EQ(c.corners[3].v, 1.0f);
    // The depth is taken 26 above the rope's end, by the same offset that places the collar's
    // corner.
    EXPECT_NEAR(c.depth, depthOf(s.worldPoints[47].y - 26.0f), 1e-6f);
    // The collar turns round the rope's end; its first corner, 26 pixels
    // up and left of the end unturned, lies ahead along the last link.
    const StrapPoint& end = s.screenPoints[47];
    const StrapPoint& before = s.screenPoints[46];
    const f32 d = std::hypot(end.x - before.x, end.y - before.y);
    ASSERT_GT(d, 0.0f);
    // The corner lies 26 to the left and 26 up, so its distance from the pivot is 26 times the
    // root of 2, about 36.8, and turning keeps it. With a last link running straight up, the
    // corner is 36.8 above the end.
    const f32 r = 26.0f * std::sqrt(2.0f);
    EXPECT_NEAR(c.corners[0].x, end.x + r * (end.x - before.x) / d, 1e-2f);
    EXPECT_NEAR(c.corners[0].y, end.y + r * (end.y - before.y) / d, 1e-2f);

    // The reference goes with the strap.
    owner->strapReset = 1;
    owner->drawStrap();
    EXPECT_FALSE(owner->strap);
    EXPECT_EQ(collar->refs, refs);
}

} // namespace
