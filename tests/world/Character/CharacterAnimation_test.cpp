// Character loading and animation: which file a character loads, the
// instance made of it, costumes, motion numbers with carrying, and facing.
#include "../support/WorldTest.h"

#include "framework/Data/CCharacterDataBase.h"
#include "framework/GameData/SaveBlocks.h"
#include "framework/GraResTable/CGraResTable.h"
#include "framework/ResourceFiles/CRawDataFile.h"
#include "writers/CharacterTableRows.h"
#include "writers/TableWriter.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

using namespace worldtest;

namespace {

// Follows a character from its number to the motion on show. loadStart chooses a file name and
// takes a count on the file, set also makes the instance when the file is already live, and
// loadLast makes it anew from a named object. After that setAnimation and setDirection combine
// motion and facing into one animation number, direction + motion * 10, and pass it to the
// instance when it changes. Story flags, the character table, the lifted partner and the map alter
// the outcome, so the tests set these globals and put them back between cases.
class CharacterAnimation : public WorldTest {
protected:
    // Writes rows with only number and animation filled in, then waits until the manager has read
    // them. A failed ASSERT leaves this helper alone, not the test that called it.
    void writeCharacterTable(const std::vector<std::pair<u32, i32>>& numberAndAnimation)
    {
        std::vector<tools::TableRecord> records;
        for (const auto& [number, animation] : numberAndAnimation) {
            tools::CharacterRow row;
            row.number = number;
            row.animation = animation;
            records.push_back(row.record());
        }
        writeData("CharacterDataBase.dat", tools::writeTable(212, records));
        g_charMgr->loadCharacterDB();
        ASSERT_TRUE(stepUntil([] { return g_charMgr->characterDB->loaded != 0; }));
    }

    // The number is written directly, so none of what setResourceId lets go or resets takes place.
    std::shared_ptr<CCharacter> make(CharacterType type, i32 number)
    {
        auto c = g_charMgr->get(type, g_charMgr->create(type));
        c->resourceId = number;
        return c;
    }

    // A character of `number` with an instance of object `object` of `file`.
    std::shared_ptr<CCharacter> withInstance(CharacterType type, i32 number, const std::string& file,
        const std::string& object, const std::vector<u16>& animations = {36, 22, 12})
    {
        // Loads the file only if the manager does not know it yet, so two characters of one test
        // can share it.
        if (!g_resourceMgr->find(file.c_str()))
            loadAnimationFile(file, {object}, animations);
        auto c = make(type, number);
        // The object's name doubles as the animation number, as "6001" gives 6001. With the file
        // live, set makes the instance at once.
        c->animeId = std::atoi(object.c_str());
        c->set();
        EXPECT_TRUE(c->pixie);
        return c;
    }

    static void setFlag(i32 flag, bool on) { g_gameData->flags->set(flag, on ? 1 : 0); }
};

TEST_F(CharacterAnimation, LoadStartNamesTheFileByTableRangesAndRequestsOnlyWhatIsNotLive)
{
    struct Case {
        i32 number, animeId;
        const char* file;
        i32 animeIdAfter;
    };
    // Without the character table only 1000..4999 come from the pack.
    const Case withoutTable[] = {{6001, 0, "ch6001.pxd", 0}, {10000, 0, "ch10000.pxd", 0}, {1500, 0, "1500.lzs", 0},
        {3000, 12000, "3000.lzs", 12000}};
    // Character 20 has no animation of its own, so its row supplies 2000, which names the file and
    // is stored in animeId. Character 7 brings 45000, which wins over the 3 in its row. Character
    // 8 has 0 in both places and falls back to the name made from its number.
    const Case withTable[] = {{45060, 0, "45060.lzs", 0}, {10000, 0, "10000.lzs", 0}, {20, 0, "2000.lzs", 2000},
        {7, 45000, "45000.lzs", 45000}, {8, 0, "ch8.pxd", 0}};
    auto run = [&](const Case& c) {
        SCOPED_TRACE(c.file);
        auto ch = make(VW_CHARACTER_TYPE_ENEMY, c.number);
        ch->animeId = c.animeId;
        // The next free texture id becomes the file's id, and a request must use up exactly one.
        const u32 nextId = g_graResTable->nextTextureId;
        ch->loadStart();
        ASSERT_NE(ch->animFile, nullptr);
        EXPECT_STREQ(ch->animFile->name, c.file);
        EXPECT_EQ(ch->animFile->id, i32(nextId));
        EXPECT_EQ(g_graResTable->nextTextureId, nextId + 1);
        EXPECT_EQ(ch->animFile->compressed, std::strstr(c.file, ".lzs") ? 1 : 0);
        EXPECT_EQ(ch->animFile->refs, 1);
        EXPECT_EQ(ch->animeId, c.animeIdAfter);
        g_charMgr->remove(ch->type, ch->id);
    };
    for (const Case& c : withoutTable)
        run(c);
    // Comes after the first set of cases because the table changes the ranges: 10000 was
    // "ch10000.pxd" without it and is "10000.lzs" with it.
    writeCharacterTable({{7, 3}, {8, 0}, {20, 2000}, {10000, 0}, {45060, 0}});
    for (const Case& c : withTable)
        run(c);
}

// The file starts with one count from its loading, and each of the two characters adds one, making
// 3. The second loadStart of the same character must not add another.
TEST_F(CharacterAnimation, ALiveFileIsSharedWithOneCountPerCharacter)
{
    CCharaAnimFile* live = loadAnimationFile("ch6001.pxd", {"6001"}, {22});
    auto a = make(VW_CHARACTER_TYPE_GIMMICK, 6001);
    auto b = make(VW_CHARACTER_TYPE_GIMMICK, 6001);
    const u32 nextId = g_graResTable->nextTextureId;
    a->loadStart();
    a->loadStart();
    b->set();
    EXPECT_EQ(a->animFile, live);
    EXPECT_EQ(b->animFile, live);
    EXPECT_EQ(live->refs, 3);
    EXPECT_EQ(g_graResTable->nextTextureId, nextId);
    // set made the instance at once, of the number's object.
    ASSERT_TRUE(b->pixie);
    EXPECT_EQ(b->objectKey, makeNameKey("6001"));
    // Both the manager's and the local pointer have to go before the character is destroyed and
    // its count returned.
    g_charMgr->remove(a->type, a->id);
    a.reset();
    EXPECT_EQ(live->refs, 2);
    // The other way to give a count back: a new number drops the file and the instance and clears
    // the cached animation number to -1.
    b->setResourceId(6002);
    EXPECT_EQ(live->refs, 1);
    EXPECT_FALSE(b->pixie);
    EXPECT_EQ(b->pixieAnimation, -1);
}

// A refused request leaves the character with no file at all, not with the one it had. The counts
// of both files must come out as if it had never asked.
TEST_F(CharacterAnimation, ANameHeldByAnotherKindOfResourceLeavesNoFileAndLeaksNothing)
{
    // The manager refuses a request whose name a live raw file holds.
    auto* raw = new CRawDataFile();
    ASSERT_TRUE(g_resourceMgr->request("ch6001.pxd", raw));
    CCharaAnimFile* old = loadAnimationFile("ch6002.pxd", {"6002"}, {22});
    const i32 oldRefs = old->refs;
    auto c = make(VW_CHARACTER_TYPE_ENEMY, 6002);
    c->loadStart();
    ASSERT_EQ(c->animFile, old);

    c->resourceId = 6001;
    c->loadStart();
    EXPECT_EQ(c->animFile, nullptr);
    EXPECT_EQ(old->refs, oldRefs) << "the old file's count is given back";
    EXPECT_EQ(raw->refs, 1) << "the count the refusal took is given back";
    EXPECT_EQ(g_resourceMgr->find("ch6001.pxd"), raw);
    // With no file to take the object from, loadLast must do nothing.
    c->loadLast("6001");
    EXPECT_FALSE(c->pixie);
}

TEST_F(CharacterAnimation, SetFindingNoFileLeavesEveryLaterStepQuiet)
{
    loadAnimationFile("10000.lzs", {"10000"}, {22});
    auto c = make(VW_CHARACTER_TYPE_ENEMY, 10000);
    // Without an animation number set looks for "ch10000.pxd" only.
    c->set();
    EXPECT_EQ(c->animFile, nullptr);
    EXPECT_FALSE(c->pixie);
    // Without an instance the motion is still remembered, but pixieAnimation stays at -1, so
    // nothing counts as already playing when an instance arrives.
    c->setAnimation(3, false);
    c->setDirection(6);
    EXPECT_EQ(c->animation, 3);
    EXPECT_EQ(c->pixieAnimation, -1);
    f32 x = 1, y = 1, z = 1;
    // False means that there is no instance to ask. A name the instance lacks is a different case,
    // which gives true and zeros.
    EXPECT_FALSE(c->getLocator("hand", &x, &y, &z));
    c->update();
    c->draw();
    c->loadLast("10000");
    EXPECT_FALSE(c->pixie);
    // With it, "10000.lzs" of the three ranges.
    c->animeId = 10000;
    c->set();
    ASSERT_TRUE(c->pixie);
    // Motion 3 and facing 6, both remembered from before, ask for 6 + 3 * 10 = 36, but the object
    // was built with 22 alone.
    EXPECT_EQ(c->pixie->animationId, 0u) << "36 is not in the object";
}

TEST_F(CharacterAnimation, LoadLastGivesTheMaskPartsTheFilterAndShowsTheCurrentMotion)
{
    auto* filter = new pixietest::FakeTexture;
    // The manager's RefPtr takes over the texture; the plain pointer is kept for the comparison at
    // the end.
    g_charMgr->filterTexture = RefPtr<CGraResource>(filter);
    auto c = withInstance(VW_CHARACTER_TYPE_ENEMY, 40010, "ch6001.pxd", "6001");
    c->setAnimation(3, false);
    // The motion alone gives 32 with the default facing 2, which the object lacks. Turning to 6
    // makes it 36, which it has.
    c->setDirection(6);
    EXPECT_EQ(c->pixie->animationId, 36u);
    // These two values are set so that their return to 0 can be seen to come from loadLast.
    c->hiddenByDistance = 1;
    c->pixie->ownerDriven = 1;
    c->loadLast("6001");
    ASSERT_TRUE(c->pixie);
    // The cached number was cleared with the old instance, so the new one plays it too.
    EXPECT_EQ(c->pixie->animationId, 36u);
    EXPECT_EQ(c->pixieAnimation, 36);
    EXPECT_EQ(c->hiddenByDistance, 0);
    EXPECT_EQ(c->pixie->ownerDriven, 0);
    for (const char* part : {"MSK_FILT", "NOT_FILT"})
        EXPECT_EQ(c->pixie->partFilterTextures[makeNameKey(part)].filterTexture.get(), filter) << part;
}

TEST_F(CharacterAnimation, CostumesFollowTheNumberAndTheFlagAndPlayersSetTheGroup)
{
    loadAnimationFile("2000.lzs", {"2000", "43380"}, {22});
    struct Case {
        i32 number;
        bool flag;
        const char* object;
        i32 costume;
        const char* variant;
        i32 group;
    };
    // Flag 18674 lifts number 2200 from costume 20 to 40. The variant's name is the costume in two
    // digits, so costume 1 becomes "01".
    const Case cases[] = {
        {2200, true, "2000", 40, "40", 2},
        {2200, false, "2000", 20, "20", 2},
        {2210, true, "2000", 41, "41", 2},
        {2010, false, "2000", 1, "01", 1},
        {49022, false, "2000", 1, "01", 1},
        {2000, false, "2000", 0, "00", 1},
        {7, false, "43380", 1, "01", 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.number);
        setFlag(18674, k.flag);
        // Cleared before each case, so the group checked below was set by this character and not
        // by the one before.
        g_charMgr->playerGroup = 0;
        auto c = make(VW_CHARACTER_TYPE_PLAYER, k.number);
        c->animeId = 2000;
        c->set();
        c->loadLast(k.object);
        ASSERT_TRUE(c->pixie);
        EXPECT_EQ(c->costume, k.costume);
        EXPECT_EQ(g_charMgr->playerGroup, k.group);
        EXPECT_EQ(c->pixie->variantChoices.size(), 14u);
        for (const char* part : {"2000_0", "2000_4_2", "2000_9_1"})
            EXPECT_EQ(c->pixie->variantChoices[makeNameKey(part)], makeNameKey(k.variant)) << part;
        g_charMgr->remove(c->type, c->id);
    }
    // Not a player: the group stays.
    g_charMgr->playerGroup = 0;
    // The enemy gets costume 1 from number 2010 just as the player did, but playerGroup must
    // remain 0.
    auto enemy = make(VW_CHARACTER_TYPE_ENEMY, 2010);
    enemy->animeId = 2000;
    enemy->set();
    EXPECT_EQ(enemy->costume, 1);
    EXPECT_EQ(g_charMgr->playerGroup, 0);
}

TEST_F(CharacterAnimation, LocatorsReadAsLastPlacedAndMissingNamesAreZero)
{
    auto c = withInstance(VW_CHARACTER_TYPE_GIMMICK, 3, "ch6001.pxd", "6001");
    c->pixie->locators[makeNameKey("hand")] = PixieLocator{1.5f, 2.5f, 0.25f};
    // The nines make it visible that a missing locator writes zeros instead of leaving the
    // caller's values alone.
    f32 x = 9, y = 9, z = 9;
    EXPECT_TRUE(c->getLocator("hand", &x, &y, &z));
    EXPECT_EQ((std::array<f32, 3>{x, y, z}), (std::array<f32, 3>{1.5f, 2.5f, 0.25f}));
    EXPECT_TRUE(c->getLocator("foot", &x, &y, &z));
    EXPECT_EQ((std::array<f32, 3>{x, y, z}), (std::array<f32, 3>{0, 0, 0}));
}

TEST_F(CharacterAnimation, MotionAndFacingMakeTheNumberWhichIsSetOnlyWhenItChanges)
{
    // The object has just the two animations that the test expects to see playing: 36 for motion 3
    // facing 6, and 2112 for motion 211 facing 2.
    auto c = withInstance(VW_CHARACTER_TYPE_ENEMY, 10, "ch6001.pxd", "6001", {36, 2112});
    c->direction = 6;
    c->setAnimation(3, false);
    EXPECT_EQ(c->pixie->animationId, 36u);
    // Serves as a marker: a restart would move the frame away from 5.
    c->pixie->frame = 5.0f;
    c->setAnimation(3, false);
    EXPECT_EQ(c->pixie->frame, 5.0f) << "not restarted";

    // The dying-motion flag (10) swaps walking and running for their dying
    // forms; flag 14 is an ordinary story flag.
    struct Dying {
        i32 flag, anim, motion;
    };
    c->direction = 2;
    // Motion 1 becomes 211, while 3 and 4 both become 213; motion 2 has no dying form and passes
    // unchanged. Facing 2 turns 211 into 2 + 2110 = 2112.
    for (const Dying& d : {Dying{10, 1, 211}, Dying{10, 3, 213}, Dying{10, 4, 213}, Dying{10, 2, 2}, Dying{14, 1, 1},
             Dying{14, 3, 3}, Dying{14, 4, 4}}) {
        SCOPED_TRACE(testing::Message() << "flag " << d.flag << " anim " << d.anim);
        setFlag(d.flag, true);
        c->setAnimation(d.anim, false);
        EXPECT_EQ(c->animation, d.motion);
        // Checks the cached number, which is set even where the object has no such animation, as
        // with 2132.
        EXPECT_EQ(c->pixieAnimation, 2 + d.motion * 10);
        setFlag(d.flag, false);
    }
    // The last case left 42 in the cache, so 2112 counts as a change and reaches the instance.
    setFlag(10, true);
    c->setAnimation(1, false);
    EXPECT_EQ(c->pixie->animationId, 2112u);
    setFlag(10, false);

    // Numbers from scripts wrap in 32 bits instead of overflowing.
    c->direction = 9;
    c->setAnimation(INT_MAX, false);
    // Worked out in 64 bits and then cut to 32: 9 + 2147483647 * 10 is 21474836479, one short of
    // five times 2^32, so the result is -1.
    EXPECT_EQ(c->pixieAnimation, i32(u32(9 + i64(INT_MAX) * 10)));
    c->setDirection(INT_MIN);
    EXPECT_EQ(c->direction, INT_MIN);
}

// The carrier's setAnimation also drives the partner, so the partner's motion is checked without a
// call of its own. Lift type 1 turns motion 1 into 5 and motions 3 and 4 into 6, and gives the
// partner motion 10. Types 0, 3 and 9 give the carrier 7 and leave the partner alone.
TEST_F(CharacterAnimation, CarryingRemapsTheCarriersAndThePartnersMotions)
{
    auto carrier = withInstance(VW_CHARACTER_TYPE_PLAYER, 2000, "ch6001.pxd", "6001");
    auto partner = withInstance(VW_CHARACTER_TYPE_PLAYER, 2210, "ch6001.pxd", "6001");
    carrier->lifted = partner;

    struct Lift {
        i32 liftType, anim, carrierMotion;
    };
    for (const Lift& l : {Lift{1, 1, 5}, Lift{1, 3, 6}, Lift{1, 4, 6}, Lift{1, 2, 2}, Lift{0, 1, 7}, Lift{3, 4, 7},
             Lift{9, 1, 7}}) {
        carrier->liftType = l.liftType;
        // A value that no remap produces, so an untouched partner can be recognised.
        partner->animation = -1;
        carrier->setAnimation(l.anim, false);
        EXPECT_EQ(carrier->animation, l.carrierMotion) << l.liftType << " " << l.anim;
        EXPECT_EQ(partner->animation, l.liftType == 1 ? 10 : -1);
    }

    carrier->liftType = 2;
    struct Hand {
        bool light;
        i32 carrierCostume, partnerCostume, anim, carrierMotion, partnerMotion;
    };
    // Each of the two takes motions in the 500s with costume 0 and in the 600s with costume 20 or
    // 21. The light changes the carrier's motion 1 from 501 to 505, but not the partner's 601. The
    // fifth and sixth rows differ only in the partner's costume, and the carrier goes from 604 to
    // 607.
    const Hand hands[] = {
        {true, 0, 21, 1, 505, 601},
        {true, 21, 21, 1, 605, 601},
        {false, 0, 21, 1, 501, 601},
        {true, 0, 0, 3, 503, 503},
        {true, 20, 0, 4, 604, 504},
        {true, 20, 20, 4, 607, 604},
        {false, 0, 0, 506, 506, 503},
        {false, 0, 0, 2, 2, 2},
    };
    for (const Hand& h : hands) {
        SCOPED_TRACE(h.anim);
        // Having a ghost light or none is what the first column means; each row replaces the light
        // left by the row before.
        carrier->ghostLight = h.light ? std::make_unique<CGhostLight>(CGhostLight::kAimed) : nullptr;
        carrier->costume = h.carrierCostume;
        partner->costume = h.partnerCostume;
        partner->direction = 4;
        carrier->setAnimation(h.anim, false);
        EXPECT_EQ(carrier->animation, h.carrierMotion);
        EXPECT_EQ(partner->animation, h.partnerMotion);
        // The partner's number is built with its own facing 4, so motion 601 becomes 6014.
        EXPECT_EQ(partner->pixieAnimation, 4 + h.partnerMotion * 10);
    }

    // Picking up plays to its end before any other motion.
    carrier->liftType = 1;
    // While motion 8 has not ended, a new request is dropped, not queued. Once it has ended,
    // motion 1 goes through as it is, although lift type 1 turned it into 5 in the first table.
    carrier->animation = 8;
    carrier->pixie->ended = 0;
    carrier->setAnimation(1, false);
    EXPECT_EQ(carrier->animation, 8);
    carrier->pixie->ended = 1;
    carrier->setAnimation(1, false);
    EXPECT_EQ(carrier->animation, 1) << "unchanged by the hold remap";
}

// On a side-view map the player's diagonals fold into 4 or 6, so 7 and 1 become 4, and 9 and 3
// become 6, while 8 passes. The enemy takes the same calls as a control and keeps what it is
// given.
TEST_F(CharacterAnimation, PlayersFaceLeftOnTheHoldFlagAndSidewaysOnSideViewMaps)
{
    auto player = make(VW_CHARACTER_TYPE_PLAYER, 2000);
    auto enemy = make(VW_CHARACTER_TYPE_ENEMY, 10);
    g_mapMgr->scrollUse = 1;
    g_mapMgr->sideView = 1;
    struct Case {
        i32 dir, player, enemy;
    };
    for (const Case& c : {Case{7, 4, 7}, Case{1, 4, 1}, Case{9, 6, 9}, Case{3, 6, 3}, Case{8, 8, 8}}) {
        player->setDirection(c.dir);
        enemy->setDirection(c.dir);
        EXPECT_EQ(player->direction, c.player) << c.dir;
        EXPECT_EQ(enemy->direction, c.enemy) << c.dir;
    }
    // A running cut-scene suspends the folding, so 7 gets through unchanged.
    g_scriptMgr->demoState = CScriptMgr::kDemoRunning;
    player->setDirection(7);
    EXPECT_EQ(player->direction, 7) << "during a cut-scene";
    // sideView is still 1 here. With the cut-scene over, only the cleared scrollUse can explain
    // why 9 is no longer folded.
    g_mapMgr->scrollUse = 0;
    g_scriptMgr->demoState = CScriptMgr::kDemoIdle;
    player->setDirection(9);
    EXPECT_EQ(player->direction, 9);

    // Flag 11 holds the player facing left; flag 15 means nothing here.
    setFlag(15, true);
    player->setDirection(7);
    EXPECT_EQ(player->direction, 7);
    // With flag 11 set, a request for 6 gives the player 4. The enemy still turns to 6, so the
    // flag is no general lock on facing.
    setFlag(11, true);
    player->setDirection(6);
    enemy->setDirection(6);
    EXPECT_EQ(player->direction, 4);
    EXPECT_EQ(enemy->direction, 6);
    setFlag(11, false);

    // Pushing or pulling keeps the facing; holding does not.
    player->lifted = enemy;
    for (i32 liftType : {0, 3}) {
        player->liftType = liftType;
        player->setDirection(2);
        EXPECT_EQ(player->direction, 4) << liftType;
    }
    player->liftType = 1;
    player->setDirection(2);
    EXPECT_EQ(player->direction, 2);
}

} // namespace
