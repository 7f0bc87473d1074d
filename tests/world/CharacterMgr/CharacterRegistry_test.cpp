// The registry: ids, the item limit, the searches, the removals and what a
// removed character's script still does.
#include "../support/WorldTest.h"

#include <gtest/gtest.h>

using namespace worldtest;

namespace {

using CharacterRegistry = WorldTest;

// Checks how the manager hands out ids, finds characters and takes them away again. Characters are
// kept in one map per kind, and an id is unique only within its kind. Removal does more than erase
// an entry: a running script gets a last turn with Exit() set, and references between characters
// are let go so that they can be freed. The tests follow this through script marks, weak pointers
// and the delete countdown.
TEST_F(CharacterRegistry, IdsCountPerKindAndAreNeverReused)
{
    EXPECT_EQ(g_charMgr->create(VW_CHARACTER_TYPE_ENEMY), 0);
    EXPECT_EQ(g_charMgr->create(VW_CHARACTER_TYPE_ENEMY), 1);
    EXPECT_EQ(g_charMgr->create(VW_CHARACTER_TYPE_GIMMICK), 0);
    auto player = putMainPlayer();
    const auto made = g_charMgr->get(VW_CHARACTER_TYPE_ENEMY, 1);
    EXPECT_EQ(made->state, CHARACTER_STATE_INIT);
    g_charMgr->remove(VW_CHARACTER_TYPE_ENEMY, 1);
    // Id 1 is free again but is not given out, so an old id cannot come to name a newer character.
    EXPECT_EQ(g_charMgr->create(VW_CHARACTER_TYPE_ENEMY), 2);

    g_charMgr->removeAll();
    for (const auto& map : g_charMgr->characters)
        EXPECT_TRUE(map.empty());
    // Clearing the maps leaves the counters alone. The next enemy gets 3, and the next player gets
    // 1 after the main player's 0.
    EXPECT_EQ(g_charMgr->create(VW_CHARACTER_TYPE_ENEMY), 3);
    EXPECT_EQ(g_charMgr->create(VW_CHARACTER_TYPE_PLAYER), 1);
    // removeAll keeps the main player's id and reference (now expired).
    EXPECT_EQ(g_charMgr->mainPlayerId, 0);
    // The manager's reference does not own the player, so dropping the last owner here makes it
    // expire.
    player.reset();
    EXPECT_TRUE(g_charMgr->getMainPlayer().expired());
}

TEST_F(CharacterRegistry, KindsOutsideTheEightMapsNameNothing)
{
    // -1 and 8 lie just outside the valid kinds 0 to 7. create answers -1, a search answers 0, and
    // the calls without a result must do nothing.
    for (const i32 type : {-1, 8, 1000}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(g_charMgr->create(CharacterType(type)), -1);
        EXPECT_FALSE(g_charMgr->get(CharacterType(type), 0));
        EXPECT_FALSE(g_charMgr->existsResourceId(CharacterType(type), 0));
        EXPECT_EQ(g_charMgr->searchByPosition(CharacterType(type), 0, {}, 100.0f), 0);
        g_charMgr->remove(CharacterType(type), 0);
        g_charMgr->removeKind(CharacterType(type));
        g_charMgr->drawType(CharacterType(type));
        g_charMgr->drawRefuseVisible(CharacterType(type));
    }
    // A failed lookup must not add entries to the maps either.
    for (const auto& map : g_charMgr->characters)
        EXPECT_TRUE(map.empty());
}

TEST_F(CharacterRegistry, TheEleventhItemMarksTheOldestOrdinaryOne)
{
    struct Case {
        std::vector<i32> numbers;
        i32 marked; // index into numbers, -1 none
    };
    // Creating an item while ten exist marks the first one whose number is not 3003, 3004 or 3007.
    // In the second row that is 3002 at index 3. In the third row every item is exempt, so none is
    // marked.
    const Case cases[] = {
        {{3001, 3001, 3001, 3001, 3001, 3001, 3001, 3001, 3001, 3001}, 0},
        {{3003, 3004, 3007, 3002, 3001, 3001, 3001, 3001, 3001, 3001}, 3},
        {{3003, 3004, 3007, 3003, 3004, 3007, 3003, 3004, 3007, 3003}, -1},
        {{3001, 3001, 3001, 3001, 3001, 3001, 3001, 3001, 3001}, -1}, // nine: no limit yet
    };
    for (const Case& c : cases) {
        g_charMgr->removeAll();
        std::vector<std::shared_ptr<CCharacter>> items;
        for (i32 number : c.numbers)
            items.push_back(at(VW_CHARACTER_TYPE_ITEM, number, 0, 0));
        const i32 id = g_charMgr->create(VW_CHARACTER_TYPE_ITEM);
        // The limit does not refuse the new item, even when nothing could be marked to make room.
        EXPECT_TRUE(g_charMgr->get(VW_CHARACTER_TYPE_ITEM, id));
        // The marked item gets a countdown of 1 instead of being removed at once, and the others
        // keep -1.
        for (size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(items[i]->deleteCountdown, i32(i) == c.marked ? 1 : -1) << i;
    }
}

TEST_F(CharacterRegistry, SearchesTakeTheFirstByIdWithinAStrictRadius)
{
    at(VW_CHARACTER_TYPE_GIMMICK, 50, 0, 0);    // id 0
    at(VW_CHARACTER_TYPE_GIMMICK, 50, 30, 40);  // id 1, 50 away
    auto facing = at(VW_CHARACTER_TYPE_GIMMICK, 50, 10, 0); // id 2
    facing->direction = 6;
    const RoutePoint p{30, 40, 0};
    // Id 0 is exactly 50 away and is left out, so id 1 at the point itself is found.
    EXPECT_EQ(g_charMgr->searchByPosition(VW_CHARACTER_TYPE_GIMMICK, 50, p, 50.0f), 1);
    // A result of 0 can mean id 0 or no match, as this line and the next show.
    EXPECT_EQ(g_charMgr->searchByPosition(VW_CHARACTER_TYPE_GIMMICK, 50, {}, 1.0f), 0); // id 0 found
    EXPECT_EQ(g_charMgr->searchByPosition(VW_CHARACTER_TYPE_GIMMICK, 51, {}, 1.0f), 0); // none
    // Id 0 is again exactly 50 away, while id 1 is about 31.6 away.
    EXPECT_EQ(g_charMgr->searchByPosition(VW_CHARACTER_TYPE_GIMMICK, 50, {0, 50, 0}, 50.0f), 1);
    EXPECT_EQ(g_charMgr->searchByPositionAndDirect(VW_CHARACTER_TYPE_GIMMICK, 50, {}, 100.0f, 6), 2);
    // Id 2 is the only one facing 6, but it is exactly 10 away, so the strict radius leaves it
    // out.
    EXPECT_EQ(g_charMgr->searchByPositionAndDirect(VW_CHARACTER_TYPE_GIMMICK, 50, {}, 10.0f, 6), 0);

    at(VW_CHARACTER_TYPE_ITEM, 3001, 0, 0);
    auto salt = at(VW_CHARACTER_TYPE_ITEM, CCharacterMgr::kItemSalt, 96, 0);
    // The salt is exactly 96 away. Moving the point 1 px closer brings it within range, and the
    // nearer 3001 item is not taken for salt.
    EXPECT_FALSE(g_charMgr->findSaltNear({}, 96.0f));
    EXPECT_EQ(g_charMgr->findSaltNear({1, 0, 0}, 96.0f), salt);
    EXPECT_TRUE(g_charMgr->existsResourceId(VW_CHARACTER_TYPE_ITEM, 3001));
    EXPECT_FALSE(g_charMgr->existsResourceId(VW_CHARACTER_TYPE_ENEMY, 3001));
}

TEST_F(CharacterRegistry, DeleteCancelSparesSingleRemovalsButNotRemoveAll)
{
    installScripts({{"gimmick_5", R"(
function gimmick_5_update()
  while true do
    local exit = Exit()
    TestMark(exit)
    if exit == 1 then return end
    Yield()
  end
end
)"}});
    auto kept = put(VW_CHARACTER_TYPE_GIMMICK, 5);
    // In the active state runScript starts the update function, the only one installed here.
    kept->state = VW_CHARACTER_STATE_ACTIVE;
    kept->runScript();
    kept->deleteCancel = 1;
    g_charMgr->remove(VW_CHARACTER_TYPE_GIMMICK, kept->id);
    g_charMgr->removeKind(VW_CHARACTER_TYPE_GIMMICK);
    // A single mark with Exit 0 shows that neither removal ran the script's last turn and that it
    // goes on as before.
    playFrame();
    EXPECT_EQ(g_charMgr->get(VW_CHARACTER_TYPE_GIMMICK, kept->id), kept);
    EXPECT_EQ(marks(), (std::vector<ScriptMark>{{VW_CHARACTER_TYPE_GIMMICK, 0, 5, 0}}));

    g_charMgr->removeAll();
    EXPECT_FALSE(g_charMgr->get(VW_CHARACTER_TYPE_GIMMICK, kept->id));
    // Its last code ran with it as the current object and Exit set.
    EXPECT_EQ(marks().back(), (ScriptMark{VW_CHARACTER_TYPE_GIMMICK, 0, 5, 1}));
}

TEST_F(CharacterRegistry, RemovedCharactersHoldingEachOtherAreFreed)
{
    // A carrier and the enemy it carries reacting to it: each holds the other.
    for (const bool all : {false, true}) {
        auto carrier = put(VW_CHARACTER_TYPE_PLAYER, 2000);
        auto carried = put(VW_CHARACTER_TYPE_ENEMY, 3);
        // Both fields own their target, so the pair would keep each other alive unless removal
        // clears at least one of the links.
        carrier->lifted = carried;
        carried->setReactionTarget(carrier);
        const std::weak_ptr<CCharacter> carrierLeft = carrier, carriedLeft = carried;
        const i32 carrierId = carrier->id, carriedId = carried->id;
        // The test's own references go first, with the ids saved beforehand, so that only the
        // manager and the pair still hold the characters.
        carrier.reset();
        carried.reset();
        if (all) {
            g_charMgr->removeAll();
        } else {
            g_charMgr->remove(VW_CHARACTER_TYPE_PLAYER, carrierId);
            g_charMgr->remove(VW_CHARACTER_TYPE_ENEMY, carriedId);
        }
        EXPECT_TRUE(carrierLeft.expired()) << all;
        EXPECT_TRUE(carriedLeft.expired()) << all;
    }
}

TEST_F(CharacterRegistry, RemovalRunsTheLastCodeWithTheCharacterCurrentAndRestoresTheStack)
{
    installScripts({{"enemy_8", R"(
function enemy_8_update()
  Wait(1000)
  TestMark(Exit())
end
)"}});
    auto player = putMainPlayer();
    auto enemy = put(VW_CHARACTER_TYPE_ENEMY, 8);
    enemy->state = VW_CHARACTER_STATE_ACTIVE;
    enemy->runScript();
    // The frame starts the script and leaves it inside its long wait, so no mark exists before the
    // removal.
    playFrame();
    // Puts the player alone on the stack, to show that the removal puts its own character on top
    // and takes it off again.
    g_scriptMgr->resetCurrentObject(player);
    g_charMgr->remove(VW_CHARACTER_TYPE_ENEMY, enemy->id);
    // The wait is cut short: the code after it runs during remove, not 1000 frames later, and sees
    // Exit() as 1.
    EXPECT_EQ(marks(), (std::vector<ScriptMark>{{VW_CHARACTER_TYPE_ENEMY, enemy->id, 8, 1}}));
    EXPECT_EQ(g_scriptMgr->getCurrentObject().lock(), player);
    EXPECT_EQ(g_scriptMgr->currentObjects.size(), 1u);

    g_charMgr->remove(VW_CHARACTER_TYPE_PLAYER, player->id);
    std::weak_ptr<CCharacter> weak = player;
    player.reset();
    enemy.reset();
    // The stack is emptied so that it plays no part in whether the player is freed.
    g_scriptMgr->currentObjects.clear();
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(g_charMgr->getMainPlayer().expired());
    // The id stays at 0 after the removal, so the expired reference, not the id, tells that no
    // main player is left.
    EXPECT_EQ(g_charMgr->mainPlayerId, 0);
}

TEST_F(CharacterRegistry, PutItemPlacesAnItemIconWithItsInitializeScript)
{
    const i32 id = g_charMgr->putItem(3002, 4, 100.0f, 200.0f);
    const auto icon = g_charMgr->get(VW_CHARACTER_TYPE_ITEMICON, id);
    ASSERT_TRUE(icon);
    // The icon has a resource number of its own, and the item it stands for is kept in itemNo and
    // itemNum.
    EXPECT_EQ(icon->resourceId, CCharacterMgr::kPutItemIcon);
    EXPECT_EQ(icon->state, CHARACTER_STATE_INIT);
    EXPECT_EQ(icon->itemNo, 3002);
    EXPECT_EQ(icon->itemNum, 4);
    EXPECT_EQ(icon->x, 100.0f);
    EXPECT_EQ(icon->y, 200.0f);
    ASSERT_TRUE(icon->script);
    // An item icon uses the gimmick prefix for its script name, and the init state picks the
    // initialize function.
    EXPECT_EQ(icon->script->functionName(), "gimmick_6001_initialize");
}

TEST_F(CharacterRegistry, DeleteGarbageBagsCountsDownEveryBag)
{
    auto bag = at(VW_CHARACTER_TYPE_ITEM, CCharacterMgr::kItemGarbageBag, 0, 0);
    auto stone = at(VW_CHARACTER_TYPE_ITEM, 3001, 0, 0);
    g_charMgr->deleteGarbageBags();
    // The bag is marked to go by its countdown rather than erased here, and other items are left
    // untouched.
    EXPECT_EQ(bag->deleteCountdown, 1);
    EXPECT_EQ(stone->deleteCountdown, -1);
}

} // namespace
