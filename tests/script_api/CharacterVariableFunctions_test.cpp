/*
 * Tests the script calls for a character's own variables, its linked characters and what the main
 * player carries. Variables and links belong to the current object, while carrying involves two
 * sides: the player refers to the carried character and that one has its own lifted mark. The
 * tests follow both sides through script calls, removal and frame updates, since they do not
 * always change together. Hold costs come from a table that has to be loaded before they can be
 * read.
 */
#include "CharacterTableFiles.h"
#include "ScriptApiRows.h"

#include <gtest/gtest.h>

using scriptapitest::expectReport;
using scriptapitest::loadCharacterTables;
using scriptapitest::num;
using scriptapitest::Report;
using scriptapitest::ScriptApiWorld;

namespace {

TEST(CharacterVariableFunctions, VariablesOverwriteAndADeletedKeyReadsMinusOne)
{
    ScriptApiWorld world;
    const std::vector<Report>& reports = world.runAsCharacter("VwCharacterSetVariable(3, 7)\n"
                                                              "VwCharacterSetVariable(3, 9)\n"
                                                              "VwCharacterSetVariable(5, 1)\n"
                                                              "TestReport(VwCharacterGetVariable(3))\n"
                                                              "VwCharacterDeleteVariable(3)\n"
                                                              "VwCharacterDeleteVariable(4)\n"
                                                              "TestReport(VwCharacterGetVariable(3), "
                                                              "VwCharacterGetVariable(5), VwCharacterGetVariable(4))");
    ASSERT_EQ(reports.size(), 2u);
    expectReport(reports[0], {num(9)});
    expectReport(reports[1], {num(-1), num(1), num(-1)});
    // Only key 5 is left: the second set of key 3 replaced its value, and deleting or reading the
    // absent key 4 added no entry.
    EXPECT_EQ(world.rowCharacter->variables.size(), 1u);
}

TEST(CharacterVariableFunctions, LinkedSlotsGiveTheirKeyAndMinusOneWhenUnlinkedOrOutside)
{
    ScriptApiWorld world;
    auto e = world.put(VW_CHARACTER_TYPE_ENEMY, 100, CHARACTER_STATE_NONE);
    e->linkedCharacters[2] = {VW_CHARACTER_TYPE_GIMMICK, 4};
    g_scriptMgr->resetCurrentObject(e);
    std::string lua;
    // Slot 2 is the only one linked. The rest are either unlinked or outside the slots, and a
    // script cannot tell which, as both give -1 for id and type.
    for (const char* slot : {"2", "0", "8", "-1", "7"})
        lua += std::string("TestReport(VwCharacterGetLinkedCharacterId(") + slot + "), VwCharacterGetLinkedCharacterType(" +
               slot + "))\n";
    const std::vector<Report>& reports = world.run(lua);
    ASSERT_EQ(reports.size(), 5u);
    expectReport(reports[0], {num(4), num(VW_CHARACTER_TYPE_GIMMICK)});
    for (size_t i = 1; i < 5; ++i)
        expectReport(reports[i], {num(-1), num(-1)});
}

TEST(CharacterVariableFunctions, WithoutACurrentObjectOrMainPlayerTheDefaultsArePushed)
{
    ScriptApiWorld world;
    world.removeCurrentObject();
    // The current object is gone and no main player was ever put, so the setters for either have
    // nothing to change. Ids and types read -1, the lift check and the cost 0.
    const std::vector<Report>& reports = world.run("VwCharacterSetVariable(3, 7)\n"
                                                   "VwCharacterSetPlayerLifted(3, 0)\n"
                                                   "VwCharacterSetPlayerLiftedType(1)\n"
                                                   "TestReport(VwCharacterGetVariable(3), VwCharacterGetLinkedCharacterId(0), "
                                                   "VwCharacterGetLinkedCharacterType(0), VwCharacterGetPlayerLifted(), "
                                                   "VwCharacterGetPlayerLiftedType(), VwCharacterPlayerIsLift(), "
                                                   "VwCharacterGetPayStaminaLift())");
    ASSERT_EQ(reports.size(), 1u);
    expectReport(reports[0], {num(-1), num(-1), num(-1), num(-1), num(-1), num(0), num(0)});
}

TEST(CharacterVariableFunctions, TheMainPlayerCarriesWhatTheManagerHoldsAndPaysItsHoldCost)
{
    ScriptApiWorld world;
    tools::HoldRow hold;
    // Only number 500 gets a row, so carrying the crate costs 35 and carrying the barrel, number
    // 501, costs 0.
    hold.number = 500;
    hold.staminaCost = 35;
    ASSERT_TRUE(loadCharacterTables(world, {}, {}, {hold}));
    auto player = world.putMainPlayer();
    auto crate = world.put(VW_CHARACTER_TYPE_GIMMICK, 500, CHARACTER_STATE_NONE);
    auto barrel = world.put(VW_CHARACTER_TYPE_GIMMICK, 501, CHARACTER_STATE_NONE);
    const std::string report = "TestReport(VwCharacterPlayerIsLift(), VwCharacterGetPlayerLifted(), "
                               "VwCharacterGetPayStaminaLift())";
    // Hands back a copy of the first report. If the script reported nothing, the empty report
    // fails the comparison instead of being read out of range.
    const auto carry = [&](const std::string& key) {
        const std::vector<Report>& r = world.run("VwCharacterSetPlayerLifted(" + key + ")\n" + report);
        return r.empty() ? Report{} : r[0];
    };
    // No gimmick has id 9, so the player ends up carrying nothing and pays nothing.
    expectReport(carry("3, 9"), {num(0), num(-1), num(0)});
    expectReport(carry("3, " + std::to_string(crate->id)), {num(1), num(crate->id), num(35)});
    EXPECT_EQ(crate->isLifted, 1);
    // Naming another character replaces the one carried directly, with no release of the crate in
    // between.
    expectReport(carry("3, " + std::to_string(barrel->id)), {num(1), num(barrel->id), num(0)});
    EXPECT_EQ(crate->isLifted, 1) << "the one carried before keeps its mark";
    // Removed, it is carried by nobody, though the player still refers to it.
    g_charMgr->remove(VW_CHARACTER_TYPE_GIMMICK, barrel->id);
    const std::vector<Report>& gone = world.run(report);
    ASSERT_EQ(gone.size(), 1u);
    // The carried character is looked up again at each question, so removing it is enough to make
    // all three answers fall back to their defaults.
    expectReport(gone[0], {num(0), num(-1), num(0)});
    EXPECT_EQ(crate->isLifted, 1);
}

TEST(CharacterVariableFunctions, LiftTypesGoToTheirCarriersAndAClearedEnableDropsAtTheNextUpdate)
{
    ScriptApiWorld world;
    auto player = world.putMainPlayer();
    auto crate = world.put(VW_CHARACTER_TYPE_GIMMICK, 500, CHARACTER_STATE_NONE);
    auto enemy = world.put(VW_CHARACTER_TYPE_ENEMY, 100, CHARACTER_STATE_NONE);
    g_scriptMgr->resetCurrentObject(enemy);
    // Both setters run with the enemy as current object. The player variant still reaches the main
    // player, and the other one stays with the enemy.
    const std::vector<Report>& reports =
        world.run("VwCharacterSetPlayerLiftedType(VW_CHARACTER_LIFTED_TYPE_HOLD_HAND)\n"
                  "VwCharacterSetLiftedType(VW_CHARACTER_LIFTED_TYPE_PULL)\n"
                  "TestReport(VwCharacterGetPlayerLiftedType())");
    ASSERT_EQ(reports.size(), 1u);
    expectReport(reports[0], {num(2)});
    EXPECT_EQ(player->liftType, 2);
    EXPECT_EQ(enemy->liftType, 3);

    struct Case {
        const char* flag;
        u8 enable;
    };
    // The flag is truncated and then has to be above zero: 0.9 becomes 0 and disables, 2 is stored
    // as 1, and -1 disables.
    for (const Case& c : {Case{"0.9", 0}, Case{"1", 1}, Case{"-1", 0}, Case{"2", 1}}) {
        g_scriptMgr->resetCurrentObject(crate);
        world.run(std::string("VwCharacterSetIsEnableLift(") + c.flag + ")");
        EXPECT_EQ(crate->enableLift, c.enable) << c.flag;
    }

    // Carried by push while the player holds the mouse button: kept while
    // the carried character allows it, dropped at the next update once not.
    player->setLifted(VW_CHARACTER_TYPE_GIMMICK, crate->id);
    player->setLiftType(0);
    // The button has to stay down through the frames below, or the player could drop the crate for
    // that reason instead of the cleared flag.
    world.setMouse(100, 100, true);
    world.frame();
    world.frame();
    // Two frames have passed with lifting allowed, so a drop seen later comes from the flag and
    // not from the update itself.
    ASSERT_TRUE(player->getLifted()) << "held";
    g_scriptMgr->resetCurrentObject(crate);
    world.run("VwCharacterSetIsEnableLift(0)");
    EXPECT_TRUE(player->getLifted()) << "kept until the carrier's update";
    // The carrier's update sees the cleared flag and ends the carry on both sides: the player's
    // reference goes and so does the crate's mark, which stayed when a script swapped the carried
    // character.
    world.frame();
    EXPECT_FALSE(player->getLifted());
    EXPECT_EQ(crate->isLifted, 0);
}

} // namespace
