/*
 * Checks that the sound script functions reach the game sound manager with the right sound,
 * volume, position and length, and what they give back to Lua. The fixture preloads one effect
 * under several ids and writes a music file; a test then runs Lua and reads the manager's loops,
 * 3D sources and music, or the busy players beneath them. Calls that concern a character or a
 * listener use the script manager's current object, which a test must push first. Fade lengths
 * count script frames and come out doubled, except for the environmental loop.
 */
#include "ScriptApiRows.h"

#include "../framework/Sound/GameSoundTestSupport.h"
#include "framework/GameData/CGameData.h"
#include "framework/ScriptMgr/CScriptMgr.h"
#include "script_api/SoundFunctions.h"
#include "writers/MusicWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace scriptapitest;
using gsoundtest::asCharacter;
using gsoundtest::TestCharacter;
using Plum::Sound::CSndPlayer;

namespace {

// The script world's game sound manager on the manual audio clock, with
// effects 3, 5, 6, 9, 10 and 426 to 428 preloaded, characters that are plain
// test records, and music files in the game folder.
class SoundFunctions : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test characters are plain records, so their positions are read through this hook. It
        // is set before the world is built and cleared after the world is gone, which covers the
        // sound manager's whole life.
        setCharacterPositionHook(&gsoundtest::testPosition);
        world = std::make_unique<ScriptApiHarness>();
        mgr = g_gameSoundMgr;
        effect = gsoundtest::ogg(44100);
        for (i32 id : {3, 5, 6, 9, 10, 426, 427, 428}) {
            RefPtr<Plum::Sound::CSndRes> res;
            // All ids share the same audio, but each gets a resource object of its own. The
            // playing helper compares these objects to tell which id a player belongs to.
            Plum::Sound::g_sndMgr->createFromHandle(res, soundtest::residentHandle(effect), 0);
            mgr->preloaded[id] = {res, RefPtr<CMemPack>()};
        }
        // Music is scrambled before it is written to the game folder, whereas the effects above
        // are used as plain ogg data.
        music = tools::scrambleMusic(gsoundtest::ogg(44100));
        dir.write("gamedata/theme.ogg", music.data(), music.size());
    }
    void TearDown() override
    {
        // Must come before the world is reset, because mgr is only borrowed from it.
        mgr->killMusic();
        world.reset();
        setCharacterPositionHook(nullptr);
    }

    std::vector<CSndPlayer*> busyPlayers()
    {
        std::vector<CSndPlayer*> out;
        for (u32 i = 0; i < Plum::Sound::g_sndMgr->playerCount; ++i)
            if (Plum::Sound::g_sndMgr->players[i].isBusy())
                out.push_back(&Plum::Sound::g_sndMgr->players[i]);
        return out;
    }

    const std::vector<Report>& run(const std::string& lua) { return world->run(lua); }
    void expectFirstReport(const std::string& lua, const std::vector<Expected>& expected)
    {
        const std::vector<Report>& reports = run(lua);
        // Asks for exactly one report, so a script that stops early or reports twice fails here.
        ASSERT_EQ(reports.size(), 1u) << lua;
        expectReport(reports[0], expected);
    }

    // The busy players playing the preloaded sound `id`.
    std::vector<CSndPlayer*> playing(i32 id)
    {
        std::vector<CSndPlayer*> out;
        for (CSndPlayer* p : busyPlayers())
            if (p->res.get() == mgr->preloaded[id].res.get())
                out.push_back(p);
        return out;
    }
    CSndPlayer* loopPlayer(i32 handle)
    {
        auto it = mgr->loops.find(handle);
        // Null for an unknown handle and for a loop without a channel, so tests can assert on it
        // before reading the player. Using find keeps the lookup from adding an entry.
        return it == mgr->loops.end() || !it->second->channel ? nullptr : it->second->channel->player.get();
    }
    // Multiplies first and then cuts to a whole number, so that levels can be compared exactly: a
    // factor of 0.5 and a volume of 255 would give 127.
    u8 levelFor(i32 id, i32 volume) { return u8(i32(mgr->volumeFactor(id) * f32(volume))); }

    vwtest::TempDir dir{true};
    std::unique_ptr<ScriptApiHarness> world;
    // Kept apart from g_gameSoundMgr so that a test can clear the global and later put it back.
    CGameSoundMgr* mgr = nullptr;
    std::vector<std::uint8_t> effect;
    std::vector<std::uint8_t> music;
};

} // namespace

TEST_F(SoundFunctions, EffectsPlayTheirSoundAtTheirVolume)
{
    // Adding 2^31 - 1 to the first drag sound, 426, would leave the i32 range. That call must play
    // nothing, which is why two players are busy and not three.
    run("VwSoundPlay(3, 200) VwSoundPlayDragSe(2, 255) VwSoundPlayDragSe(2^31 - 1, 255)");
    ASSERT_EQ(playing(3).size(), 1u);
    EXPECT_EQ(playing(3)[0]->levelA, levelFor(3, 200));
    ASSERT_EQ(playing(428).size(), 1u); // 426 + 2
    EXPECT_EQ(busyPlayers().size(), 2u);

    run("VwSoundPlay3dSeFromPosition(5, 100, 30, 40, 1) VwSoundPlay3dSeFromCharacter(6, 100, 1)");
    ASSERT_EQ(mgr->sources3d.size(), 1u); // no current object: nothing follows
    EXPECT_EQ(mgr->sources3d.front()->soundId, 5);
    EXPECT_EQ(mgr->sources3d.front()->x, 30.0f);
    EXPECT_EQ(mgr->sources3d.front()->y, 40.0f);
    EXPECT_EQ(mgr->sources3d.front()->range, 100);
    EXPECT_EQ(mgr->sources3d.front()->attenuation, 1);

    auto object = std::make_shared<TestCharacter>();
    g_scriptMgr->pushCurrentObject(asCharacter(object));
    // The same function that did nothing above now adds a source, since there is a current object
    // to follow.
    run("VwSoundPlay3dSeFromCharacter(6, 100, 2)");
    ASSERT_EQ(mgr->sources3d.size(), 2u);
    EXPECT_EQ(mgr->sources3d.back()->soundId, 6);
    EXPECT_EQ(mgr->sources3d.back()->kind, CSound3dSource::kCharacter);
}

TEST_F(SoundFunctions, TheMuteFlagHoldsBackEveryNewEffectOnly)
{
    auto object = std::make_shared<TestCharacter>();
    g_scriptMgr->pushCurrentObject(asCharacter(object));
    // Started before the flag is set, to show that muting does not stop a loop that already plays.
    const i32 loop = mgr->playLoopSe(9, 255);
    // Game flag 8 is the mute flag that the effect functions look at.
    g_gameData->flags->set(8, 1);
    // The muted calls that return a handle answer -1, the same as for a sound that could not be
    // played.
    expectFirstReport("VwSoundPlay(3, 255) VwSoundPlayDragSe(0, 255) VwSoundPlay3dSeFromPosition(5, 255, 0, 0, 0)"
                      " VwSoundPlay3dSeFromCharacter(6, 255, 0)\n"
                      "TestReport(VwSoundPlayLoopSe(10, 255), VwSoundSetLoop3dSeFromPosition(10, 255, 0, 0, 0))",
                      {num(-1), num(-1)});
    EXPECT_EQ(busyPlayers().size(), 1u); // the loop from before
    EXPECT_TRUE(mgr->sources3d.empty());
    EXPECT_EQ(mgr->loops.size(), 1u);

    run("VwSoundFadeOutAllLoopSe(15) VwSoundReadyMusic('theme.ogg') VwSoundPlayMusic(255, 1)"
        " VwSoundPlayEnvironmentalSe(10, 200, 0)");
    // Fading out, music and the environmental loop still work under the flag. The old loop moves
    // from loops to fadingLoops, so its handle is no longer known.
    EXPECT_EQ(mgr->loops.count(loop), 0u);
    EXPECT_EQ(mgr->fadingLoops.size(), 1u);
    EXPECT_TRUE(mgr->musicChannel);
    EXPECT_EQ(mgr->envSoundId, 10);
}

TEST_F(SoundFunctions, LoopsAnswerHandlesAndFadeOverScaledFrames)
{
    // Handles count up from 0. Sound 77 is not preloaded, so it gets -1 and no handle.
    expectFirstReport("TestReport(VwSoundPlayLoopSe(3, 255), VwSoundPlayLoopSe(5, 100), VwSoundPlayLoopSe(77, 255))",
                      {num(0), num(1), num(-1)});
    ASSERT_TRUE(loopPlayer(0) && loopPlayer(1));
    EXPECT_EQ(loopPlayer(1)->levelA, levelFor(5, 100));

    run("VwSoundFadeLoopSe(0, 100, 15)");
    // 15 script frames are 30 game frames here.
    EXPECT_EQ(loopPlayer(0)->fadeFrames, 30);
    EXPECT_EQ(loopPlayer(0)->fadeTargetA, levelFor(3, 100));
    // The fade-out removes the loop from the table at once, so the player has to be held
    // beforehand for its fade to be checked.
    RefPtr<CSndPlayer> second = mgr->loops[1]->channel->player;
    run("VwSoundFadeOutLoopSe(1, 15)");
    EXPECT_EQ(mgr->loops.count(1), 0u);
    EXPECT_EQ(second->fadeFrames, 30);
    EXPECT_EQ(second->fadeTargetA, 0);
    // Held for the same reason: after the kill the handle finds nothing, and only this reference
    // can show that the player stopped.
    RefPtr<CSndPlayer> first = mgr->loops[0]->channel->player;
    run("VwSoundKillLoopSe(0)");
    EXPECT_FALSE(first->isBusy());
    EXPECT_TRUE(mgr->loops.empty());

    // The environmental loop counts game frames.
    run("VwSoundPlayEnvironmentalSe(9, 200, 15)");
    const i32 env = mgr->envHandle;
    ASSERT_TRUE(loopPlayer(env));
    EXPECT_EQ(loopPlayer(env)->fadeFrames, 15);
    EXPECT_EQ(loopPlayer(env)->fadeTargetA, levelFor(9, 200));
    // The sound is the one already playing and the volume is negative, so nothing changes: the
    // handle, the volume of 200 and the fade of 15 frames stay, and the 40 is not used.
    run("VwSoundPlayEnvironmentalSe(9, -1, 40)");
    EXPECT_EQ(mgr->envHandle, env);
    EXPECT_EQ(loopPlayer(env)->fadeFrames, 15);
    EXPECT_EQ(mgr->envVolume, 200);

    run("VwSoundPlayLoopSe(3, 255) VwSoundFadeOutAllLoopSe(15)");
    // The environmental loop leaves the table with the others. Every entry that is still fading
    // has 15 * 2 = 30 frames, whichever call sent it there.
    EXPECT_TRUE(mgr->loops.empty());
    for (LoopSeEntry* e : mgr->fadingLoops)
        EXPECT_EQ(e->channel->player->fadeFrames, 30) << e->soundId;
}

TEST_F(SoundFunctions, PositionalLoopsCarryByTheirFallOff)
{
    struct Case {
        const char* lua;
        i32 radius;
    };
    // With fall-off 2 the radii match eight times the square root of the second number: 100 gives
    // 80, and 50 gives 56.57, cut to 56. A negative number has no real root and ends as the
    // minimum i32. Fall-offs 0 and 1 keep the number as it is.
    for (const Case c : {Case{"VwSoundSetLoop3dSeFromPosition(5, 100, 12.5, -7.5, 2)", 80},
                         Case{"VwSoundSetLoop3dSeFromPosition(5, 100, 12.5, -7.5, 1)", 100},
                         Case{"VwSoundSetLoop3dSeFromPosition(5, 100, 12.5, -7.5, 0)", 100},
                         Case{"VwSoundSetLoop3dSeFromPosition(5, 50, 12.5, -7.5, 2)", 56},
                         Case{"VwSoundSetLoop3dSeFromPosition(5, -4, 12.5, -7.5, 2)", -2147483647 - 1}}) {
        SCOPED_TRACE(c.lua);
        const std::vector<Report>& reports = run(std::string("TestReport(") + c.lua + ")");
        ASSERT_EQ(reports.size(), 1u);
        ASSERT_EQ(reports[0].size(), 1u);
        const i32 handle = i32(reports[0][0].number);
        // Checked before the table is indexed, because indexing with an unknown handle would add
        // an empty entry.
        ASSERT_EQ(mgr->loops.count(handle), 1u);
        const LoopSeEntry& e = *mgr->loops[handle];
        EXPECT_EQ(e.radius, c.radius);
        EXPECT_EQ(e.soundId, 5);
        EXPECT_EQ(e.x, 12.5f);
        EXPECT_EQ(e.y, -7.5f);
        EXPECT_EQ(e.z, 0.0f);
    }
}

TEST_F(SoundFunctions, NearSoundsAreFoundStrictlyInsideTheRadiusOfTheCurrentObject)
{
    // Reports six values: three yes or no answers, then found, x and y from the position call.
    const char* probe = "TestReport(VwSoundIsPlaying3dSe(5, 50), VwSoundIsPlaying3dSe(5, 50.01), VwSoundIsPlaying3dSe(6, 500),"
                        " VwSoundGetPlaying3dSePosition(5, 51))";
    run("VwSoundPlay3dSeFromPosition(5, 255, 130, 40, 0)");
    // No current object: nothing is near.
    expectFirstReport(probe, {num(0), num(0), num(0), num(0), num(0), num(0)});

    auto object = std::make_shared<TestCharacter>();
    // From (100, 0) the sound at (130, 40) is 30 across and 40 down, exactly 50 away. This is why
    // radius 50 finds nothing while 50.01 and 51 do.
    object->x = 100;
    g_scriptMgr->pushCurrentObject(asCharacter(object));
    // A followed sound whose character is gone is passed over.
    {
        auto gone = std::make_shared<TestCharacter>();
        // Only 1 away from the object, so the query with radius 50 would answer 1 if this source
        // still counted.
        gone->x = 101;
        ASSERT_TRUE(mgr->play3dSeFromCharacter(5, 255, 0, 0, asCharacter(gone), 0));
    }
    // Exactly at the radius is not near.
    expectFirstReport(probe, {num(0), num(1), num(0), num(1), num(130), num(40)});
    // This sound is 10 across and 3 down from the object, about 10.44 away, so radius 10.5 finds
    // it and radius 10 does not.
    run("VwSoundPlay3dSeFromPosition(5, 255, 110, 3, 0)");
    // The nearer, later sound answers within its own distance only.
    expectFirstReport("TestReport(VwSoundIsPlaying3dSe(5, 10.5), VwSoundIsPlaying3dSe(5, 10))", {num(1), num(0)});
    expectFirstReport("TestReport(VwSoundGetPlaying3dSePosition(5, 30))", {num(1), num(110), num(3)});
    // When nothing is near, the position call still pushes three values, all 0.
    expectFirstReport("TestReport(VwSoundGetPlaying3dSePosition(5, 5))", {num(0), num(0), num(0)});
}

TEST_F(SoundFunctions, MusicIsReadiedFromTheGameFolderOnly)
{
    // Nothing has been readied yet, so the play call has no music to start.
    expectFirstReport("VwSoundPlayMusic(255, 1) TestReport(VwSoundIsPlayingMusic())", {num(0)});

    // Files outside the game folder that would load as music if opened.
    dir.write("settings.ini", music.data(), music.size());
    const std::string cut(255 - 9, 'a'); // "gamedata/" and this fill 255 characters
    dir.write("gamedata/" + cut, music.data(), music.size());
    // Begins with the name of the file just written. If an overlong name were shortened to fit
    // instead of refused, that file would load and the check below would fail.
    const std::string tooLong = cut + std::string(300 - cut.size(), 'b');
    // The last name enters a folder before it climbs out, so looking only at the start of a name
    // would not catch it.
    for (const std::string& name : {std::string("../settings.ini"), std::string("/etc/hostname"), tooLong,
                                    std::string("sub/../../settings.ini")}) {
        SCOPED_TRACE(name.substr(0, 40));
        run("VwSoundReadyMusic('" + name + "')");
        EXPECT_FALSE(mgr->musicRes);
    }
    run("VwSoundReadyMusic('" + cut + "')");
    EXPECT_TRUE(mgr->musicRes); // the longest path that fits
    // Drops the resource, so that the next check can only pass through a new load.
    mgr->killMusic();

    // A number names the file of its text; a missing name keeps what was readied.
    dir.write("gamedata/12", music.data(), music.size());
    // The missing argument and the boolean have no text, so these calls leave the music from file
    // 12 in place.
    run("VwSoundReadyMusic(12) VwSoundReadyMusic() VwSoundReadyMusic(true)");
    EXPECT_TRUE(mgr->musicRes);

    expectFirstReport("VwSoundReadyMusic('theme.ogg') VwSoundPlayMusic(200, 1) TestReport(VwSoundIsPlayingMusic())",
                      {num(1)});
    ASSERT_TRUE(mgr->musicChannel && mgr->musicChannel->player);
    // The second argument of 1 asks for looping music.
    EXPECT_NE(mgr->musicChannel->player->loops, 0);
    EXPECT_EQ(mgr->musicVolume, 200);
    run("VwSoundFadeMusic(100, 15)");
    EXPECT_EQ(mgr->musicChannel->player->fadeFrames, 30);
    // The volume holds the target at once, while the player still needs its 30 frames to get
    // there.
    EXPECT_EQ(mgr->musicVolume, 100);
    expectFirstReport("VwSoundKillMusic() TestReport(VwSoundIsPlayingMusic())", {num(0)});
}

TEST_F(SoundFunctions, TheMusicFactorMovesOverScaledFramesOrAtOnce)
{
    run("VwSoundFadeBgmVolume(0.5, 15)");
    EXPECT_EQ(mgr->bgmFadeFrames, 30);
    // The factor starts at 1, so reaching 0.5 in 30 frames takes steps of (0.5 - 1) / 30.
    EXPECT_FLOAT_EQ(mgr->bgmFadeStep, -0.5f / 30.0f);
    run("VwSoundFadeBgmVolume(0.25, 0)");
    // A length of 0 sets the factor directly, even with the earlier fade still under way.
    EXPECT_EQ(mgr->bgmFactor, 0.25f);
}

TEST_F(SoundFunctions, WithoutTheSoundManagerNothingPlaysAndDefaultsArePushed)
{
    // Silences everything first, so that a busy player at the end could only come from the Lua
    // below.
    Plum::Sound::g_sndMgr->stopAll();
    g_gameSoundMgr = nullptr;
    auto object = std::make_shared<TestCharacter>();
    g_scriptMgr->pushCurrentObject(asCharacter(object));
    // The seven values are two handles of -1, two answers of 0, and the three zeros that the
    // position call pushes.
    expectFirstReport(
        "VwSoundPlay(3, 255) VwSoundPlay3dSeFromCharacter(6, 255, 0) VwSoundKillLoopSe(0) VwSoundFadeOutAllLoopSe(3)"
        " VwSoundPlayEnvironmentalSe(9, 255, 0) VwSoundReadyMusic('theme.ogg') VwSoundPlayMusic(255, 1)"
        " VwSoundFadeMusic(0, 1) VwSoundKillMusic() VwSoundFadeBgmVolume(0, 0)\n"
        "TestReport(VwSoundPlayLoopSe(3, 255), VwSoundSetLoop3dSeFromPosition(3, 255, 0, 0, 0), VwSoundIsPlaying3dSe(3, 9),"
        " VwSoundIsPlayingMusic(), VwSoundGetPlaying3dSePosition(3, 9))",
        {num(-1), num(-1), num(0), num(0), num(0), num(0), num(0)});
    EXPECT_TRUE(busyPlayers().empty());
    // Put back before TearDown, which takes the world down with its sound manager in place again.
    g_gameSoundMgr = mgr;
}
