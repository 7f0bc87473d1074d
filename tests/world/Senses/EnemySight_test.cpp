// Enemy sight: the discovery test over players, dolls and gimmicks, and the
// pass's chases with their limit of 16.
#include "../support/WorldTest.h"

#include <gtest/gtest.h>

using namespace worldtest;

namespace {

// Checks how enemies discover a target and how a chase is kept, lost or forgotten. The fixture
// puts an active player into the shared g_charMgr, and its helpers add enemies, dolls and gimmicks
// around that player. Each case sets fields on the characters, runs updateEnemySight and reads the
// result back from the enemy's discoveryState, discoveryTarget and lostFrameCount. Characters stay
// in the manager between passes, so a case that loops over rows removes the previous row's enemies
// first.
class EnemySight : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        player = putMainPlayer();
        player->state = VW_CHARACTER_STATE_ACTIVE;
    }
    // An enemy at (x, 0) facing right that sees 200 px in a 90-degree cone.
    std::shared_ptr<CCharacter> watcher(f32 x = -100.0f)
    {
        auto e = put(VW_CHARACTER_TYPE_ENEMY, 100);
        e->x = x;
        e->direction = 6;
        e->discoverViewRange = 200.0f;
        e->discoverViewCone = 0.5f;
        return e;
    }
    // The doll is made active here, like the player in SetUp. An item counts as a doll by its
    // number kItemDoll.
    std::shared_ptr<CCharacter> doll(f32 x, f32 y)
    {
        auto d = put(VW_CHARACTER_TYPE_ITEM, CCharacterMgr::kItemDoll);
        d->x = x;
        d->y = y;
        d->state = VW_CHARACTER_STATE_ACTIVE;
        return d;
    }
    std::shared_ptr<CCharacter> gimmick(f32 x, f32 y, f32 radius)
    {
        auto g = put(VW_CHARACTER_TYPE_GIMMICK, 1);
        g->x = x;
        g->y = y;
        g->hitRadius = radius;
        return g;
    }
    // Puts the enemy straight into a chase without a discovery, so a case can start from a target
    // that the enemy could not see. The target is held as a key, which can outlive the character
    // it names.
    void chase(const std::shared_ptr<CCharacter>& e, const std::shared_ptr<CCharacter>& target)
    {
        e->discoveryState = kDiscoveryFound;
        e->discoveryTarget = target->key();
    }
    std::shared_ptr<CCharacter> player;
};

TEST_F(EnemySight, TheDiscoveryTestByRow)
{
    struct Row {
        const char* what;
        f32 near, viewRange;
        i32 direction;
        f32 scaleX;
        i32 refuge, pattern;
        f32 gx, gy, gr; // gr 0: no gimmick
        bool found;
    };
    // The enemy stands at x -100 and the player at 0, so the distance is 100. A view range of 100
    // misses, since the target must be closer than the range. A near range of 150 finds the player
    // behind the enemy but not one at refuge 1, while -1 ignores facing, refuge 2 and the gimmick.
    // A gimmick 5 px off the line with radius 10 blocks the view, one 15 px off does not, and one
    // farther away than the player does not, even with radius 100.
    const Row rows[] = {
        {"all zero", 0, 0, 6, 1, 0, 0, 0, 0, 0, false},
        {"in the cone", 0, 200, 6, 1, 0, 0, 0, 0, 0, true},
        {"behind", 0, 200, 4, 1, 0, 0, 0, 0, 0, false},
        {"mirrored", 0, 200, 4, -1, 0, 0, 0, 0, 0, true},
        {"no facing code", 0, 200, 5, 1, 0, 0, 0, 0, 0, false},
        {"out of range", 0, 100, 6, 1, 0, 0, 0, 0, 0, false},
        {"near, any facing", 150, 0, 4, 1, 0, 0, 0, 0, 0, true},
        {"hidden at 1", 150, 200, 6, 1, 1, 0, 0, 0, 0, false},
        {"hidden at 3, pattern 2", 150, 200, 6, 1, 3, 2, 0, 0, 0, false},
        {"hidden at 3, pattern 3", 0, 200, 6, 1, 3, 3, 0, 0, 0, true},
        {"negative near, refuge 2, gimmick", -1, 0, 4, 1, 2, 0, -50, 0, 30, true},
        {"nearer gimmick on the line", 0, 200, 6, 1, 0, 0, -50, 5, 10, false},
        {"nearer gimmick beside", 0, 200, 6, 1, 0, 0, -50, 15, 10, true},
        {"farther gimmick", 0, 200, 6, 1, 0, 0, 50, 0, 100, true},
        {"gimmick on the enemy", 0, 200, 6, 1, 0, 0, -100, 0, 10, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The last row's gimmick would still block the view, and its enemy would still take part
        // in the pass.
        g_charMgr->removeKind(VW_CHARACTER_TYPE_ENEMY);
        g_charMgr->removeKind(VW_CHARACTER_TYPE_GIMMICK);
        auto e = watcher();
        e->discoverNearRange = row.near;
        e->discoverViewRange = row.viewRange;
        e->direction = row.direction;
        e->scaleX = row.scaleX;
        e->reactionGarbagePattern = row.pattern;
        player->refugeLevel = row.refuge;
        if (row.gr)
            gimmick(row.gx, row.gy, row.gr);
        // The direct query comes first, then the pass, which must turn the same answer into a
        // state on an enemy that is not yet chasing.
        EXPECT_EQ(g_charMgr->findVisibleTarget(VW_CHARACTER_TYPE_PLAYER, e) == player, row.found);
        g_charMgr->updateEnemySight();
        EXPECT_EQ(e->discoveryState, row.found ? kDiscoveryFound : kDiscoveryNone);
    }
    // On the enemy with a view range set; an inactive player is never found.
    player->refugeLevel = 0;
    // At distance 0 the facing does not matter, so direction 4 still finds the player.
    auto e = watcher(0.0f);
    e->direction = 4;
    EXPECT_EQ(g_charMgr->findVisibleTarget(VW_CHARACTER_TYPE_PLAYER, e), player);
    player->state = VW_CHARACTER_STATE_DEATH;
    // A negative near range found the player past refuge and gimmick in the table, so the nullptr
    // here comes from the player's state alone.
    e->discoverNearRange = -1.0f;
    EXPECT_EQ(g_charMgr->findVisibleTarget(VW_CHARACTER_TYPE_PLAYER, e), nullptr);
    EXPECT_EQ(g_charMgr->findVisibleTarget(VW_CHARACTER_TYPE_PLAYER, nullptr), nullptr);
}

TEST_F(EnemySight, DollsWinOverThePlayerAndReplaceAChasedOne)
{
    auto e = watcher();
    // An active item with another number must not be taken for a doll.
    auto plain = put(VW_CHARACTER_TYPE_ITEM, 3005);
    plain->state = VW_CHARACTER_STATE_ACTIVE;
    // The doll is about 102 px from the enemy and the player 100, so the doll wins by its kind and
    // not by distance.
    auto d = doll(0, 20);
    g_charMgr->updateEnemySight();
    EXPECT_EQ(e->discoveryTarget, d->key());

    g_charMgr->remove(VW_CHARACTER_TYPE_ITEM, d->id);
    // The player is in full view, yet this pass ends as LOST: an enemy that loses its target does
    // not pick a new one in the same pass.
    g_charMgr->updateEnemySight();
    EXPECT_EQ(e->discoveryState, kDiscoveryLost); // the doll is gone
    EXPECT_EQ(e->discoveryTarget, d->key());      // the key stays as it was
    chase(e, player);
    // At 150 px this doll is farther than the chased player and still takes over the chase.
    auto d2 = doll(50, 0);
    g_charMgr->updateEnemySight();
    EXPECT_EQ(e->discoveryState, kDiscoveryFound);
    EXPECT_EQ(e->discoveryTarget, d2->key());
}

TEST_F(EnemySight, AChaseIsKeptOrLostByRefugeRangeAndCone)
{
    struct Row {
        i32 refuge, pattern, state;
        f32 px, loseRange, chaseRange;
        bool kept;
    };
    // A range of 0 switches its check off. The two limits differ at the edge: at distance 100 a
    // lose range of 100 keeps the chase, but a chase view range of 100 ends it and 101 keeps it.
    // Refuge 1 keeps a chase although it prevents a discovery, and at refuge 3 only patterns 1 and
    // 3 keep it.
    const Row rows[] = {
        {0, 0, 2, 0, 0, 0, true},
        {1, 0, 2, 0, 0, 0, true},
        {2, 1, 2, 0, 0, 0, false},
        {3, 0, 2, 0, 0, 0, false},
        {3, 2, 2, 0, 0, 0, false},
        {3, 1, 2, 0, 0, 0, true},
        {3, 3, 2, 0, 0, 0, true},
        {0, 0, 3, 0, 0, 0, false},   // dead
        {0, 0, 2, 0, 100, 0, true},  // exactly at the lose range
        {0, 0, 2, 1, 100, 0, false},
        {0, 0, 2, 0, 0, 100, false}, // at the chase view range
        {0, 0, 2, 0, 0, 101, true},
        {0, 0, 2, -200, 0, 300, false}, // behind, out of the chase cone
        {0, 0, 2, -100, 0, 300, true},  // on the enemy
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.refuge << "/" << row.pattern << " x " << row.px);
        g_charMgr->removeKind(VW_CHARACTER_TYPE_ENEMY);
        auto e = watcher();
        // Without a view range the enemy cannot find the player anew, so the result shows the
        // chase rules alone.
        e->discoverViewRange = 0.0f;
        e->reactionGarbagePattern = row.pattern;
        e->chaseLoseRange = row.loseRange;
        e->chaseViewRange = row.chaseRange;
        e->chaseViewCone = 0.5f;
        // A start value other than 0 shows that losing the target resets the count and keeping it
        // leaves the count alone.
        e->lostFrameCount = 7;
        e->lostFrameLimit = 100;
        player->refugeLevel = row.refuge;
        player->state = row.state;
        player->x = row.px;
        chase(e, player);
        g_charMgr->updateEnemySight();
        EXPECT_EQ(e->discoveryState, row.kept ? kDiscoveryFound : kDiscoveryLost);
        EXPECT_EQ(e->lostFrameCount, row.kept ? 7 : 0);
    }
}

TEST_F(EnemySight, SixteenChaseAtMostAndTheLostForget)
{
    std::vector<std::shared_ptr<CCharacter>> enemies;
    for (i32 i = 0; i < 17; ++i)
        enemies.push_back(watcher());
    // The last enemy sees the player as well as the others do, but the 16 before it fill the
    // limit. It stays LOST and its count goes from 0 to 1, below its limit of 5.
    enemies[16]->discoveryState = kDiscoveryLost;
    enemies[16]->lostFrameLimit = 5;
    g_charMgr->updateEnemySight();
    for (i32 i = 0; i < 16; ++i)
        EXPECT_EQ(enemies[size_t(i)]->discoveryState, kDiscoveryFound) << i;
    EXPECT_EQ(enemies[16]->discoveryState, kDiscoveryLost);
    EXPECT_EQ(enemies[16]->lostFrameCount, 1);

    // A frozen enemy is not counted.
    enemies[3]->discoveryUpdateFlag = 0;
    enemies[3]->discoveryState = kDiscoveryNone;
    g_charMgr->updateEnemySight();
    EXPECT_EQ(enemies[3]->discoveryState, kDiscoveryNone);
    EXPECT_EQ(enemies[16]->discoveryState, kDiscoveryFound);

    enemies[3]->discoveryUpdateFlag = 1;
    // Now 17 enemies are chasing at the start of the pass. The places go in order, so the last
    // enemy drops to LOST even though its target is in view.
    chase(enemies[3], player);
    g_charMgr->updateEnemySight();
    EXPECT_EQ(enemies[15]->discoveryState, kDiscoveryFound);
    EXPECT_EQ(enemies[16]->discoveryState, kDiscoveryLost);

    // LOST with limit 0 forgets on the next pass without a discovery.
    g_charMgr->removeKind(VW_CHARACTER_TYPE_ENEMY);
    auto e = watcher();
    e->discoverViewRange = 0.0f;
    e->discoveryState = kDiscoveryLost;
    g_charMgr->updateEnemySight();
    EXPECT_EQ(e->discoveryState, kDiscoveryNone);
}

} // namespace
