// What a ghost light records on the screen view: the aimed light's two
// images, its mask images, the glow's mask, the animated light's instance,
// and nothing while the light is off or its carrier gone.
#include "framework/Screen/support/ScreenTestEnv.h"

#include "world/Character/CCharacter.h"
#include "world/Light/CGhostLight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// The extent of one recorded sprite, with the depth of its first corner and the packed colours of
// one top and one bottom corner.
struct Quad {
    f32 left, top, right, bottom, z;
    u32 topColour, bottomColour;
};

// Owns the carrier and turns recorded vertex data back into pixels, so the tests can state
// positions in the units the light is set up in.
class GhostLightDraw : public screentest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        carrier = std::make_shared<CCharacter>(VW_CHARACTER_TYPE_PLAYER, 0);
        carrier->x = 300;
        carrier->y = 200;
        carrier->height = 10;
        carrier->scrollX = 100;
        carrier->scrollY = 50;
    }
    void TearDown() override
    {
        carrier.reset();
        ScreenTest::TearDown();
    }
    // The bounds of each recorded quad in logical pixels.
    std::vector<Quad> quads() const
    {
        std::vector<Quad> out;
        for (const DrawCommand* c : draws()) {
            const f32* f = floats(c);
            // The bounds start inside out, so the first corner replaces all four.
            Quad q{1e9f, 1e9f, -1e9f, -1e9f, f[2], 0, 0};
            for (int i = 0; i < 4; ++i) {
                // Clip space runs from -1 to 1 over a 960 x 544 view with y upward: x 0 becomes
                // 480, y 1 becomes 0. A vertex takes six floats, hence the stride.
                const f32 x = (f[6 * i] + 1.f) * 480.f, y = (1.f - f[6 * i + 1]) * 272.f;
                q.left = std::fmin(q.left, x);
                q.right = std::fmax(q.right, x);
                q.top = std::fmin(q.top, y);
                q.bottom = std::fmax(q.bottom, y);
            }
            // The colour is packed bytes in a float slot, so its bits are copied; a conversion
            // would change them. Vertex 0 is a top corner, vertex 2 a bottom one.
            std::memcpy(&q.topColour, f + 3, 4);
            std::memcpy(&q.bottomColour, f + 6 * 2 + 3, 4);
            out.push_back(q);
        }
        return out;
    }
    static f32 depthOf(const CCharacter& c, f32 angle)
    {
        // Depth falls as the carrier stands lower: height 10, y 200 and angle 0 give 59999 - 216 =
        // 59783, times 0.75 / 59999, about 0.7473.
        return (59999.0f - (c.height + c.y + 1.0f + 5.0f * std::cos(angle))) * 0.75f / 59999.0f;
    }
    std::shared_ptr<CCharacter> carrier;
};

TEST_F(GhostLightDraw, TheAimedLightDrawsItsImagesAndMasksAroundTheCarrier)
{
    CGhostLight light(0);
    light.bindCharacter(carrier);
    light.active = 1;
    light.texture = texture(32, 16, std::vector<u32>(32 * 16, ~0u));
    light.texture2 = texture(8, 24, std::vector<u32>(8 * 24, ~0u));
    light.maskTexture = texture(20, 10, std::vector<u32>(200, ~0u));
    // The pivot moves the image left by 4: 32 wide about 200 spans 180 to 212.
    light.rotateCenterX = 4;
    light.maskRotateCenterY = 2;
    // The anchor is (300 - 100, 210 - 50) = (200, 160).
    light.drawLight();
    auto q = quads();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_FLOAT_EQ(q[0].left, 200 - 16 - 4);
    EXPECT_FLOAT_EQ(q[0].right, 200 + 16 - 4);
    EXPECT_FLOAT_EQ(q[0].top, 160 - 8);
    EXPECT_FLOAT_EQ(q[0].bottom, 160 + 8);
    EXPECT_EQ(draws()[0]->draw.key1, 0.f) << "depth -1 is drawn at 0";
    EXPECT_FLOAT_EQ(q[1].right - q[1].left, 8);
    EXPECT_FLOAT_EQ(q[1].bottom - q[1].top, 24);
    EXPECT_FLOAT_EQ(draws()[1]->draw.key1, depthOf(*carrier, 0));
    EXPECT_FLOAT_EQ(light.depth, depthOf(*carrier, 0));
    EXPECT_TRUE(uses(draws()[0], kProgramSprite + 2));

    // Drops the two images, so the quad counted next is the mask's.
    ctx->reset();
    light.angle = 90; // turned a quarter about its pivot: the 20 x 10 mask stands 10 x 20
    light.drawMask();
    q = quads();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_NEAR(q[0].right - q[0].left, 10, 1e-3);
    EXPECT_NEAR(q[0].bottom - q[0].top, 20, 1e-3);
    EXPECT_FLOAT_EQ(draws()[0]->draw.key1, depthOf(*carrier, 90));
    EXPECT_EQ(q[0].topColour, ~0u);
}

TEST_F(GhostLightDraw, TheGlowDrawsItsScaledImageFadingDownward)
{
    CGhostLight glow(1);
    glow.bindCharacter(carrier);
    glow.active = 1;
    glow.texture = texture(40, 20, std::vector<u32>(800, ~0u));
    glow.scaleX = 1.5f;
    glow.scaleY = 0.55f;
    glow.drawMask();
    EXPECT_TRUE(draws().empty()) << "no mask texture";
    // The mask texture is needed before anything is drawn, but the size comes from the 40 x 20
    // image: 40 x 1.5 = 60 wide, 20 x 0.55 = 11 high.
    glow.maskTexture = texture(4, 4, std::vector<u32>(16, ~0u));
    glow.drawMask();
    const auto q = quads();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_FLOAT_EQ(q[0].left, 200 - 30);
    EXPECT_FLOAT_EQ(q[0].right, 200 + 30);
    EXPECT_FLOAT_EQ(q[0].bottom - q[0].top, 11);
    EXPECT_EQ(q[0].topColour >> 24, 200u);
    EXPECT_EQ(q[0].bottomColour >> 24, 100u);
    ctx->reset();
    glow.scaleY = 0;
    glow.drawMask();
    EXPECT_TRUE(draws().empty());
}

TEST_F(GhostLightDraw, NothingIsDrawnWhileTheLightIsOffOrItsCarrierGone)
{
    for (i32 type : {0, 1, 2}) {
        CGhostLight light(type);
        light.bindCharacter(carrier);
        light.texture = texture(8, 8, std::vector<u32>(64, ~0u));
        light.maskTexture = light.texture;
        // The glow draws nothing at scale 0, so that is ruled out as the cause of an empty view.
        light.scaleX = light.scaleY = 1;
        light.drawLight();
        light.drawMask();
        EXPECT_TRUE(draws().empty()) << type;
        light.active = 1;
        // The copy keeps the character alive for the next type; the light itself sees only a null
        // binding.
        auto kept = carrier;
        carrier.reset();
        light.bindCharacter(nullptr);
        light.drawLight();
        light.drawMask();
        EXPECT_TRUE(draws().empty()) << type;
        carrier = kept;
    }
}

} // namespace
