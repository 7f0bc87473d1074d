// The exhaustion overlay: its level and alpha, the pulses, the icon over the
// player, and when it is drawn.
#include "../support/WorldTest.h"

#include "Graphics/DrawContext/CDrawContext.h"

#include <gtest/gtest.h>

using namespace worldtest;

namespace {

// Loads the overlay's animations, sets stamina, heartbeat or demo state on the manager, and calls
// the overlay update to see level, alpha, pulses and icon change. The level moves one step per
// update, so the tests count calls. The main player must exist for the icon, which takes its place
// from the player and the camera values. Drawing is checked by whether the instances were given
// the test's own layer.
class Overlays : public WorldTest {
protected:
    void loadFiles()
    {
        loadAnimationFile("ch6050.pxd", {"6050"}, {100, 200});
        loadAnimationFile("ch6000.pxd", {"6000"}, {300, 310});
    }
    // Alpha is the top byte of the colour.
    u32 veilAlpha() const { return g_charMgr->overlayBase->colour >> 24; }
    CDrawContext layer;
};

TEST_F(Overlays, WithoutTheirFilesThereIsNoOverlayAndNoIcon)
{
    putMainPlayer();
    g_charMgr->loadOverlays();
    EXPECT_FALSE(g_charMgr->overlayBase);
    EXPECT_FALSE(g_charMgr->exhaustionIcon);
    for (const auto& pulse : g_charMgr->overlayPulses)
        EXPECT_FALSE(pulse);
    // No stamina at all would normally raise the level; without the base instance it stays at 0,
    // and drawing must cope with the empty pointers.
    g_charMgr->stamina = 0;
    for (int i = 0; i < 3; ++i)
        g_charMgr->update();
    EXPECT_EQ(g_charMgr->overlayLevel, 0);
    g_charMgr->drawOverlays();
}

TEST_F(Overlays, TheLevelClimbsToTwelveAndFallsBackAtFullStamina)
{
    loadFiles();
    g_charMgr->loadOverlays();
    ASSERT_TRUE(g_charMgr->overlayBase);
    EXPECT_EQ(g_charMgr->overlayBase->animationId, 100u);
    // The animation does not play by itself: its frame is set from the missing stamina on each
    // update.
    EXPECT_EQ(g_charMgr->overlayBase->speed, 0.0f);
    EXPECT_EQ(g_charMgr->overlayPulses[0]->enabled, 0);
    EXPECT_EQ(g_charMgr->exhaustionIcon->enabled, 0);
    putMainPlayer();
    g_charMgr->stamina = 1000;
    // Two updates more than the twelve steps, to show that the level stops at 12. Alpha is 255 *
    // level / 12 rounded down, so level 6 gives 127.
    for (int frame = 1; frame <= 14; ++frame) {
        g_charMgr->updateOverlays();
        if (frame == 6) {
            EXPECT_EQ(g_charMgr->overlayLevel, 6);
            EXPECT_EQ(veilAlpha(), 127u);
        }
    }
    EXPECT_EQ(g_charMgr->overlayLevel, 12);
    EXPECT_EQ(veilAlpha(), 255u);
    EXPECT_EQ(g_charMgr->overlayBase->frame, 220.0f); // half the missing 440

    g_charMgr->stamina = g_charMgr->staminaMax;
    // The level falls as slowly as it rose: eleven updates lead from 12 to 1, one more to 0, and
    // it does not go below.
    for (int frame = 1; frame <= 11; ++frame)
        g_charMgr->updateOverlays();
    EXPECT_EQ(g_charMgr->overlayLevel, 1);
    g_charMgr->updateOverlays();
    EXPECT_EQ(g_charMgr->overlayLevel, 0);
    g_charMgr->updateOverlays();
    EXPECT_EQ(g_charMgr->overlayLevel, 0);
}

TEST_F(Overlays, PulsesStartInTurnOnTheBeat)
{
    loadFiles();
    g_charMgr->loadOverlays();
    putMainPlayer();
    g_charMgr->stamina = 0;
    g_charMgr->heartBeatLevel = 2;
    for (i32 beat = 0; beat < 4; ++beat) {
        // Frame 0 is the beat. Setting it again before each update makes every pass of this loop
        // start a pulse.
        g_charMgr->heartBeatFrame = 0;
        g_charMgr->updateOverlays();
        // There are three pulses used in a ring, so beat 3 comes back to pulse 0 and leaves the
        // index at 1.
        EXPECT_EQ(g_charMgr->overlayPulses[size_t(beat % 3)]->enabled, 1);
        EXPECT_EQ(g_charMgr->overlayPulseIndex, (beat + 1) % 3);
    }
    g_charMgr->heartBeatLevel = 0;
    // At heartbeat level 0 one update switches all pulses off, including those still playing.
    g_charMgr->updateOverlays();
    for (const auto& pulse : g_charMgr->overlayPulses)
        EXPECT_EQ(pulse->enabled, 0);
}

TEST_F(Overlays, TheIconShowsFromHalfTheStaminaMissingOverAVisiblePlayer)
{
    loadFiles();
    g_charMgr->loadOverlays();
    auto player = putMainPlayer();
    player->x = 100.0f;
    player->y = 200.0f;
    player->scrollX = 50.0f;
    // The scroll is 0 here but 50 on the player, so the expected x shows that the player's own
    // scroll is the one subtracted.
    g_charMgr->cameraValues = {0, 0, 3, 4, 5, 6};
    struct Case {
        i32 stamina;
        u8 visible;
        u8 enabled;
        u32 animation;
    };
    // The maximum is 1440: at 720 exactly half is missing and the icon shows, at 721 it does not.
    // An empty bar uses animation 310 in place of 300, and a hidden player has no icon even then.
    const Case cases[] = {{0, 1, 1, 310}, {720, 1, 1, 300}, {721, 1, 0, 0}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stamina);
        g_charMgr->stamina = c.stamina;
        player->visible = c.visible;
        g_charMgr->updateOverlays();
        PixieInstance& icon = *g_charMgr->exhaustionIcon;
        EXPECT_EQ(icon.enabled, c.enabled);
        if (!c.enabled)
            continue;
        EXPECT_EQ(icon.animationId, c.animation);
        // The depth shrinks as the player stands lower: y 200 gives 59799 * 0.75 / 59999, about
        // 0.7475.
        EXPECT_FLOAT_EQ(icon.depth, (59999.0f - 200.0f) * 0.75f / 59999.0f);
        // Camera offset 3, player 100 and shake 5, less the scroll of 50, make 58; y is 210 in the
        // same way.
        EXPECT_EQ(icon.x, 3.0f + 100.0f + 5.0f - 50.0f);
        EXPECT_EQ(icon.y, 200.0f + 4.0f + 6.0f);
    }
}

TEST_F(Overlays, NothingIsDrawnDuringADemoOrAnOccupation)
{
    loadFiles();
    g_charMgr->loadOverlays();
    auto player = putMainPlayer();
    g_charMgr->setDrawLayer(&layer);
    // The layer is passed on to the characters too, not just kept for the overlay.
    EXPECT_EQ(player->drawLayer, &layer);
    g_charMgr->stamina = 0;
    g_charMgr->updateOverlays();
    struct Case {
        i32 demoState;
        bool occupied;
        bool drawn;
    };
    // The drawn case must come last: an instance keeps its draw context, so after a real draw the
    // other two could no longer be told apart.
    for (const Case& c : {Case{CScriptMgr::kDemoRunning, false, false}, Case{CScriptMgr::kDemoIdle, true, false},
             Case{CScriptMgr::kDemoIdle, false, true}}) {
        g_scriptMgr->demoState = c.demoState;
        g_scriptMgr->setOccupied(c.occupied);
        g_scriptMgr->setOccupation(player);
        g_charMgr->drawOverlays();
        EXPECT_EQ(g_charMgr->overlayBase->drawContext == &layer, c.drawn);
        EXPECT_EQ(g_charMgr->overlayPulses[2]->drawContext == &layer, c.drawn);
    }
}

} // namespace
