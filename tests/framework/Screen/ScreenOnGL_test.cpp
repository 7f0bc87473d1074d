// Screen-view drawing read back from GL: sprites land upright where the
// logical screen says, and the game's programs compute what they should.

#include "framework/Screen/support/ScreenTestEnv.h"

namespace {

using screentest::ScreenTest;

// Alpha is in the top byte and red in the lowest. kNone also has alpha 0, which the programs treat
// as nothing to draw or apply.
constexpr u32 kRed = 0xFF0000FFu, kGreen = 0xFF00FF00u, kBlue = 0xFFFF0000u, kWhite = 0xFFFFFFFFu;
constexpr u32 kBlack = 0xFF000000u, kNone = 0x00000000u;

class ScreenOnGL : public ScreenTest {};

TEST_F(ScreenOnGL, ASpriteLandsUprightAtItsLogicalPosition)
{
    CRenderTargetPair pair(0);
    const RefPtr<CGraResource> quadrants = texture(2, 2, {kRed, kGreen, kBlue, kWhite});
    beginPairPass(pair, kBlack);
    // The sprite covers x 100 to 140 and y 50 to 70, so each texel of the picture becomes 20 x 10
    // pixels.
    g_screenView->drawSpriteQuad(100, 50, 0, 40, 20, quadrants, 0, 0, 2, 2, kWhite, 0);
    ctx->endPass();
    ctx->execute();

    const auto px = pairPixels(pair);
    struct Probe {
        int x, y;
        u32 rgba;
    };
    // The first four probes each lie inside one texel, away from the seams. The last four lie just
    // outside each edge and must keep the clear colour, so a shift or a wrong size shows as well
    // as a flip.
    for (const Probe p : {Probe{105, 52, kRed}, Probe{135, 52, kGreen}, Probe{105, 67, kBlue}, Probe{135, 67, kWhite},
             Probe{99, 55, kBlack}, Probe{141, 55, kBlack}, Probe{120, 49, kBlack}, Probe{120, 71, kBlack}})
        EXPECT_EQ(pairPixel(px, p.x, p.y), p.rgba) << p.x << "," << p.y;
}

TEST_F(ScreenOnGL, TheGreyProgramDrawsLumaAndNothingWhereAlphaIsZero)
{
    CRenderTargetPair pair(0);
    // The left half is opaque red and the right half has alpha 0; stretched over 960 pixels, they
    // meet at x 480.
    const RefPtr<CGraResource> halves = texture(2, 1, {kRed, kNone});
    beginPairPass(pair, kGreen);
    g_screenView->drawGreyQuad(0, 0, 0, 960, 544, halves, 0, 0, 2, 1);
    ctx->endPass();
    ctx->execute();

    const auto px = pairPixels(pair);
    // 255 * 0.298912 is 76.2, stored as 76 or 0x4C in all three channels. The second probe is in
    // the transparent half and must still show the green clear.
    EXPECT_EQ(pairPixel(px, 100, 100), 0xFF4C4C4Cu); // 0.298912 of full red
    EXPECT_EQ(pairPixel(px, 800, 100), kGreen);
}

// One set of inputs for a composite. Not every program takes all of them: the sight composite has
// no coefficient or beat, and the overlay takes just the colour and the beat.
struct CompositeCase {
    const char* name;
    i32 program;
    u32 coef, filter, sight;
    f32 beat;
    u32 want;
};

class CompositeProgramsOnGL : public ScreenTest, public ::testing::WithParamInterface<CompositeCase> {};

// Colour is red and every mini copy blue, so each step shows in the colour that comes out.
TEST_P(CompositeProgramsOnGL, ComputeTheirStepsInOrder)
{
    const CompositeCase c = GetParam();
    CRenderTargetPair pair(0);
    // Every input is one flat colour, so texture coordinates have no influence on the result and a
    // single probe in the middle is enough.
    const RefPtr<CGraResource> colour = solid(kRed), mini = solid(kBlue), coef = solid(c.coef),
                               filter = solid(c.filter), sight = solid(c.sight);
    beginPairPass(pair, kBlack);
    // The four draw calls take different arguments, hence the branches; the last one is the beat
    // overlay.
    if (c.program == kProgramComposite)
        g_screenView->drawCompositeQuad(colour, mini, coef, filter, sight, 0.f, 1.f);
    else if (c.program == kProgramBeatComposite)
        g_screenView->drawBeatComposite(colour, mini, coef, filter, sight, 0.f, 1.f, 1.f, c.beat);
    else if (c.program == kProgramSightComposite)
        g_screenView->drawSightComposite(colour, filter, sight, 0.f, 1.f);
    else
        g_screenView->drawBeatOverlay(colour, 1.f, c.beat);
    ctx->endPass();
    ctx->execute();
    EXPECT_EQ(pairPixel(pairPixels(pair), 480, 272), c.want);
}

// An expected colour names the last step that took effect. A full red coefficient replaces red
// with the blue mini copy, an opaque black filter turns the result black, and a white sight turns
// it white. At beat 0 the pulse copy gives blue, and the black filter still covers it, so the
// filter comes after the pulse.
INSTANTIATE_TEST_SUITE_P(Steps, CompositeProgramsOnGL,
    ::testing::Values(CompositeCase{"plain", kProgramComposite, kNone, kNone, kNone, 0, kRed},
        CompositeCase{"blurred", kProgramComposite, 0xFF0000FFu, kNone, kNone, 0, kBlue},
        CompositeCase{"filtered", kProgramComposite, kNone, kBlack, kNone, 0, kBlack},
        CompositeCase{"sighted", kProgramComposite, kNone, kNone, kWhite, 0, kWhite},
        CompositeCase{"beat 1 is the plain composite", kProgramBeatComposite, kNone, kNone, kNone, 1.f, kRed},
        CompositeCase{"beat 0 is the pulse copy", kProgramBeatComposite, kNone, kNone, kNone, 0.f, kBlue},
        CompositeCase{"beat 0 still filtered", kProgramBeatComposite, kNone, kBlack, kNone, 0.f, kBlack},
        CompositeCase{"sight composite keeps the colour", kProgramSightComposite, kNone, kNone, kNone, 0, kRed},
        CompositeCase{"sight composite sighted", kProgramSightComposite, kNone, kNone, kWhite, 0, kWhite},
        CompositeCase{"overlay", kProgramBeatOverlay, kNone, kNone, kNone, 1.f, kRed}),
    [](const ::testing::TestParamInfo<CompositeCase>& info) {
        // gtest accepts only letters, digits and underscores in these names, so "beat 1 is the
        // plain composite" becomes "beat_1_is_the_plain_composite". Two cases must not become
        // equal through this.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

} // namespace
