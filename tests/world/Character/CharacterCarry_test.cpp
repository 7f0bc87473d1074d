// Carrying a partner: the hand-holding walk beside the player, the release
// when the Action input is let go, the put-down in front of the player
// against a wall of a real area map, cut-scenes, and the light kept aside.
#include "../support/ResidentArea.h"
#include "../support/WorldTest.h"

#include "framework/Input/CMouseState.h"

#include <gtest/gtest.h>

using namespace worldtest;

namespace {

// Checks how a character that the main player carries follows, is let go and is set down. The
// fixture puts the player at (100, 100) and a demo character 20 px to its right, and carry() links
// the two before a test runs update() on one of them. The lift type picks the path: 2 moves the
// partner through its own update, while 0 and 1 are resolved in the player's update. Input,
// cut-scene state and the current map are globals that the tests set directly.
class CharacterCarry : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        player = putMainPlayer();
        player->x = 100;
        player->y = 100;
        partner = put(VW_CHARACTER_TYPE_DEMO, 100);
        partner->x = 120;
        partner->y = 100;
        partner->hitRadius = 10;
    }
    void TearDown() override
    {
        // The mouse state lives outside the fixture, so a held button would carry over into the
        // next test.
        getMouseState().events = 0;
        // The instances go before the Pixie runtime does.
        player.reset();
        partner.reset();
        WorldTest::TearDown();
    }
    void carry(i32 liftType)
    {
        player->setLifted(VW_CHARACTER_TYPE_DEMO, partner->id);
        player->setLiftType(liftType);
        player->animation = 1; // picked up
    }
    void giveInstance(CCharacter& c)
    {
        // The put-down needs a real instance, because its end is read from the instance's ended
        // flag. Number 9 in the list is the put-down animation.
        CCharaAnimFile* file = loadAnimationFile("ch2000.pxd", {"2000"}, {1, 9, 10});
        g_pixieMgr->createInstance(&c.pixie, file->id, makeNameKey("2000"));
        ASSERT_TRUE(c.pixie);
    }
    std::shared_ptr<CCharacter> player;
    std::shared_ptr<CCharacter> partner;
};

TEST_F(CharacterCarry, AHandHeldPartnerWalksBesideThePlayer)
{
    carry(2);
    // Hand-holding turns off the partner's automatic facing, so being moved along does not turn
    // it.
    EXPECT_EQ(partner->autoDirection, 0);
    struct Case {
        i32 direction;
        f32 dx, dy;
    };
    // The target trails the player's facing. Facing 2 (down) ends at (80, 80) and facing 6 (right)
    // at (80, 100). Facing 5 gives no offset, so the target is the player's own place.
    for (const Case c : {Case{2, -20, -20}, Case{6, -20, 0}, Case{8, 20, 20}, Case{5, 0, 0}}) {
        partner->motions.clear();
        player->direction = c.direction;
        partner->update();
        ASSERT_FALSE(partner->motions.empty()) << c.direction;
        EXPECT_FLOAT_EQ(partner->motions.front()->endX, 100 + c.dx) << c.direction;
        EXPECT_FLOAT_EQ(partner->motions.front()->endY, 100 + c.dy) << c.direction;
    }
    // Without a main player nothing is placed.
    partner->motions.clear();
    // Only the manager's reference is dropped. The fixture still owns the player, so the lookup is
    // what fails here.
    g_charMgr->mainPlayer.reset();
    partner->update();
    EXPECT_TRUE(partner->motions.empty());
}

TEST_F(CharacterCarry, LettingGoOfAPushedPartnerReleasesItAtOnce)
{
    player->ghostLight = std::make_unique<CGhostLight>(CGhostLight::kAimed);
    player->ghostLight->active = 1;
    carry(0);
    EXPECT_EQ(player->ghostLight->active, 0) << "switched off while carrying";
    getMouseState().events = mouseevent::kPrimaryHeld;
    player->update();
    EXPECT_EQ(player->getLifted(), partner) << "held";
    // With the button up, one update must drop the partner, clear booting and bring the light
    // back, turned to the facing: 8 gives 180 degrees.
    getMouseState().events = 0;
    player->booting = 1;
    player->direction = 8;
    player->update();
    EXPECT_EQ(player->getLifted(), nullptr);
    EXPECT_EQ(partner->isLifted, 0);
    EXPECT_EQ(player->booting, 0);
    EXPECT_EQ(player->ghostLight->active, 1);
    EXPECT_FLOAT_EQ(player->ghostLight->angle, 180.0f);

    // An empty battery leaves the light off.
    carry(0);
    player->ghostLight->batteryState = 2;
    player->update();
    EXPECT_EQ(player->ghostLight->active, 0);
}

TEST_F(CharacterCarry, DuringACutSceneALiftablePartnerStays)
{
    carry(0);
    // No button is held, so outside a cut-scene this update would let go. While one runs,
    // enableLift decides instead, and clearing it releases the partner.
    g_scriptMgr->demoState = CScriptMgr::kDemoRunning;
    player->update();
    EXPECT_EQ(player->getLifted(), partner);
    partner->enableLift = 0;
    player->update();
    EXPECT_EQ(player->getLifted(), nullptr);
    g_scriptMgr->demoState = 0;
}

TEST_F(CharacterCarry, AHeldPartnerIsPutDownAheadWhenThePutDownEnds)
{
    giveInstance(*player);
    carry(1);
    player->update();
    EXPECT_EQ(player->animation, 9) << "the put-down plays first";
    EXPECT_EQ(player->getLifted(), partner);
    // The end flag is set by hand instead of playing the animation through. Until it is set the
    // partner stays lifted.
    player->pixie->ended = 1;
    player->update();
    EXPECT_EQ(player->getLifted(), nullptr);
    EXPECT_FLOAT_EQ(partner->x, 100.0f);
    EXPECT_FLOAT_EQ(partner->y, 146.0f) << "46 px ahead of a player facing down";
    EXPECT_EQ(partner->isLifted, 0);
    EXPECT_EQ(player->animation, 1);

    // Against a wall the point is corrected.
    const tools::AreaDescription a = oneWallArea(0, 130, 200, 131);
    g_gameData->exists = 1;
    auto map = loadResidentArea(*g_fileMgr, a, {{0, 0}});
    ASSERT_TRUE(map);
    g_mapHolder->currentMap = map;
    // The first put-down left the partner at y 146, beyond the new wall at y 130, so it goes back
    // to its starting place.
    partner->x = 120;
    partner->y = 100;
    carry(1);
    player->update();
    player->pixie->ended = 1;
    player->update();
    EXPECT_EQ(player->getLifted(), nullptr);
    EXPECT_LT(partner->y, 130.0f) << "kept on the player's side of the wall";
    EXPECT_EQ(map->lastHitSegment, nullptr);
}

} // namespace
