// The sound pack and the sound table: which ids get preloaded sounds.

#include "SoundPackWorld.h"

using namespace gsoundtest;
using namespace Plum::Sound;

using SoundPack = SoundPackWorld;

TEST_F(SoundPack, RegistersExactlyTheListedIdsThatThePackHolds)
{
    mgr->loadSePack("gamedata/SePack.arc");
    ASSERT_TRUE(loadUntilReady());
    g_bgmPreloadId = 0;
    g_bgmPreloadState = 1;
    // Run directly on this thread, the preload is complete on return: the state has gone from 1 to
    // 2 and the id has walked from 0 up to 1000.
    runSoundPreload(mgr.get());
    EXPECT_EQ(g_bgmPreloadState.load(), 2);
    EXPECT_EQ(g_bgmPreloadId.load(), 1000);

    std::vector<i32> ids;
    for (auto& [id, p] : mgr->preloaded)
        ids.push_back(id);
    // 0 and 1000 up are never preloaded, 7 has no entry; "STEP" finds step.ogg;
    // the broken entry is registered and silent.
    EXPECT_EQ(ids, (std::vector<i32>{5, 6, 8}));
    EXPECT_EQ(mgr->preloadedSound(5)->mode, SndResMode_OnMemory);
    EXPECT_EQ(mgr->preloadedSound(8)->buffer, nullptr);

    mgr->setSeLevel(5); // full effect volume: the samples pass unchanged
    mgr->playSe(5, 255);
    // The door sound is 4410 frames long, the same number advanced here, so its whole reference
    // decode can be compared.
    std::vector<std::int16_t> out = audio.advance(4410);
    std::vector<std::int16_t> ref = referenceDecode(door);
    EXPECT_TRUE(std::equal(ref.begin(), ref.end(), out.begin()));
    mgr->playSe(7, 255);
    mgr->playSe(8, 255);
    // An id without a sound and a sound without a buffer must not hold a player; by now the one
    // that played 5 is free again too.
    g_sndMgr->update();
    g_sndMgr->update();
    EXPECT_EQ(g_sndMgr->freePlayerCount(), g_sndMgr->playerCount);
}

TEST_F(SoundPack, PreloadableAnswersForTheIdBeingLookedAt)
{
    mgr->loadSePack("gamedata/SePack.arc");
    ASSERT_TRUE(loadUntilReady());
    struct Case {
        i32 id;
        bool preloadable;
    } cases[] = {{0, false}, {5, true}, {6, true}, {7, false}, {9, true}, {999, true}, {1000, false}};
    // The id under test is passed through g_bgmPreloadId, not as an argument. 9 and 999 have no
    // table record and still answer true, while 7 has a record whose file the pack lacks and
    // answers false.
    for (const Case& c : cases) {
        g_bgmPreloadId = c.id;
        EXPECT_EQ(mgr->isPreloadable(), c.preloadable) << c.id;
    }
}

TEST_F(SoundPack, TheFirstRegistrationOfAnIdStays)
{
    mgr->loadSePack("gamedata/SePack.arc");
    ASSERT_TRUE(loadUntilReady());
    u16 doorEntry = static_cast<u16>(mgr->sePack->idByName("door.ogg"));
    u16 stepEntry = static_cast<u16>(mgr->sePack->idByName("step.ogg"));
    mgr->registerPackSound(5, doorEntry);
    RefPtr<CSndRes> first = mgr->preloadedSound(5);
    // A different entry under the same id must neither replace the first sound nor add a second
    // one.
    mgr->registerPackSound(5, stepEntry);
    EXPECT_EQ(mgr->preloadedSound(5), first);
    EXPECT_EQ(mgr->preloadedCount(), 1u);
}

TEST_F(SoundPack, SoundsOfAReplacedPackKeepItsBytes)
{
    mgr->loadSePack("gamedata/SePack.arc");
    ASSERT_TRUE(loadUntilReady());
    mgr->registerPackSound(5, static_cast<u16>(mgr->sePack->idByName("door.ogg")));
    CMemPack* old = mgr->sePack.get();
    // The new pack holds other bytes under the same name, so a sound that moved over to it would
    // show.
    writePack("gamedata/Other.arc", {{"door.ogg", step, 0}});
    mgr->loadSePack("gamedata/Other.arc");
    ASSERT_TRUE(loadUntilReady());
    EXPECT_NE(mgr->sePack.get(), old);
    EXPECT_EQ(mgr->preloaded[5].pack.get(), old); // held by the sound that points into it
    EXPECT_EQ(mgr->preloaded[5].res->file->data, old->dataByName("door.ogg"));
}

TEST_F(SoundPack, NothingIsReadyWithoutThePack)
{
    mgr->loadSePack("gamedata/Missing.arc");
    // A fixed 50 passes, because loadUntilReady would use up its whole bound on a pack that never
    // arrives.
    for (int i = 0; i < 50; ++i) {
        fileSystemUpdate();
        g_resourceMgr->update();
    }
    EXPECT_FALSE(mgr->isReady());
}

TEST_F(SoundPack, ALooseFileIsReadThroughTheFileManager)
{
    dir.write("gamedata/knock.ogg", door.data(), door.size());
    RefPtr<CSndRes> r;
    g_sndMgr->createFromFile(r, "gamedata/knock.ogg", 0);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mode, SndResMode_OnMemory);
    EXPECT_NE(r->buffer, nullptr);
    // The reference still holds the sound loaded above, so this also shows that a failed load
    // empties it.
    g_sndMgr->createFromFile(r, "gamedata/absent.ogg", 0);
    EXPECT_FALSE(r);
}
