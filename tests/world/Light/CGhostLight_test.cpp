// The carried light: its registry entry, the aimed light's turn with spread,
// wrap and the cut-scene latch, flicker and history, effective time, the
// glow's pop and wobble, the animated light's instance and layer names.
#include "../support/WorldTest.h"

#include "Pixie/PixieRecords.h"
#include "framework/GameData/SaveBlocks.h"
#include "framework/ScriptMgr/CScriptMgr.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace worldtest;

namespace {

class GhostLight : public WorldTest {
protected:
    // The carrier's instance goes back before the animation runtime does.
    void TearDown() override
    {
        carrier.reset();
        WorldTest::TearDown();
    }
    // A light of the type carried by a character facing `direction`.
    CGhostLight& carried(i32 type, i32 direction = 2, i32 number = 2000)
    {
        carrier = at(VW_CHARACTER_TYPE_PLAYER, number, 100, 200);
        carrier->direction = direction;
        CGhostLight* light = carrier->makeGhostLight(type);
        light->bindCharacter(carrier);
        return *light;
    }
    std::shared_ptr<CCharacter> carrier;
};

TEST_F(GhostLight, ANewLightReplacesTheOldInTheRegistry)
{
    auto c = at(VW_CHARACTER_TYPE_ENEMY, 100, 0, 0);
    CGhostLight* first = c->makeGhostLight(0);
    EXPECT_EQ(c->ghostLightId, 0);
    EXPECT_EQ(g_charMgr->lights.at(0), first);
    CGhostLight* second = c->makeGhostLight(1);
    EXPECT_EQ(c->ghostLightId, 1);
    EXPECT_EQ(g_charMgr->lights.count(0), 0u);
    EXPECT_EQ(g_charMgr->lights.at(1), second);
    EXPECT_EQ(second->lightType, 1);
    EXPECT_EQ(second->spread, 60.0f);
    EXPECT_EQ(second->effectiveTime, -1);
    EXPECT_EQ(second->targetAngle, -1);
    EXPECT_EQ(second->active, 0);
    EXPECT_TRUE(second->getCharacter().expired());
    c->deleteGhostLight();
    EXPECT_TRUE(g_charMgr->lights.empty());
    EXPECT_EQ(c->ghostLight, nullptr);
    c->makeGhostLight(0);
    g_charMgr->remove(VW_CHARACTER_TYPE_ENEMY, c->id);
    c.reset();
    EXPECT_TRUE(g_charMgr->lights.empty()) << "the carrier takes its light along";
}

TEST_F(GhostLight, TheCarriersStepUpdatesItsLightAndItsWalkTurnsTheTarget)
{
    CGhostLight& light = carried(0);
    carrier->setPosition(90, 200, 0); // a step to the left: facing 4
    EXPECT_EQ(carrier->direction, 4);
    EXPECT_EQ(light.targetAngle, 90);
    carrier->update();
    EXPECT_EQ(light.frame, 0) << "a carrier without an instance leaves its light";
    CCharaAnimFile* file = loadAnimationFile("ch2000.pxd", {"2000"}, {1});
    g_pixieMgr->createInstance(&carrier->pixie, file->id, makeNameKey("2000"));
    ASSERT_TRUE(carrier->pixie);
    carrier->update();
    EXPECT_EQ(light.frame, 1);
}

TEST_F(GhostLight, TheAimedLightTurnsAQuarterOfTheGapWithinItsSpread)
{
    CGhostLight& light = carried(0);
    light.angle = 33;
    light.update();
    EXPECT_EQ(light.angle, 0.0f) << "no target: the facing";
    light.targetAngle = 40;
    light.update();
    EXPECT_FLOAT_EQ(light.angle, 10.0f);
    light.update();
    EXPECT_FLOAT_EQ(light.angle, 17.5f);

    struct Case {
        i32 direction;
        i32 target;
        f32 spread, from, after; // the angle before and after one update
    };
    const Case cases[] = {
        {2, 120, 60, 60, 60},        // stops at the spread
        {2, 10, 60, 350, -5},        // through 0, not back through 180
        {2, 3610, 60, 0, 2.5f},      // a target full turns away is the same target
        {2, -3590, 60, 0, 2.5f},
        {2, 40, -10, 0, -2.5f},      // a negative spread holds it at facing + spread
        {4, 300, 60, 90, 75},        // 300 is -60 within 180 of 90, clamped to 30
        {5, 100, 60, 0, 14.75f},     // a code without an angle faces -1: clamped to 59
    };
    for (const Case& c : cases) {
        carrier->direction = c.direction;
        light.targetAngle = c.target;
        light.spread = c.spread;
        light.angle = c.from;
        light.update();
        EXPECT_FLOAT_EQ(light.angle, c.after) << "target " << c.target << " from " << c.from;
    }
}

TEST_F(GhostLight, ACutSceneLatchesTheTargetToTheFacingAndHoldsTheLimitsToTheLight)
{
    CGhostLight& light = carried(0, 4);
    light.targetAngle = 0;
    light.angle = 0;
    g_scriptMgr->demoState = CScriptMgr::kDemoRunning;
    light.update();
    EXPECT_EQ(light.targetAngle, 90);
    // The limits follow the light's own angle: 90 clamped to 0 + 60.
    EXPECT_FLOAT_EQ(light.angle, 15.0f);
    EXPECT_EQ(light.cutSceneSeen, 1);
    carrier->direction = 6;
    light.update();
    EXPECT_EQ(light.targetAngle, 90) << "latched once per cut-scene";
    g_scriptMgr->demoState = CScriptMgr::kDemoIdle;
    light.update();
    EXPECT_EQ(light.cutSceneSeen, 0);
}

TEST_F(GhostLight, AnEmptyBatteryBlinksInAFiftyFramePatternAndTheHistoryKeepsBigTurns)
{
    CGhostLight& light = carried(0);
    light.batteryState = 1;
    std::string seen;
    for (int i = 0; i < 52; ++i) {
        light.active = 1;
        light.update();
        seen += light.active ? '1' : '0';
    }
    std::string pattern;
    for (const auto& [on, n] : {std::pair{'1', 5}, {'0', 3}, {'1', 6}, {'0', 8}, {'1', 12}, {'0', 8}, {'1', 8}, {'1', 2}})
        pattern += std::string(size_t(n), on);
    EXPECT_EQ(seen, pattern);

    CGhostLight& aimed = carried(0);
    aimed.targetAngle = 60;
    aimed.update(); // 15
    EXPECT_FLOAT_EQ(aimed.angleHistory[0], 15.0f);
    EXPECT_EQ(aimed.angleChanged[0], 1);
    aimed.update(); // 26.25: only 11.25 from the last kept
    EXPECT_FLOAT_EQ(aimed.angleHistory[0], 15.0f);
    EXPECT_FLOAT_EQ(aimed.angleHistory[1], 15.0f);
    EXPECT_EQ(aimed.angleChanged[0], 0);
    EXPECT_EQ(aimed.angleChanged[1], 1);
}

TEST_F(GhostLight, EffectiveTimeEndsAtMinusOneAndTimesBelowItNever)
{
    struct Case {
        i32 start;
        i32 updates;
        i32 after;
        u8 terminated;
    };
    const Case cases[] = {
        {3, 3, 0, 0}, {3, 4, -1, 1}, {-1, 5, -1, 0}, {-5, 3, -8, 0}, {INT_MIN, 3, INT_MIN, 0}, {INT_MIN + 1, 2, INT_MIN, 0},
    };
    for (const Case& c : cases) {
        CGhostLight light(0);
        light.effectiveTime = c.start;
        for (int i = 0; i < c.updates; ++i)
            light.update();
        EXPECT_EQ(light.effectiveTime, c.after) << c.start;
        EXPECT_EQ(light.terminated, c.terminated) << c.start;
    }
}

TEST_F(GhostLight, TheGlowPopsUpInFourFramesThenWobblesFromFrameFiveOn)
{
    CGhostLight& glow = carried(1);
    for (int i = 0; i < 4; ++i)
        glow.update();
    EXPECT_FLOAT_EQ(glow.scaleX, 2.0f);
    EXPECT_FLOAT_EQ(glow.scaleY, 1.9f);
    std::vector<std::pair<f32, f32>> wobble;
    for (int i = 0; i < 12; ++i) { // frames 5 to 16
        glow.update();
        wobble.push_back({glow.scaleX, glow.scaleY});
    }
    EXPECT_EQ(glow.frame, 4);
    EXPECT_FLOAT_EQ(wobble[0].first, 1.98f);
    EXPECT_FLOAT_EQ(wobble[0].second, 1.87f);
    EXPECT_FLOAT_EQ(wobble[5].first, 1.94f + 0.06f); // frame 10
    EXPECT_EQ(wobble[9], wobble[8]);                  // frames 14 and 15 hold
    EXPECT_FLOAT_EQ(wobble[11].first, 2.0f);
    for (int i = 0; i < 12; ++i) {
        glow.update();
        EXPECT_FLOAT_EQ(glow.scaleX, wobble[size_t(i)].first) << i;
        EXPECT_FLOAT_EQ(glow.scaleY, wobble[size_t(i)].second) << i;
    }
    glow.terminated = 1;
    for (int i = 0; i < 5; ++i)
        glow.update();
    EXPECT_EQ(glow.scaleX, 0.0f);
    EXPECT_EQ(glow.scaleY, 0.0f);
}

TEST_F(GhostLight, TheLanternCarrierShowsItsLitLayerOnceTheFlagIsSet)
{
    CGhostLight& light = carried(0, 2, 2200);
    light.setReferenceLayerPositionName("LIGHT");
    EXPECT_STREQ(light.positionLayerName, "LIGHT");
    g_gameData->flags->set(18704, 1);
    light.setReferenceLayerPositionName("LIGHT");
    EXPECT_STREQ(light.positionLayerName, "LIGHTED");
    light.setReferenceLayerRotationName("A_VERY_LONG_NAME");
    EXPECT_STREQ(light.rotationLayerName, "A_VERY_LONG");
    CGhostLight& other = carried(0, 2, 2210);
    other.setReferenceLayerPositionName("LIGHT");
    EXPECT_STREQ(other.positionLayerName, "LIGHT");
}

TEST_F(GhostLight, AnAnimatedLightTakesItsFileAndFollowsItsCarrier)
{
    CGhostLight& light = carried(2);
    light.setAnimation(7001, 1, 2);
    EXPECT_EQ(light.animFile, nullptr) << "not resident: nothing is asked for";
    EXPECT_FALSE(light.pixie);

    CCharaAnimFile* file = loadAnimationFile("7001.lzs", {"7001"}, {112});
    const i32 refs = file->refs;
    light.setAnimation(7001, 1, 2);
    ASSERT_TRUE(light.pixie);
    EXPECT_EQ(light.animFile, file);
    EXPECT_EQ(file->refs, refs + 1);
    ASSERT_NE(light.pixie->animation, nullptr);
    EXPECT_EQ(light.pixie->animation->number, 112);
    EXPECT_EQ(light.pixie->ownerDriven, 0);
    light.setAnimation(7001, 1, 2);
    EXPECT_EQ(file->refs, refs + 1) << "the same file named again keeps one count";
    // Script numbers at the int limits wrap in 64 bits and select nothing.
    for (const auto& [a, b] : {std::pair{INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}}) {
        light.setAnimation(7001, a, b);
        ASSERT_TRUE(light.pixie);
    }
    // A file that is not resident drops the instance and the old file's count.
    light.setAnimation(7002, 1, 2);
    EXPECT_EQ(light.animFile, nullptr);
    EXPECT_FALSE(light.pixie);
    EXPECT_EQ(file->refs, refs);
    light.setAnimation(7001, 1, 2);
    ASSERT_TRUE(light.pixie);

    carrier->scrollX = 40;
    carrier->scrollY = 20;
    carrier->cameraOffsetX = 3;
    carrier->shakeY = 2;
    carrier->height = 10;
    light.update();
    EXPECT_FLOAT_EQ(light.pixie->x, 100 - 40 + 3);
    EXPECT_FLOAT_EQ(light.pixie->y, 200 + 10 - 20 + 2);
    EXPECT_FLOAT_EQ(light.pixie->depth, (59999.0f - 210.0f) * 0.75f / 59999.0f);
    carrier->deleteGhostLight();
    EXPECT_EQ(file->refs, refs);
}

} // namespace
