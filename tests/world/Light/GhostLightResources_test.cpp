// The counts a light holds on its texture files and its animation file:
// taken when set, given back when replaced, emptied or when the light goes.
#include "../support/WorldTest.h"

#include "framework/ResourceFiles/CTextureFile.h"

#include <gtest/gtest.h>

using namespace worldtest;

namespace {

// Compares the reference counts of files before and after calls on a light, so a count taken twice
// or not given back shows.
class GhostLightResources : public WorldTest {};

TEST_F(GhostLightResources, ASlotHoldsOneCountOfItsFileUntilReplacedEmptiedOrTheLightGoes)
{
    auto c = at(VW_CHARACTER_TYPE_ENEMY, 100, 0, 0);
    CTextureFile a(1), b(2), mask(3);
    // The 1 is the test's own hold, so a light that gives back what it took leaves 1, not 0.
    a.refs = b.refs = mask.refs = 1;
    CGhostLight* light = c->makeGhostLight(CGhostLight::kAimed);
    light->setTextureFile(CGhostLight::kLightTexture, &a);
    EXPECT_EQ(a.refs, 2);
    light->setTextureFile(CGhostLight::kLightTexture, &a);
    EXPECT_EQ(a.refs, 2) << "the same file set again keeps one count";
    light->setTextureFile(CGhostLight::kLightTexture, &b);
    EXPECT_EQ(a.refs, 1) << "a replaced file gets its count back at once";
    EXPECT_EQ(b.refs, 2);
    EXPECT_EQ(light->textureFiles[0], &b);
    light->setTextureFile(CGhostLight::kMaskTexture2, &mask);
    light->setTextureFile(CGhostLight::kLightTexture2, &b);
    EXPECT_EQ(b.refs, 3) << "each slot holds its own count";
    // Slots outside the four change nothing.
    light->setTextureFile(-1, &a);
    light->setTextureFile(CGhostLight::kTextureSlots, &a);
    EXPECT_EQ(a.refs, 1);
    // Null empties the slot: b falls from 3 to 2, since the first slot still holds it, and the
    // slot's texture goes too.
    light->setTextureFile(CGhostLight::kLightTexture2, nullptr);
    EXPECT_EQ(b.refs, 2);
    EXPECT_EQ(light->textureFiles[1], nullptr);
    EXPECT_FALSE(light->texture2);
    // The two slots still filled give back one count each.
    c->deleteGhostLight();
    EXPECT_EQ(b.refs, 1);
    EXPECT_EQ(mask.refs, 1);
}

TEST_F(GhostLightResources, DeletingTheAnimationGivesItsFileBackOnceAndLetsTheInstanceGo)
{
    auto c = at(VW_CHARACTER_TYPE_PLAYER, 2000, 0, 0);
    CCharaAnimFile* file = loadAnimationFile("7001.lzs", {"7001"}, {100});
    // Holds left by the loading are in this figure, so the checks measure only what the light
    // adds.
    const i32 refs = file->refs;
    CGhostLight* light = c->makeGhostLight(CGhostLight::kAnimated);
    light->bindCharacter(c);
    light->setAnimation(7001, 0, 0);
    ASSERT_TRUE(light->pixie);
    EXPECT_EQ(file->refs, refs + 1);
    light->deleteAnimation();
    EXPECT_EQ(file->refs, refs);
    EXPECT_EQ(light->animFile, nullptr);
    EXPECT_FALSE(light->pixie);
    // Neither a second call nor the end of the light may give the count back again.
    light->deleteAnimation();
    c->deleteGhostLight();
    EXPECT_EQ(file->refs, refs);
}

} // namespace
