// The interaction icon: opening, closing, changing kinds with the hold
// switch, fixed kinds from scripts, and the manager's make and delete.
#include "../support/WorldTest.h"

#include "world/CharacterMgr/CInteractionIcon.h"

#include <gtest/gtest.h>

using namespace worldtest;

namespace {

// Steps an interaction icon through opening, shown, changing and closing, and checks the animation
// chosen at each step. An icon acts on the current frame of its animation when updated, so the
// tests set a frame and update in one go. Most tests build the icon themselves; the last one lets
// the manager create and delete it from interactionState. The icon also reads manager fields such
// as holdDirectionMatch, so those are set before the update that should notice them.
class InteractionIcon : public WorldTest {
protected:
    void loadIcon()
    {
        std::vector<u16> animations;
        // Each group has five animations: base + 0 is shown, + 1 opens, + 2 closes, + 3 changes
        // out and + 4 changes in. Kind 3 uses base 120, so it changes in with 124 and rests on
        // 120.
        for (u16 base : {10, 100, 110, 120, 130})
            for (u16 p = 0; p < 5; ++p)
                animations.push_back(u16(base + p));
        loadAnimationFile("ch6000.pxd", {"6000"}, animations);
    }
    static void at(CInteractionIcon& icon, f32 frame)
    {
        // The frame is set before the update because the update decides from it whether the
        // current animation is done.
        icon.pixie->setFrameF(frame);
        icon.update();
    }
};

TEST_F(InteractionIcon, MadeWithNothingToShowItClosesFromWhereItOpened)
{
    loadIcon();
    putMainPlayer();
    // State 0 means there is nothing to show, yet the icon still begins with its opening animation
    // before it closes.
    CInteractionIcon icon(0, 1, false);
    ASSERT_TRUE(icon.pixie);
    EXPECT_EQ(icon.pixie->animationId, 11u);
    at(icon, 5);
    EXPECT_EQ(icon.phase, CInteractionIcon::kClosing);
    EXPECT_EQ(icon.pixie->animationId, 12u);
    // Closing takes over frame 5 instead of starting at 0, so an icon that was half open does not
    // jump. It ends at frame 8.
    EXPECT_FLOAT_EQ(icon.pixie->frame, 5.0f);
    at(icon, 7);
    EXPECT_FALSE(icon.ended);
    at(icon, 8);
    EXPECT_TRUE(icon.ended);
}

TEST_F(InteractionIcon, TheHoldSwitchChangesOutOfTheCheckKindAndIn)
{
    loadIcon();
    putMainPlayer();
    CInteractionIcon icon(2, 0, false);
    at(icon, 8);
    ASSERT_EQ(icon.phase, CInteractionIcon::kShown);
    EXPECT_EQ(icon.pixie->animationId, 10u);
    icon.nextKind = 3;
    // With the match set, the kind changes through the two change animations. The next test leaves
    // it alone and sees the new kind after a single update.
    g_charMgr->holdDirectionMatch = 1;
    at(icon, 0);
    EXPECT_EQ(icon.pixie->animationId, 13u);
    at(icon, 2);
    EXPECT_EQ(icon.pixie->animationId, 13u);
    at(icon, 3);
    // Changing out is over at frame 3. The kind is replaced at that moment, so changing in already
    // uses the new group.
    EXPECT_EQ(icon.pixie->animationId, 124u);
    EXPECT_EQ(icon.kind, 3);
    at(icon, 4);
    EXPECT_EQ(icon.pixie->animationId, 120u);
    EXPECT_EQ(icon.phase, CInteractionIcon::kShown);
    // A close request ends a shown icon whatever the state.
    icon.closeRequest = 1;
    at(icon, 0);
    EXPECT_EQ(icon.phase, CInteractionIcon::kClosing);
}

TEST_F(InteractionIcon, KindsOutsideTheFiveShowTheCheckIcon)
{
    loadIcon();
    putMainPlayer();
    // Values above, below and far beyond the kinds 0 to 4. Each falls back to kind 1, so no
    // animation number is worked out from the bad value: 7 opens with 101 and rests on 100.
    for (i32 fixed : {7, -5, 1000000}) {
        CInteractionIcon icon(2, fixed, true);
        EXPECT_EQ(icon.pixie->animationId, 101u) << fixed;
        EXPECT_EQ(icon.kind, 1) << fixed;
        at(icon, 8);
        at(icon, 0);
        EXPECT_EQ(icon.pixie->animationId, 100u) << fixed;
    }
    // The manager's wanted kind is taken the same way.
    CInteractionIcon icon(2, 0, false);
    at(icon, 8);
    icon.nextKind = 9;
    at(icon, 0);
    EXPECT_EQ(icon.pixie->animationId, 100u);
    EXPECT_EQ(icon.kind, 1);
}

TEST_F(InteractionIcon, TheManagerMakesItOnDemandAndDeletesItClosed)
{
    auto player = putMainPlayer();
    // No ch6000.pxd: the icon has no animation and still runs its course.
    g_charMgr->interactionState = 2;
    g_charMgr->iconMode = 2;
    g_charMgr->updateInteractionIcon();
    ASSERT_TRUE(g_charMgr->interactionIcon);
    EXPECT_FALSE(g_charMgr->interactionIcon->pixie);
    EXPECT_EQ(g_charMgr->interactionIcon->nextKind, 2);
    // With no animation there is no frame to wait for, so each update moves one phase on.
    g_charMgr->updateInteractionIcon();
    EXPECT_EQ(g_charMgr->interactionIcon->phase, CInteractionIcon::kShown);
    g_charMgr->interactionState = 0;
    // The first update after the state drops begins closing, the second deletes the icon and puts
    // iconMode back to 1.
    g_charMgr->updateInteractionIcon();
    g_charMgr->updateInteractionIcon();
    EXPECT_FALSE(g_charMgr->interactionIcon);
    EXPECT_EQ(g_charMgr->iconMode, 1);
    // Drawing has to cope with there being no icon.
    g_charMgr->drawInteractionIcon();

    // A hidden player ends it at once.
    g_charMgr->interactionState = 1;
    g_charMgr->updateInteractionIcon();
    ASSERT_TRUE(g_charMgr->interactionIcon);
    // Unlike a dropped state, this skips the closing phase: one update is enough to delete the
    // icon.
    player->visible = 0;
    g_charMgr->updateInteractionIcon();
    EXPECT_FALSE(g_charMgr->interactionIcon);
}

} // namespace
