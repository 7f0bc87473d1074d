/*
 * Runs the VwGimmick script calls through a script harness and checks the numbers they report and
 * the state they leave behind. The fixture publishes a character manager through g_charMgr, files
 * three characters in it and pushes the player as the current object, so a call can reach its
 * target by id or through the current object stack. The tests set character fields directly, run a
 * call and compare. Table rows share one fixture, so the loops write the fields they depend on
 * again for each row.
 */
#include "ScriptApiRows.h"

#include "framework/WorldInterface/CharacterType.h"
#include "world/Character/CCharacter.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/CharacterMgr/CInteractionIcon.h"

#include <gtest/gtest.h>

#include <memory>

using namespace scriptapitest;

namespace {

// The script world with a character manager holding gimmick 3, item icon 4
// and the player, who is the current object, as in the player's own script.
class GimmickFunctions : public ::testing::Test {
protected:
    // The harness is created first and destroyed last, so the characters live entirely within its
    // lifetime. The gimmick and the item icon get different ids, 3 and 4, which lets a test tell a
    // lookup in the wrong kind from a correct one.
    void SetUp() override
    {
        world = std::make_unique<ScriptApiHarness>();
        characters = std::make_unique<CCharacterMgr>();
        g_charMgr = characters.get();
        player = std::make_shared<CCharacter>(VW_CHARACTER_TYPE_PLAYER, 0);
        gimmick = std::make_shared<CCharacter>(VW_CHARACTER_TYPE_GIMMICK, 3);
        icon = std::make_shared<CCharacter>(VW_CHARACTER_TYPE_ITEMICON, 4);
        characters->characters[VW_CHARACTER_TYPE_PLAYER][0] = player;
        characters->characters[VW_CHARACTER_TYPE_GIMMICK][3] = gimmick;
        characters->characters[VW_CHARACTER_TYPE_ITEMICON][4] = icon;
        g_scriptMgr->pushCurrentObject(player);
    }
    void TearDown() override
    {
        // The icon goes while g_charMgr still points at the manager; the global is then cleared
        // before the manager itself is destroyed, so it does not dangle.
        characters->interactionIcon.reset();
        g_charMgr = nullptr;
        characters.reset();
        world.reset();
    }

    double number(const std::string& call) { return reportedNumber(*world, call); }

    // The check icon of that kind over the player; none for -1.
    void showIcon(i32 kind)
    {
        // The old icon is dropped first, so a negative kind leaves none even when an earlier row
        // had put one up.
        characters->interactionIcon.reset();
        if (kind >= 0)
            characters->interactionIcon = std::make_unique<CInteractionIcon>(2, kind, false);
    }

    std::unique_ptr<ScriptApiHarness> world;
    std::unique_ptr<CCharacterMgr> characters;
    std::shared_ptr<CCharacter> player, gimmick, icon;
};

} // namespace

TEST_F(GimmickFunctions, BootQueriesByIdOrCurrentObjectAndWhatAMissClears)
{
    struct Case {
        const char* name;
        const char* call;
        // Written to both the gimmick and the item icon, so a row that expects 0 for the other
        // kind's id cannot pass merely because that character was idle.
        u8 booted, lifted;
        bool asCurrent; // the target is the current object
        double result;
        u8 booterAfter; // the current object's booting flag after
    };
    for (const Case c : {
             // A target that is not booted, or not found, gives 0 and clears the caller's booting
             // flag. A carried target also gives 0 but leaves the flag: with booted 1 and lifted 1
             // the result is 0 and booting stays 1.
             Case{"booted by id", "VwGimmickIsBoot(3)", 1, 0, false, 1, 1},
             Case{"not booted clears the booter", "VwGimmickIsBoot(3)", 0, 0, false, 0, 0},
             Case{"carried: 0, booter kept", "VwGimmickIsBoot(3)", 1, 1, false, 0, 1},
             Case{"no such gimmick", "VwGimmickIsBoot(9)", 1, 0, false, 0, 0},
             Case{"an item icon's id is no gimmick's", "VwGimmickIsBoot(4)", 1, 0, false, 0, 0},
             Case{"item icon by id", "VwGimmickIsItemBoot(4)", 1, 0, false, 1, 1},
             Case{"item icon carried", "VwGimmickIsItemBoot(4)", 1, 1, false, 0, 1},
             Case{"own script: -1", "VwGimmickIsBoot(-1)", 1, 0, true, 1, 1},
             Case{"own script, not booted", "VwGimmickIsBoot(-1)", 0, 0, true, 0, 0},
         }) {
        SCOPED_TRACE(c.name);
        for (CCharacter* ch : {gimmick.get(), icon.get()}) {
            ch->booted = c.booted;
            ch->isLifted = c.lifted;
        }
        // An earlier row may have cleared this flag, so it is raised again before the call.
        player->booting = 1;
        if (c.asCurrent)
            g_scriptMgr->pushCurrentObject(gimmick);
        // With id -1 the gimmick is both the target and the current object, so the booting flag to
        // watch is its own and not the player's.
        CCharacter& booter = c.asCurrent ? *gimmick : *player;
        booter.booting = 1;
        EXPECT_EQ(number(c.call), c.result);
        EXPECT_EQ(booter.booting, c.booterAfter);
        EXPECT_EQ(gimmick->booted, c.booted); // a query never ends a boot
        // Takes the gimmick off again, so the next row starts with the player as the current
        // object.
        if (c.asCurrent)
            g_scriptMgr->popCurrentObject();
    }
}

TEST_F(GimmickFunctions, EndsClearTheBootOfTheirKindOnly)
{
    gimmick->booted = icon->booted = player->booted = 1;
    // Both ids exist, but under the other kind: 4 is the item icon and 3 the gimmick. Nobody has
    // id 77. None of the three calls may clear a boot.
    world->run("VwGimmickEnd(4) VwGimmickItemIconEnd(3) VwGimmickEnd(77)");
    EXPECT_EQ(gimmick->booted, 1);
    EXPECT_EQ(icon->booted, 1);
    // The ids now match their kinds, and -1 means the current object, which is still the player
    // here; that is why the player's flag falls too.
    world->run("VwGimmickEnd(3) VwGimmickItemIconEnd(4) VwGimmickEnd(-1)");
    EXPECT_EQ(gimmick->booted, 0);
    EXPECT_EQ(icon->booted, 0);
    EXPECT_EQ(player->booted, 0);

    // In the gimmick's own script: booted until it ends itself.
    g_scriptMgr->pushCurrentObject(gimmick);
    // Asking twice shows that the query does not use up the boot; the 0 at the end comes from
    // VwGimmickEnd(-1).
    gimmick->booted = 1;
    EXPECT_EQ(number("VwGimmickIsBoot(-1)"), 1);
    EXPECT_EQ(number("VwGimmickIsBoot(-1)"), 1);
    world->run("VwGimmickEnd(-1)");
    EXPECT_EQ(number("VwGimmickIsBoot(-1)"), 0);
}

TEST_F(GimmickFunctions, TheBootObjectBecomesTheCurrentObject)
{
    g_scriptMgr->pushCurrentObject(gimmick);
    EXPECT_EQ(number("VwGimmickSetBootCharacterId()"), 0); // no boot object
    EXPECT_EQ(g_scriptMgr->getCurrentObject().lock(), gimmick);
    // The call reports 0 with and without a boot object, so its effect has to be read from the
    // current object. One pop brings the gimmick back, which shows that the player was pushed on
    // top and did not replace it.
    g_scriptMgr->resetBootObject(player);
    EXPECT_EQ(number("VwGimmickSetBootCharacterId()"), 0);
    EXPECT_EQ(g_scriptMgr->getCurrentObject().lock(), player);
    g_scriptMgr->popCurrentObject();
    EXPECT_EQ(g_scriptMgr->getCurrentObject().lock(), gimmick);
}

TEST_F(GimmickFunctions, OccupationAndDemoActivationReadTheNumberItself)
{
    g_scriptMgr->pushCurrentObject(gimmick);
    // Fractions show that the number is not cut to an integer first: 0.5 and 0.25 would both
    // become 0 and switch nothing on. Further down, -0.5 switches the occupation off, so a
    // negative value does not count as on.
    world->run("VwGimmickSetOcupation(0.5) VwGimmickSetDemoActivation(0.25)");
    EXPECT_TRUE(g_scriptMgr->isOccupied());
    EXPECT_EQ(g_scriptMgr->getOccupation().lock(), gimmick);
    EXPECT_EQ(gimmick->demoActivation, 1);

    // Set again without a current object: the occupier stays.
    g_scriptMgr->resetCurrentObject({});
    world->run("VwGimmickSetOcupation(1) VwGimmickSetDemoActivation(0)");
    EXPECT_TRUE(g_scriptMgr->isOccupied());
    EXPECT_EQ(g_scriptMgr->getOccupation().lock(), gimmick);
    EXPECT_EQ(gimmick->demoActivation, 1);

    g_scriptMgr->pushCurrentObject(gimmick);
    world->run("VwGimmickSetOcupation(-0.5) VwGimmickSetDemoActivation(0)");
    EXPECT_FALSE(g_scriptMgr->isOccupied());
    EXPECT_TRUE(g_scriptMgr->getOccupation().expired());
    EXPECT_EQ(gimmick->demoActivation, 0);

    // An occupier that is gone no longer holds the flag.
    world->run("VwGimmickSetOcupation(1)");
    EXPECT_TRUE(g_scriptMgr->isOccupied());
    g_scriptMgr->resetCurrentObject({});
    // The manager's entry and the fixture's pointer are both released, and the current object was
    // reset before. The occupation does not keep the gimmick alive, so isOccupied turns false
    // without a script call.
    characters->characters[VW_CHARACTER_TYPE_GIMMICK].clear();
    gimmick.reset();
    EXPECT_FALSE(g_scriptMgr->isOccupied());
}

TEST_F(GimmickFunctions, TheCheckFindsALitGimmickInFrontWithinItsReachByTheIconsKind)
{
    constexpr i32 kNoIcon = -1;
    // The defaults describe a gimmick that passes the position, light and state checks: 40 below a
    // player who faces down, with a reach of 60. A row names just what differs, so its result can
    // be traced to that difference.
    struct Case {
        const char* name;
        i32 icon;
        i32 number = 100;
        i32 itemNo = -1;
        f32 x = 0.0f, y = 40.0f; // the player stands at (0, 0)
        i32 facing = 2;          // down: (0, 1)
        u8 lit = 1;
        i32 state = VW_CHARACTER_STATE_ACTIVE;
        f32 reach = 60.0f;
        double found = 3;
    };
    for (const Case c : {
             // The reach is exclusive: 59.9 is found and 60.0 is not. At (40, 40) the angle to
             // straight down is exactly 45 degrees and still passes; at (50, 40) it is about 51
             // degrees and fails, although the distance of about 64 is within the reach of 100.
             Case{.name = "no icon: any number is not enough", .icon = kNoIcon, .found = -1},
             Case{.name = "no icon: the plain number", .icon = kNoIcon, .number = 49490},
             Case{.name = "kind 0: nothing", .icon = 0, .number = 49490, .found = -1},
             Case{.name = "kind 1: any lit gimmick", .icon = 1},
             Case{.name = "kind 3: any lit gimmick", .icon = 3},
             Case{.name = "kind 4: the plain number only", .icon = 4, .found = -1},
             Case{.name = "kind 4, the plain number", .icon = 4, .number = 49490},
             Case{.name = "kind 2: holding no item", .icon = 2, .found = -1},
             Case{.name = "kind 2: holding item 0", .icon = 2, .itemNo = 0, .found = -1},
             Case{.name = "kind 2: holding an item", .icon = 2, .itemNo = 3005},
             Case{.name = "not lit", .icon = 1, .lit = 0, .found = -1},
             Case{.name = "not active", .icon = 1, .state = CHARACTER_STATE_INIT, .found = -1},
             Case{.name = "just inside its reach", .icon = 1, .y = 59.9f},
             Case{.name = "at its reach", .icon = 1, .y = 60.0f, .found = -1},
             Case{.name = "its own reach counts", .icon = 1, .reach = 30.0f, .found = -1},
             Case{.name = "facing away", .icon = 1, .facing = 8, .found = -1},
             Case{.name = "facing sideways", .icon = 1, .facing = 6, .found = -1},
             Case{.name = "45 degrees off", .icon = 1, .x = 40.0f, .y = 40.0f, .reach = 100.0f},
             Case{.name = "more than 45 degrees off", .icon = 1, .x = 50.0f, .y = 40.0f, .reach = 100.0f, .found = -1},
             Case{.name = "a diagonal facing", .icon = 1, .x = 30.0f, .y = 30.0f, .facing = 3},
             Case{.name = "a code without a direction", .icon = 1, .facing = 5, .found = -1},
             Case{.name = "on the player's spot", .icon = 1, .y = 0.0f, .found = -1},
         }) {
        SCOPED_TRACE(c.name);
        showIcon(c.icon);
        gimmick->resourceId = c.number;
        gimmick->itemNo = c.itemNo;
        gimmick->x = c.x;
        gimmick->y = c.y;
        gimmick->lightHit = c.lit;
        gimmick->state = c.state;
        gimmick->checkRadius = c.reach;
        player->direction = c.facing;
        // In the row with reach 30 the gimmick stands 40 away, so using this radius by mistake
        // would find it.
        player->checkRadius = 1000.0f; // the player's own reach plays no part
        EXPECT_EQ(number("VwGimmickCheck()"), c.found);
    }

    // Two pass: the lower id wins; without a current object nothing does.
    showIcon(1);
    // The lit flag and the active state are left over from the last table row, which keeps both
    // defaults. A new last row that changes either must set them again here.
    player->direction = 2;
    gimmick->x = 0.0f;
    gimmick->y = 40.0f;
    gimmick->checkRadius = 60.0f;
    auto first = std::make_shared<CCharacter>(VW_CHARACTER_TYPE_GIMMICK, 1);
    first->state = VW_CHARACTER_STATE_ACTIVE;
    first->lightHit = 1;
    first->y = 20.0f;
    characters->characters[VW_CHARACTER_TYPE_GIMMICK][1] = first;
    EXPECT_EQ(number("VwGimmickCheck()"), 1);
    // Once gimmick 1 is unlit the search goes on to 3, so a failed candidate does not end it.
    first->lightHit = 0;
    EXPECT_EQ(number("VwGimmickCheck()"), 3);
    g_scriptMgr->resetCurrentObject({});
    EXPECT_EQ(number("VwGimmickCheck()"), -1);
}

TEST_F(GimmickFunctions, ItemIconsAreCheckedOnlyUnderTheItemKindsOfIcon)
{
    icon->state = VW_CHARACTER_STATE_ACTIVE;
    icon->lightHit = 1;
    icon->y = 30.0f;
    struct Case {
        i32 iconKind;
        u8 lit;
        double found;
    };
    // Kinds 2 and 4 find the icon; no icon and kinds 0, 1 and 3 do not, although it is lit and
    // active. The last row repeats kind 2 unlit, so the light is what makes it fail.
    for (const Case c : {Case{-1, 1, -1}, Case{0, 1, -1}, Case{1, 1, -1}, Case{3, 1, -1}, Case{2, 1, 4},
                         Case{4, 1, 4}, Case{2, 0, -1}}) {
        SCOPED_TRACE(c.iconKind);
        showIcon(c.iconKind);
        icon->lightHit = c.lit;
        EXPECT_EQ(number("VwGimmickItemIconCheck()"), c.found);
    }
    showIcon(2);
    icon->lightHit = 1;
    // Lit and under kind 2 again, so the state alone is what turns the result to -1.
    icon->state = CHARACTER_STATE_INIT;
    EXPECT_EQ(number("VwGimmickItemIconCheck()"), -1);
    icon->state = VW_CHARACTER_STATE_ACTIVE;
    g_scriptMgr->resetCurrentObject({});
    EXPECT_EQ(number("VwGimmickItemIconCheck()"), -1);
}
