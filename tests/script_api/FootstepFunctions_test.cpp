/*
 * Checks which footstep sound a script call plays, when it plays and for how long, on a small area
 * loaded from a file. A test picks the map id and a position, the script function turns area and
 * ground kind into a sound id, and the result is read back from the sound players or from the list
 * of 3D sources. Where a variant is drawn at random, a second generator with the same seed, or a
 * range of ids, tells what to expect. The tests also follow the step counter behind the walking
 * achievement and the footstep tasks put on characters.
 */
#include "ScriptApiRows.h"
#include "ScriptMapList.h"

#include "../Sound/SoundTestSupport.h"
#include "framework/Trophy/OverlayWatcherReset.h"

#include "Core/Random/CRandom.h"
#include "Host/steam/SteamApi.h"
#include "framework/Trophy/AchievementNames.h"
#include "framework/Trophy/CAchievements.h"
#include "framework/Trophy/CTrophyMgr.h"
#include "world/Character/CCharaMotion.h"
#include "world/Character/CCharacter.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Map/AreaFixture.h"
#include "world/Map/CMap.h"

#include <gtest/gtest.h>

#include <memory>

using namespace scriptapitest;

namespace {

// The first three ids have names in the fixture's map list; 1099 has none, which stands for an
// area the functions do not know.
constexpr u32 kTown = 1000;
constexpr u32 kCave = 1005;
constexpr u32 kHome = 1003;
constexpr u32 kUnlisted = 1099;

// Where each ground kind lies in the one block of the test area: the
// middles of the cells of its first row.
constexpr f32 kPlain = 32;
// Cells are 64 wide, so the middle of the second is 64 + 32 = 96 and the next two follow at 160
// and 224.
constexpr f32 kGround4 = 96;
constexpr f32 kGround17 = 160;
constexpr f32 kGround18 = 224;

// The script world on a loaded area whose first row of cells holds ground
// kinds 0, 4, 17 and 18, the map list of the areas, a character manager
// with a main player, and the game sound manager with every footstep
// sound the rows can play preloaded.
class FootstepFunctions : public ::testing::Test {
protected:
    void SetUp() override
    {
        delete g_gameData; // the script world brings its own
        g_gameData = nullptr;
        world = std::make_unique<ScriptApiHarness>();
        g_gameData->exists = 1;

        tools::AreaDescription area;
        area.width = 1;
        area.height = 1;
        area.blocks.resize(1);
        area.blocks[0].image.file = tools::solidBlockImage(0xFF102030u, 4, 4);
        // A step of 4 in the index moves one cell along x: index 4 is the cell at x 96, 8 the one
        // at 160 and 12 the one at 224, all at y 32. The first cell keeps ground kind 0.
        area.blocks[0].cells[1 * 4].surface[0] = 4;
        area.blocks[0].cells[2 * 4].surface[0] = 17;
        area.blocks[0].cells[3 * 4].surface[0] = 18;
        files.writeArea("steps.vlwk", area);
        map = std::make_shared<CMap>();
        map->setFile("steps.vlwk");
        // Loading takes several frames. The bound turns a load that never ends into a failed
        // assertion instead of a hang, here and in the block loop below.
        for (int i = 0; i < 20 && map->loadState != kMapRunning; ++i)
            files.frame(*map);
        ASSERT_EQ(map->loadState, kMapRunning);
        map->loadBlock(0, 0);
        for (int i = 0; i < 40 && !map->loadRequests.empty(); ++i)
            files.frame(*map);
        // Asks for the last cell that was given a kind, so that a wrong sound later on cannot come
        // from ground that was never loaded.
        ASSERT_EQ(map->getSurfaceType(kGround18, 32), 18);
        g_scriptMgr->currentMap = map;

        characters = std::make_unique<CCharacterMgr>();
        g_charMgr = characters.get();
        player = std::make_shared<CCharacter>(VW_CHARACTER_TYPE_PLAYER, 0);
        characters->mainPlayer = player;
        // All the ground kinds lie in the first row, so with y fixed at its middle a test chooses
        // the ground by x alone.
        player->y = 32;

        effect = soundtest::ogg(4410);
        // Three sounds belong to each base id, base + 0 to base + 2: 800, 809, 812, 842 and 848
        // are the bases for ground and area, and 1 is the stone's. Each id gets a resource of its
        // own, though the audio is the same, because playing() tells ids apart by the resource.
        for (i32 id : {1, 2, 3, 800, 801, 802, 809, 810, 811, 812, 813, 814, 842, 843, 844, 848, 849, 850}) {
            RefPtr<Plum::Sound::CSndRes> res;
            Plum::Sound::g_sndMgr->createFromHandle(res, soundtest::residentHandle(effect), 0);
            g_gameSoundMgr->preloaded[id] = {res, RefPtr<CMemPack>()};
        }
    }
    // The globals let go before their owners do: the script manager drops the map while the world
    // still stands, and g_charMgr is cleared before the manager it points at is destroyed.
    void TearDown() override
    {
        vwtest::deleteOverlayWatcher();
        g_scriptMgr->currentMap.reset();
        player.reset();
        g_charMgr = nullptr;
        characters.reset();
        world.reset();
        map.reset();
    }

    // The sound ids now playing, in pool order.
    std::vector<i32> playing()
    {
        std::vector<i32> ids;
        for (u32 i = 0; i < Plum::Sound::g_sndMgr->playerCount; ++i) {
            const auto& p = Plum::Sound::g_sndMgr->players[i];
            if (!p.isBusy())
                continue;
            // The id is found by comparing the player's resource with the preloaded ones. A busy
            // player whose resource is not in that table adds no id.
            for (const auto& [id, entry] : g_gameSoundMgr->preloaded)
                if (entry.res.get() == p.res.get())
                    ids.push_back(id);
        }
        return ids;
    }
    // Stops everything first, so that the ids returned come from this chunk and not from an
    // earlier row.
    std::vector<i32> steps(const std::string& lua)
    {
        Plum::Sound::g_sndMgr->stopAll();
        world->run(lua);
        return playing();
    }

    areatest::AreaFiles files;
    std::unique_ptr<ScriptApiHarness> world;
    ScriptMapList maps{{{kTown, "town"}, {1001, "oldtown"}, {1002, "ruins"}, {kHome, "home"}, {1004, "library"},
                        {kCave, "cave"}, {1006, "train"}, {1007, "sewer"}}};
    std::shared_ptr<CMap> map;
    std::unique_ptr<CCharacterMgr> characters;
    std::shared_ptr<CCharacter> player;
    std::vector<std::uint8_t> effect;
};

using Ids = std::vector<i32>;

} // namespace

TEST_F(FootstepFunctions, TheMainPlayersStepSoundsByGroundAndArea)
{
    struct Case {
        u32 area;
        f32 x;
        const char* lua;
        Ids ids;
    };
    // The sound is a base for area and ground plus the variant passed in. Cave on plain ground
    // gives 812 + 1 = 813, home gives 842 + 2 = 844, and ground 4 starts at 809 even in an
    // unlisted area. The variant is not limited to 0 to 2: in town 800 + 50 gives 850, and 2^31 -
    // 1 plays nothing.
    for (const Case& c : {Case{kCave, kPlain, "VwSoundPlayFootSe(1, 255)", {813}},
                          Case{kTown, kGround4, "VwSoundPlayFootSe(1, 255)", {810}},
                          Case{kUnlisted, kGround4, "VwSoundPlayFootSe(0, 255)", {809}},
                          Case{kHome, kPlain, "VwSoundPlayFootSe(2, 255)", {844}},
                          Case{kUnlisted, kPlain, "VwSoundPlayFootSe(1, 255)", {}},
                          Case{kTown, kPlain, "VwSoundPlayFootSe(50, 255)", {850}}, // the variant as it comes
                          Case{kTown, kPlain, "VwSoundPlayFootSe(2^31 - 1, 255)", {}}}) {
        SCOPED_TRACE(c.lua);
        maps.mapMgr.mapId = i32(c.area);
        player->x = c.x;
        EXPECT_EQ(steps(c.lua), c.ids);
    }
    maps.mapMgr.mapId = i32(kCave);
    player->x = kPlain;
    // Flag 8 mutes the very call that gave 813 in the first row.
    g_gameData->flags->set(8, 1);
    EXPECT_EQ(steps("VwSoundPlayFootSe(1, 255)"), Ids{});
}

TEST_F(FootstepFunctions, PacedStepsFallOnTheirMomentsAndRestartTheCycle)
{
    maps.mapMgr.mapId = i32(kUnlisted);
    player->x = kPlain;
    // Gait 0 at 60 frames a second: steps at 4, 28, 52 and 76, restart from 94.
    for (i32 counter = 0; counter <= 100; ++counter) {
        SCOPED_TRACE(counter);
        Plum::Sound::g_sndMgr->stopAll();
        const std::vector<Report>& reports =
            world->run("TestReport(VwSoundPlayerControlMoveSePlay(0, 255, " + std::to_string(counter) + "))");
        ASSERT_EQ(reports.size(), 1u);
        expectReport(reports[0], {num(counter >= 94 ? 0 : counter)});
        const bool step = counter == 4 || counter == 28 || counter == 52 || counter == 76;
        const Ids ids = playing();
        ASSERT_EQ(ids.size(), step ? 1u : 0u);
        if (step) {
            EXPECT_GE(ids[0], 800); // plain ground of an unlisted area
            EXPECT_LE(ids[0], 802);
        }
    }
    // Only the four frames that made a step are counted, not the 101 calls.
    EXPECT_EQ(g_gameData->achievements->counter(10), 4);
    struct Case {
        const char* args;
        double pushed;
        bool step;
    };
    // Gait 2 steps at 36 and 60 and has restarted by 72; gait 1 steps at 20 and has restarted by
    // 62. A counter of 4.5 is not cut to 4: it makes no step and comes back with its fraction.
    // Gaits 3 and -1 neither step nor restart, even at 100.
    for (const Case c : {Case{"2, 255, 36", 36, true}, Case{"2, 255, 60", 60, true}, Case{"2, 255, 72", 0, false},
                         Case{"1, 255, 20", 20, true}, Case{"1, 255, 62", 0, false}, Case{"0, 255, 4.5", 4.5, false},
                         Case{"3, 255, 4", 4, false}, Case{"-1, 255, 100", 100, false}}) {
        SCOPED_TRACE(c.args);
        Plum::Sound::g_sndMgr->stopAll();
        const std::vector<Report>& reports =
            world->run(std::string("TestReport(VwSoundPlayerControlMoveSePlay(") + c.args + "))");
        ASSERT_EQ(reports.size(), 1u);
        expectReport(reports[0], {num(c.pushed)});
        EXPECT_EQ(playing().size(), c.step ? 1u : 0u);
    }
}

TEST_F(FootstepFunctions, PacedStepsAtHomeOnQuietGroundAndTheWalkingAchievement)
{
    host::test::steamReset();
    createOverlayWatcher();
    steam::SteamAPI_RunCallbacks();
    maps.mapMgr.mapId = i32(kHome);
    player->x = kGround17;
    g_gameData->flags->set(8, 1); // not looked at here
    g_gameData->achievements->setCounter(10, 998);
    world->run("VwSoundPlayerControlMoveSePlay(0, 200, 4)");
    const Ids ids = playing();
    ASSERT_EQ(ids.size(), 1u);
    // Ground kind g has its sounds from 797 + 3 * g, so kind 17 starts at 848. The variant is
    // drawn, hence a lower bound and not one id.
    EXPECT_GE(ids[0], 797 + 3 * 17);
    // Two thirds of 200 as the level the manager gives a volume of 133.
    for (u32 i = 0; i < Plum::Sound::g_sndMgr->playerCount; ++i)
        if (Plum::Sound::g_sndMgr->players[i].isBusy())
            EXPECT_EQ(Plum::Sound::g_sndMgr->players[i].levelA,
                      u8(i32(g_gameSoundMgr->volumeFactor(ids[0]) * 133.0f)));
    EXPECT_EQ(g_gameData->achievements->counter(10), 999);

    // The thousandth step during a cut-scene is counted but held back.
    g_scriptMgr->demoState = CScriptMgr::kDemoRunning;
    world->run("VwSoundPlayerControlMoveSePlay(0, 200, 4)");
    EXPECT_EQ(g_gameData->achievements->counter(10), 1000);
    EXPECT_EQ(g_gameData->achievements->mark(31), 0);
    g_scriptMgr->demoState = CScriptMgr::kDemoIdle;
    // The counter stops at 1000, yet this step grants the achievement. It is the count standing at
    // 1000 during a step outside a cut-scene that grants it, not the moment of reaching it.
    world->run("VwSoundPlayerControlMoveSePlay(0, 200, 28)");
    EXPECT_EQ(g_gameData->achievements->counter(10), 1000);
    EXPECT_EQ(g_gameData->achievements->mark(31), 1);
    bool achieved = false;
    steam::SteamUserStats()->GetAchievement(g_achievementApiNames[31], &achieved);
    EXPECT_TRUE(achieved);

    // Without a map the step is still counted, silently.
    g_scriptMgr->currentMap.reset();
    g_gameData->achievements->setCounter(10, 5);
    EXPECT_EQ(steps("VwSoundPlayerControlMoveSePlay(0, 200, 52)"), Ids{});
    EXPECT_EQ(g_gameData->achievements->counter(10), 6);
    // Without a main player the step is not even counted, although 76 is one of the step moments
    // of gait 0.
    characters->mainPlayer.reset();
    world->run("VwSoundPlayerControlMoveSePlay(0, 200, 76)");
    EXPECT_EQ(g_gameData->achievements->counter(10), 6);
}

TEST_F(FootstepFunctions, StepsOfTheCurrentObjectFollowItAndTheStoneHasItsOwn)
{
    auto object = std::make_shared<CCharacter>(VW_CHARACTER_TYPE_ITEM, 3);
    object->y = 32;
    g_scriptMgr->pushCurrentObject(object);
    struct Case {
        u32 area;
        f32 x;
        i32 resource;
        i32 base; // the sound is base + the drawn variant; 0 none
    };
    // Resource 3001 has its own sounds, 1 to 3, only on plain ground in town and at home. In the
    // cave and on ground 4 it sounds like any other object, and on plain ground of an unlisted
    // area it is silent too.
    for (const Case c : {Case{kCave, kGround4, 0, 809}, Case{kCave, kPlain, 0, 812}, Case{kUnlisted, kPlain, 0, 0},
                         Case{kTown, kPlain, 3001, 1}, Case{kHome, kPlain, 3001, 1}, Case{kCave, kPlain, 3001, 812},
                         Case{kTown, kGround4, 3001, 809}, Case{kUnlisted, kPlain, 3001, 0}}) {
        SCOPED_TRACE(std::to_string(c.area) + " " + std::to_string(c.x) + " " + std::to_string(c.resource));
        maps.mapMgr.mapId = i32(c.area);
        object->x = c.x;
        object->resourceId = c.resource;
        g_random.seed(11);
        CRandom twin(11);
        // 1431655765 is a third of 2^32 - 1, so a 32-bit draw divided by it gives 0, 1 or 2, and 3
        // for the very highest value alone, which the remainder folds back to 0.
        const i32 v = i32((twin.random() / 1431655765u) % 3u);
        g_gameSoundMgr->sources3d.clear();
        world->run("VwSoundPlay3dFootSeFromCharacter(255, 0)");
        // The next values agree only if both generators have been used equally often, so this also
        // catches a draw that is skipped when no sound is played.
        EXPECT_EQ(g_random.random(), twin.random()); // one draw, whatever is played
        if (c.base == 0) {
            EXPECT_TRUE(g_gameSoundMgr->sources3d.empty());
            continue;
        }
        ASSERT_EQ(g_gameSoundMgr->sources3d.size(), 1u);
        EXPECT_EQ(g_gameSoundMgr->sources3d.front()->soundId, c.base + v);
        EXPECT_EQ(g_gameSoundMgr->sources3d.front()->kind, CSound3dSource::kCharacter);
    }

    // The stone's flags and its cut-scene choose its sound anywhere.
    maps.mapMgr.mapId = i32(kCave);
    object->x = kGround4;
    object->resourceId = 3001;
    // With this flag the stone plays 1 + v even here, in the cave on ground 4, where its place
    // alone would give 809 + v.
    g_gameData->flags->set(10074, 1);
    g_random.seed(11);
    CRandom twin(11);
    const i32 v = i32((twin.random() / 1431655765u) % 3u);
    g_gameSoundMgr->sources3d.clear();
    world->run("VwSoundPlay3dFootSeFromCharacter(255, 0)");
    ASSERT_EQ(g_gameSoundMgr->sources3d.size(), 1u);
    EXPECT_EQ(g_gameSoundMgr->sources3d.front()->soundId, 1 + v);

    // Muted: nothing drawn, nothing played.
    g_gameData->flags->set(8, 1);
    g_random.seed(11);
    CRandom still(11);
    g_gameSoundMgr->sources3d.clear();
    world->run("VwSoundPlay3dFootSeFromCharacter(255, 0)");
    EXPECT_TRUE(g_gameSoundMgr->sources3d.empty());
    EXPECT_EQ(g_random.random(), still.random());
}

TEST_F(FootstepFunctions, WaterIsGround18OrThePond)
{
    auto object = std::make_shared<CCharacter>(VW_CHARACTER_TYPE_ENEMY, 1);
    const char* lua = "TestReport(VwSoundIsWaterSurfaceSoundPosition())";
    const std::vector<Report>* reports = &world->run(lua);
    expectReport(reports->front(), {num(0)}); // no current object
    g_scriptMgr->pushCurrentObject(object);
    struct Case {
        f32 x, y;
        double water;
    };
    // The pond reaches from 48512 to 49152 in x and from 33088 to 33408 in y, edges included: two
    // rows stand on opposite corners, two lie a tenth outside. Ground 17 shows that only kind 18
    // counts as water.
    for (const Case c : {Case{kGround18, 32, 1}, Case{kGround17, 32, 0}, Case{48512, 33088, 1}, Case{49152, 33408, 1},
                         Case{48511.9f, 33100, 0}, Case{49000, 33408.1f, 0}}) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        object->x = c.x;
        object->y = c.y;
        reports = &world->run(lua);
        ASSERT_EQ(reports->size(), 1u);
        expectReport(reports->front(), {num(c.water)});
    }
    // The position is the one that gave 1 in the first row; without a map its ground cannot be
    // asked for.
    g_scriptMgr->currentMap.reset();
    object->x = kGround18;
    object->y = 32;
    expectReport(world->run(lua).front(), {num(0)});
}

TEST_F(FootstepFunctions, FootstepTasksLastTheTruncatedFramesScaledAgainAndAreNotDoubled)
{
    auto object = std::make_shared<CCharacter>(VW_CHARACTER_TYPE_ENEMY, 1);
    // Finds the footstep task among a character's motions and at each look checks that there is at
    // most one, which is how a doubled task would show.
    const auto footstepTask = [](const CCharacter& c) -> const CCharaMotion* {
        const CCharaMotion* found = nullptr;
        int count = 0;
        for (const std::unique_ptr<CCharaMotion>& m : c.motions)
            if (m->type == kMotionFootsteps) {
                found = m.get();
                ++count;
            }
        EXPECT_LE(count, 1);
        return found;
    };

    // Nobody to hand it to, and 0 frames (or a half that truncates to 0 at
    // 30 frames per second): no task.
    world->run("VwSoundCharacterMoveSePlay(200, 10)");
    world->run("VwSoundPlayerMoveSePlay(200, 0)");
    EXPECT_EQ(footstepTask(*player), nullptr);
    g_frameRate = 30;
    world->run("VwSoundPlayerMoveSePlay(200, 0.5)");
    EXPECT_EQ(footstepTask(*player), nullptr);

    // At 60 frames per second 10.3 script frames become 20, and the task
    // runs 40 game frames: four per script frame.
    g_frameRate = 60;
    world->run("VwSoundPlayerMoveSePlay(200, 10.3)");
    const CCharaMotion* task = footstepTask(*player);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->duration, 40.0f);
    EXPECT_EQ(task->footstepVolume, 200);
    // A second one is dropped; the first keeps its length and volume.
    world->run("VwSoundPlayerMoveSePlay(90, 3)");
    task = footstepTask(*player);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->duration, 40.0f);
    EXPECT_EQ(task->footstepVolume, 200);

    g_scriptMgr->pushCurrentObject(object);
    // 2 script frames become 4 and, scaled again, 8. The object pushed above takes the task, not
    // the main player.
    world->run("VwSoundCharacterMoveSePlay(150, 2)");
    task = footstepTask(*object);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->duration, 8.0f);
    EXPECT_EQ(task->footstepVolume, 150);
    EXPECT_EQ(task->character.lock(), object);

    // The task runs out after its frames and the muting flag does not touch it.
    g_gameData->flags->set(8, 1);
    world->run("VwSoundCharacterMoveSePlay(150, 2)");
    // Nine updates carry the task of 8 frames past its end. Had the second request been added to
    // the first, 16 frames would have kept it alive.
    for (int i = 0; i < 9; ++i)
        for (const std::unique_ptr<CCharaMotion>& m : object->motions)
            m->update();
    EXPECT_EQ(footstepTask(*object), nullptr);
}
