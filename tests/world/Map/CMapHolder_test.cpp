// The map holder on real maps and characters: the restart point, taking a
// released map apart (running or still loading), and replacing the current
// map's placements.
#include "../support/ResidentArea.h"
#include "../support/WorldTest.h"
#include "world/Map/AreaFixture.h"

#include "Core/File/CFileHandle.h"
#include "Core/File/FileMgr.h"
#include "framework/Sound/CGameSoundMgr.h"
#include "world/Map/CMap.h"
#include "world/Map/CMapListDataBase.h"
#include "world/Map/MapTables.h"
#include "writers/MapTableWriter.h"

#include <cstring>

namespace {

// Tests hand a map over through currentMap and beginReload, then drive the release with
// updateReload.
class MapHolderTest : public worldtest::WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        // With no game in progress a newly made CMap opens the town by itself. Set to 1, the maps
        // made with make_shared below stay idle until they are given a file.
        g_gameData->exists = 1;
    }
    void TearDown() override
    {
        // Gives back the reference that loading the list left behind. Tests that never load the
        // list have a null pointer here.
        if (g_mapListDB)
            g_mapListDB->refs -= 1;
        g_mapListDB = nullptr;
        WorldTest::TearDown();
    }

    // A running area of 8 x 8 blocks with one enemy, one gimmick, one
    // item and one set enemy near the start.
    std::shared_ptr<CMap> runningArea()
    {
        tools::AreaDescription a;
        a.width = 8;
        a.height = 8;
        a.objects = {areatest::object(1, 100, 300, 300), areatest::object(3, 200, 400, 300), areatest::object(2, 3001, 350, 350)};
        tools::AreaSet set;
        set.right = 1000;
        set.bottom = 1000;
        // A weight of 100 means the variant is drawn on every load, so the set adds its enemy each
        // time and the enemy count is a fixed two.
        set.variants = {{100, {areatest::object(1, 110, 500, 500)}}};
        a.sets = {set};
        auto map = worldtest::loadResidentArea(*g_fileMgr, a, {});
        // The callers rely on a running map, since an area still loading is released along another
        // path.
        EXPECT_EQ(map->loadState, kMapRunning);
        return map;
    }

    static size_t count(CharacterType type) { return g_charMgr->characters[size_t(type)].size(); }
};

TEST_F(MapHolderTest, NoMapBeforeAnyScene) { EXPECT_FALSE(g_mapHolder->getMap().lock()); }

TEST_F(MapHolderTest, TheRestartPointStoresTheSoundOnlyWithAPositionAndNamesTheMap)
{
    tools::MapListEntry home;
    home.id = 1002;
    home.name = "home";
    writeData("MapListDataBase.dat", tools::writeMapList({home}));
    loadMapListDataBase();
    // Waits for either outcome, so a list that fails to load shows up in the name check instead of
    // using up the steps.
    ASSERT_TRUE(stepUntil([] { return mapListDataBaseLoaded() || mapListDataBaseFailed(); }));
    g_gameSoundMgr->envSoundId = 77;
    CMapHolder& h = *g_mapHolder;

    g_mapMgr->mapId = 1002;
    // One coordinate other than zero is enough to count as a position, and the sound 77 is stored
    // with it.
    h.setRestartPoint(4, 120.0f, 0.0f);
    EXPECT_EQ(h.restartEnvironmentalSe, 77);
    EXPECT_EQ(h.restartDirection, 4);
    EXPECT_STREQ(h.restartMapName, "home");
    EXPECT_EQ(h.restartPointSet, 1);
    // Holds the value that restartPointSet had before the call: 0 the first time, 1 the second.
    EXPECT_EQ(h.restartPointSetBefore, 0);

    g_mapMgr->mapId = 1003; // no record: no name
    // Both coordinates zero means no position, so -1 replaces the sound although 77 is still
    // playing in the manager.
    h.setRestartPoint(-1, 0.0f, 0.0f);
    EXPECT_EQ(h.restartEnvironmentalSe, -1);
    EXPECT_EQ(h.restartX, 0.0f);
    EXPECT_EQ(h.restartDirection, -1);
    EXPECT_STREQ(h.restartMapName, "");
    EXPECT_EQ(h.restartPointSetBefore, 1);
}

TEST_F(MapHolderTest, ARunningMapIsTakenApartAndDroppedOnceIdle)
{
    auto map = runningArea();
    // Places the window's objects: one enemy from the object records and one from the set.
    map->streamBlocks(true, false);
    ASSERT_EQ(count(VW_CHARACTER_TYPE_ENEMY), 2u);
    putMainPlayer();
    g_mapHolder->currentMap = map;
    g_mapHolder->beginReload();
    std::weak_ptr<CMap> released = map;
    // currentMap does not own the map, so from here the holder's releasing reference is the last
    // one. The weak pointer tells when it is dropped.
    map.reset();
    EXPECT_EQ(g_mapHolder->releaseState, kMapReleaseStart);
    // The first update takes the map apart: characters are removed, the used sets are emptied and
    // the unload starts.
    g_mapHolder->updateReload();
    EXPECT_EQ(g_mapHolder->releaseState, kMapReleaseUnloading);
    EXPECT_EQ(count(VW_CHARACTER_TYPE_PLAYER), 0u) << "every character goes";
    EXPECT_TRUE(released.lock()->usedSets.empty());
    // The unload needs frames of its own, so the world is stepped before the holder looks again.
    // The limit keeps a stuck release from hanging the test.
    for (int i = 0; i < 400 && g_mapHolder->releaseState != kMapReleaseIdle; ++i) {
        step();
        g_mapHolder->updateReload();
    }
    EXPECT_EQ(g_mapHolder->releaseState, kMapReleaseIdle);
    EXPECT_FALSE(released.lock());
}

TEST_F(MapHolderTest, ALoadingMapIsDroppedUntouchedOnceItRuns)
{
    // Read from memory: each loader step finds its section read.
    tools::AreaDescription a;
    a.width = a.height = 4;
    a.objects = {areatest::object(1, 100, 100, 100)};
    const tools::Bytes bytes = tools::writeArea(a);
    RefPtr<CFileHandle> handle;
    g_fileMgr->openMemory(handle, nullptr, u32(bytes.size()));
    ASSERT_TRUE(handle);
    std::memcpy(handle->data, bytes.data(), bytes.size());
    // The memory file is opened with a size but no contents, so bytes and size are filled in
    // before the map starts reading.
    handle->size = u32(bytes.size());
    auto map = std::make_shared<CMap>();
    map->readFrom(handle);
    handle.reset();
    putMainPlayer();
    g_mapHolder->currentMap = map;
    g_mapHolder->beginReload();
    std::weak_ptr<CMap> released = map;
    map.reset();
    // The holder waits for the loader to finish; a map that was not running at the hand-over is
    // then dropped without the removal of characters.
    for (int i = 0; i < 40 && g_mapHolder->releaseState != kMapReleaseIdle; ++i) {
        step();
        g_mapHolder->updateReload();
    }
    EXPECT_EQ(g_mapHolder->releaseState, kMapReleaseIdle);
    EXPECT_FALSE(released.lock());
    EXPECT_EQ(count(VW_CHARACTER_TYPE_PLAYER), 1u) << "no take-apart";
    EXPECT_EQ(count(VW_CHARACTER_TYPE_ENEMY), 0u) << "nothing was placed";
}

TEST_F(MapHolderTest, ASecondHandOverDropsTheFirstMapAtOnce)
{
    auto first = std::make_shared<CMap>();
    auto second = std::make_shared<CMap>();
    std::weak_ptr<CMap> firstSeen = first;
    g_mapHolder->currentMap = first;
    g_mapHolder->beginReload();
    first.reset();
    // The test's own pointer is gone, so this proves that the holder keeps the map alive.
    ASSERT_TRUE(firstSeen.lock());
    g_mapHolder->currentMap = second;
    g_mapHolder->beginReload();
    // Taking the second map replaces the holder's single releasing reference, which was the first
    // map's last owner.
    EXPECT_FALSE(firstSeen.lock());
    EXPECT_EQ(g_mapHolder->releasingMap, second);
    // An expired current map hands nothing over and keeps the state.
    second.reset();
    // This was the second map's last owner, so currentMap has now expired as well.
    g_mapHolder->releasingMap.reset();
    g_mapHolder->releaseState = kMapReleaseUnloading;
    g_mapHolder->beginReload();
    EXPECT_EQ(g_mapHolder->releaseState, kMapReleaseUnloading);
    // With no map left to release, a single update brings the state back to idle.
    g_mapHolder->updateReload();
    EXPECT_EQ(g_mapHolder->releaseState, kMapReleaseIdle);
}

TEST_F(MapHolderTest, ReplacingKeepsPlayersActorsAndPersistentCharactersAndPlacesTheWindowAgain)
{
    EXPECT_EQ(g_mapHolder->replaceMap(), 0) << "no map";
    auto map = runningArea();
    g_mapHolder->currentMap = map;
    map->streamBlocks(true, false);
    ASSERT_EQ(count(VW_CHARACTER_TYPE_ENEMY), 2u);
    ASSERT_EQ(count(VW_CHARACTER_TYPE_ITEMICON), 1u);
    putMainPlayer();
    put(VW_CHARACTER_TYPE_DEMO, 1);
    put(VW_CHARACTER_TYPE_EFFECT, 1);
    put(VW_CHARACTER_TYPE_EVENT, 1);
    auto persistent = put(VW_CHARACTER_TYPE_ENEMY, 900);
    // This mark sets it apart from the two placed enemies: replaceMap removes those and leaves
    // this one.
    persistent->deleteCancel = 1;
    // Taken before the replacement. That this id is gone afterwards shows the enemies were made
    // anew rather than left standing.
    const i32 firstEnemy = g_charMgr->characters[VW_CHARACTER_TYPE_ENEMY].begin()->first;

    EXPECT_EQ(g_mapHolder->replaceMap(), 1);
    for (CharacterType kept : {VW_CHARACTER_TYPE_PLAYER, VW_CHARACTER_TYPE_DEMO, VW_CHARACTER_TYPE_EFFECT,
             VW_CHARACTER_TYPE_EVENT})
        EXPECT_EQ(count(kept), 1u) << kept;
    EXPECT_TRUE(g_charMgr->get(VW_CHARACTER_TYPE_ENEMY, persistent->id));
    EXPECT_EQ(count(VW_CHARACTER_TYPE_ENEMY), 3u) << "the two placed anew, the persistent one kept";
    EXPECT_FALSE(g_charMgr->get(VW_CHARACTER_TYPE_ENEMY, firstEnemy));
    EXPECT_EQ(count(VW_CHARACTER_TYPE_GIMMICK), 1u);
    EXPECT_EQ(count(VW_CHARACTER_TYPE_ITEMICON), 1u);
    // The enemy and the gimmick. Items are kept in a list of their own and the set's enemy is not
    // counted here either.
    EXPECT_EQ(map->usedObjects.size(), 2u);

    map->unload();
    EXPECT_EQ(g_mapHolder->replaceMap(), 0) << "not running";
}

} // namespace
