#include "ScriptApiRows.h"
#include "UnregisteredFunctions.h"

#include "framework/WorldInterface/CharacterType.h"
#include "script_api/GimmickFunctions.h"
#include "world/Character/CCharacter.h"
#include "world/CharacterMgr/CCharacterMgr.h"

#include <gtest/gtest.h>

#include <memory>

using namespace scriptapitest;

namespace {

// The script world with a character manager holding gimmick 3, item icon 4
// and the player, who is the current object, as in the player's own script.
class GimmickFunctions : public ::testing::Test {
protected:
    void SetUp() override
    {
        world = std::make_unique<ScriptApiHarness>();
        addUnregisteredFunctions(gimmickFunctions());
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
        g_charMgr = nullptr;
        characters.reset();
        world.reset();
    }

    double number(const std::string& call)
    {
        const std::vector<Report>& reports = world->run("TestReport(" + call + ")");
        EXPECT_EQ(reports.size(), 1u) << call;
        if (reports.size() != 1 || reports.front().size() != 1)
            return -999;
        return reports.front().front().number;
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
        u8 booted, lifted;
        bool asCurrent; // the target is the current object
        double result;
        u8 booterAfter; // the current object's booting flag after
    };
    for (const Case c : {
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
        player->booting = 1;
        if (c.asCurrent)
            g_scriptMgr->pushCurrentObject(gimmick);
        CCharacter& booter = c.asCurrent ? *gimmick : *player;
        booter.booting = 1;
        EXPECT_EQ(number(c.call), c.result);
        EXPECT_EQ(booter.booting, c.booterAfter);
        EXPECT_EQ(gimmick->booted, c.booted); // a query never ends a boot
        if (c.asCurrent)
            g_scriptMgr->popCurrentObject();
    }
}

TEST_F(GimmickFunctions, EndsClearTheBootOfTheirKindOnly)
{
    gimmick->booted = icon->booted = player->booted = 1;
    world->run("VwGimmickEnd(4) VwGimmickItemIconEnd(3) VwGimmickEnd(77)");
    EXPECT_EQ(gimmick->booted, 1);
    EXPECT_EQ(icon->booted, 1);
    world->run("VwGimmickEnd(3) VwGimmickItemIconEnd(4) VwGimmickEnd(-1)");
    EXPECT_EQ(gimmick->booted, 0);
    EXPECT_EQ(icon->booted, 0);
    EXPECT_EQ(player->booted, 0);

    // In the gimmick's own script: booted until it ends itself.
    g_scriptMgr->pushCurrentObject(gimmick);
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
    g_scriptMgr->resetBootObject(player);
    EXPECT_EQ(number("VwGimmickSetBootCharacterId()"), 0);
    EXPECT_EQ(g_scriptMgr->getCurrentObject().lock(), player);
    g_scriptMgr->popCurrentObject();
    EXPECT_EQ(g_scriptMgr->getCurrentObject().lock(), gimmick);
}

TEST_F(GimmickFunctions, OccupationAndDemoActivationReadTheNumberItself)
{
    g_scriptMgr->pushCurrentObject(gimmick);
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
    characters->characters[VW_CHARACTER_TYPE_GIMMICK].clear();
    gimmick.reset();
    EXPECT_FALSE(g_scriptMgr->isOccupied());
}
