// Enemies made from object records as the area writer stores them: the
// record's own counts and volumes are outside input.
#include "../support/WorldTest.h"

#include "Core/Memory/juniper/jnMemory.h"
#include "framework/GameData/CGameData.h"
#include "framework/Sound/LoopSeEntry.h"
#include "world/Map/CMap.h"
#include "world/Map/EnemiesByMapData.h"
#include "world/Map/MapBytes.h"
#include "world/Map/MapObjectRecord.h"
#include "writers/AreaWriter.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace worldtest;

namespace {

// Builds objects with the area writer, copies out the record the area file would hold, and hands
// it to putEnemyFromRecord or, inside a map, to putEnemiesByMapData. The results are read back
// from the character manager and, for loops, from the sound manager. Both managers keep what
// earlier cases in the same test added, so those checks compare against a count taken before or a
// running total. Values the writer would not produce are patched into the record after it is
// written.
class EnemiesByMapData : public WorldTest {
protected:
    // The record of `object` exactly as the area file holds it.
    static MapObjectRecord stored(const tools::AreaObject& object)
    {
        // The smallest area that can carry an object is one block with one object, so the record
        // at objectsOffset is the wanted one and a single copy of kSize bytes takes it.
        tools::AreaDescription area;
        area.width = area.height = 1;
        area.blocks.resize(1);
        area.objects = {object};
        tools::AreaLayout layout;
        const tools::Bytes bytes = tools::writeArea(area, &layout);
        MapObjectRecord record;
        std::memcpy(record.bytes, bytes.data() + layout.objectsOffset, MapObjectRecord::kSize);
        return record;
    }

    static tools::AreaObject enemy()
    {
        tools::AreaObject o;
        o.kind = 1;
        o.resourceId = 700;
        o.x = 120;
        o.y = 80;
        o.animation = 3;
        o.direction = 6;
        // Eight points, the last at (70, 140). Each also gets a z of 99, which must not reach the
        // character.
        for (int i = 0; i < 8; ++i)
            o.moveAbout.push_back({f32(10 * i), f32(20 * i), 99.0f});
        return o;
    }
};

TEST_F(EnemiesByMapData, AnEnemyStandsWhereItsRecordSaysWithItsWanderPoints)
{
    const i32 id = putEnemyFromRecord(stored(enemy()));
    const auto c = g_charMgr->get(VW_CHARACTER_TYPE_ENEMY, id);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->resourceId, 700);
    EXPECT_EQ(c->state, CHARACTER_STATE_INIT);
    EXPECT_FLOAT_EQ(c->x, 120.0f);
    EXPECT_FLOAT_EQ(c->y, 80.0f);
    EXPECT_EQ(c->animation, 3);
    EXPECT_EQ(c->direction, 6);
    ASSERT_EQ(c->moveAboutPoints.size(), 8u);
    EXPECT_FLOAT_EQ(c->moveAboutPoints[7].x, 70.0f);
    EXPECT_FLOAT_EQ(c->moveAboutPoints[7].y, 140.0f);
    // The z given was 99, so a 0 here shows that it is not carried over.
    EXPECT_FLOAT_EQ(c->moveAboutPoints[7].z, 0.0f);
}

TEST_F(EnemiesByMapData, AWanderCountPastTheStoredPointsReadsOnlyThoseStored)
{
    struct Case {
        i32 count;
        size_t points;
    };
    // The record always holds eight points. A count of 30 is cut to 8, negative counts down to
    // INT32_MIN give none, and 3 is taken as it stands.
    for (const Case k : {Case{30, 8}, Case{-5, 0}, Case{3, 3}, Case{INT32_MIN, 0}}) {
        SCOPED_TRACE(k.count);
        MapObjectRecord record = stored(enemy());
        // Patched after writing, so the count disagrees with the points that are really in the
        // record.
        mapbytes::putI32(record.bytes, MapObjectRecord::kMoveAboutCount, k.count);
        const auto c = g_charMgr->get(VW_CHARACTER_TYPE_ENEMY, putEnemyFromRecord(record));
        ASSERT_TRUE(c);
        EXPECT_EQ(c->moveAboutPoints.size(), k.points);
    }
}

TEST_F(EnemiesByMapData, TheLoopIsHeardWithinTheRootOfItsVolumeTimesEightAndNotKept)
{
    // The radius is the root of the volume times eight, with the fraction dropped: 16 gives 4 * 8
    // = 32, and 2 gives 1.414 * 8 = 11.3, so 11. Sound ids 0 and -1 record no loop at all,
    // whatever the volume.
    struct Case {
        i32 sound;
        i32 volume;
        bool recorded;
        i32 radius;
    };
    // A negative volume has no root: its loop is heard nowhere.
    for (const Case k : {Case{10, 16, true, 32}, Case{10, 2, true, 11}, Case{10, 0, true, 0}, Case{10, -4, true, 0},
                         Case{0, 16, false, 0}, Case{-1, 16, false, 0}}) {
        SCOPED_TRACE(testing::Message() << k.sound << " " << k.volume);
        // Loops from earlier cases stay in the manager, so only the growth in this case counts.
        const size_t before = g_gameSoundMgr->loops.size();
        tools::AreaObject o = enemy();
        o.loopSeId = k.sound;
        o.seRange = k.volume;
        const auto c = g_charMgr->get(VW_CHARACTER_TYPE_ENEMY, putEnemyFromRecord(stored(o)));
        ASSERT_TRUE(c);
        // The character holds no loop id even when a loop was recorded; the entry can be found
        // only through the sound manager.
        EXPECT_EQ(c->loopSe, -1);
        ASSERT_EQ(g_gameSoundMgr->loops.size(), before + (k.recorded ? 1u : 0u));
        if (!k.recorded)
            continue;
        // The last entry in the container's order is taken as the one just added, which needs new
        // keys to sort after the old ones.
        const LoopSeEntry& e = *g_gameSoundMgr->loops.rbegin()->second;
        EXPECT_EQ(e.soundId, 10);
        EXPECT_EQ(e.level3d, k.volume);
        EXPECT_EQ(e.radius, k.radius);
        EXPECT_EQ(e.attenuation, 2);
        EXPECT_FLOAT_EQ(e.x, 120.0f);
        EXPECT_FLOAT_EQ(e.y, 80.0f);
        // Heard within 0 pixels: it never starts.
        if (k.radius == 0) {
            // The loop gets a chance to start, otherwise a playing value of 0 would prove nothing.
            g_gameSoundMgr->update();
            EXPECT_EQ(e.playing, 0);
        }
    }
}

TEST_F(EnemiesByMapData, AMapPlacesItsListOnlyWhileItsRecordsAreThereToRead)
{
    g_gameData->exists = 1; // the map opens no area of its own
    CMap map;
    map.header.objectRecordCount = 2;
    map.objectRecords = static_cast<MapObjectRecord*>(jn::memory::alloc(2 * MapObjectRecord::kSize, 16));
    tools::AreaObject gimmick = enemy();
    // Same record as the enemy but of kind 3: it must be passed over, neither counted as an enemy
    // nor made into a gimmick.
    gimmick.kind = 3;
    map.objectRecords[0] = stored(enemy());
    map.objectRecords[1] = stored(gimmick);
    struct Case {
        MapLoadState state;
        size_t placed;
    };
    // Until the sets step the object read may still be landing in the buffer.
    size_t enemies = 0;
    for (const Case k : {Case{kMapReadObjects, 0}, Case{kMapReadSets, 0}, Case{kMapReadSprites, 1},
                         Case{kMapRunning, 1}, Case{kMapUnloading, 0}, Case{kMapIdle, 0}}) {
        SCOPED_TRACE(k.state);
        map.loadState = k.state;
        putEnemiesByMapData(map);
        // Characters are not removed between cases, so the expected total only grows: 0, 0, 1, 2,
        // and then still 2 while unloading and idle.
        enemies += k.placed;
        EXPECT_EQ(g_charMgr->characters[VW_CHARACTER_TYPE_ENEMY].size(), enemies);
        EXPECT_TRUE(g_charMgr->characters[VW_CHARACTER_TYPE_GIMMICK].empty());
    }
}

} // namespace
