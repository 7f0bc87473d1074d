// The area loader on written area files: one section per frame, the arrays
// and lists it makes, unloading, and what a damaged file turns into.
#include "world/Map/AreaFixture.h"

#include "world/Map/MapIndexEntry.h"
#include "world/Map/MapObjectRecord.h"
#include "world/Map/MapPlacementSet.h"
#include "world/Map/MapSpriteRecord.h"
#include "world/Map/MapWallIndexEntry.h"
#include "world/Map/MapWallSegment.h"

#include <filesystem>

using areatest::AreaTest;
using areatest::object;

namespace {

// Four blocks by three with walls in two blocks, every kind of object
// record, one set, two sprites on one bank image.
tools::AreaDescription fullArea()
{
    tools::AreaDescription a;
    a.startX = -12;
    a.startY = 345;
    a.width = 4;
    a.height = 3;
    // One entry for each of the 4 x 3 blocks, numbered row by row: block 6 is column 2 of row 1.
    a.blocks.resize(12);
    tools::AreaWall w;
    w.layer = 3;
    w.side = 1;
    w.x1 = 10;
    w.y1 = 20;
    w.x2 = 30;
    w.y2 = 40;
    w.required[0] = 77;
    // Walls are stored in block order, so block 1 owns walls 0 and 1 and block 6 owns wall 2. The
    // x of 1550 below makes that third wall recognisable.
    a.blocks[1].walls = {w, w};
    a.blocks[6].walls = {w};
    a.blocks[6].walls[0].x1 = 1550;
    a.blocks[5].image.file = tools::solidBlockImage(0xFF102030, 8, 8);
    auto statue = object(3, 4007, 700, 200);
    statue.variables[0] = 42;
    // The expected lists hold positions in this array. Kinds 1, 3 and 7 go to the objects, 2 to
    // the items and 10 to the demo placements, with the resource ids 4999 and 4270 left out.
    a.objects = {object(1, 100), statue, object(2, 3001), object(10, 9000), object(3, 4999), object(2, 4270),
        object(7, 5)};
    a.objects[0].links[3] = 6;
    tools::AreaSet set;
    set.left = 5;
    set.right = 50;
    set.variants = {{60, {object(3, 210)}}};
    a.sets = {set, set};
    a.sets[1].variants[0].weight = 100; // drawn on every load
    a.sprites.resize(2);
    // Numbers that do not match the positions, 99 here and -5 below, show that the loader puts in
    // its own.
    a.sprites[0].index = 99;
    a.sprites[1].imageId = 0;
    a.sprites[1].index = -5;
    a.bankHead[0] = 0xAB;
    a.bankImages = {{tools::solidBlockImage(0xFF405060, 4, 4), false}};
    return a;
}

std::vector<i32> indices(const std::list<MapPlacement>& list)
{
    // Keeps the list's order, so a comparison also fails when the right records come in the wrong
    // order.
    std::vector<i32> out;
    for (const MapPlacement& p : list)
        out.push_back(p.index);
    return out;
}

TEST_F(AreaTest, LoadsOneSectionPerFrameIntoTheArraysAndListsAsWritten)
{
    // Filled by the writer with the offsets it really used, so the loader's own sums are checked
    // against the file and not against copied numbers.
    tools::AreaLayout where;
    writeArea("full.vlwk", fullArea(), &where);
    auto map = open("full.vlwk");
    EXPECT_STREQ(map->fileName, "gamedata/full.vlwk");
    EXPECT_EQ(map->loadState, kMapReadWalls);
    // With records to read, state 2 runs into 3, which waits for the read.
    for (MapLoadState next : {kMapReadObjects, kMapReadSets, kMapReadSprites, kMapReadBankHead, kMapReadImageIndex,
             kMapReadBlockTable, kMapWaitBlockTable, kMapRunning}) {
        // One frame moves the loader on by one state, so a section that took two frames or was run
        // together with another would fail here.
        frame(*map);
        EXPECT_EQ(map->loadState, next);
    }
    EXPECT_TRUE(map->isLoaded());
    EXPECT_TRUE(messages.empty());

    const VlwkHeader& h = map->header;
    EXPECT_EQ(h.startX, -12);
    EXPECT_EQ(h.startY, 345);
    EXPECT_EQ(h.wallSegmentCount, 3u);
    EXPECT_EQ(h.objectRecordCount, 7u);
    ASSERT_NE(map->wallIndex, nullptr);
    EXPECT_EQ(map->wallIndex[1].count(), 2u);
    // The first index of a block is the sum of the walls before it: two in block 1, none in
    // between.
    EXPECT_EQ(map->wallIndex[6].first(), 2u);
    EXPECT_EQ(map->wallSegments[2].x1(), 1550);
    EXPECT_EQ(map->wallSegments[0].layer(), 3);
    EXPECT_EQ(map->wallSegments[0].requiredFlag(0), 77u);
    EXPECT_EQ(map->wallSegments[0].blockingFlag(2), tools::kAreaNoFlag);
    EXPECT_EQ(map->objectRecords[0].link(3), 6);
    // The weight of 100 makes the first variant certain. The other set has a weight of 60, so its
    // choice is not checked, just its record.
    EXPECT_EQ(map->placementSets[1].chosenVariant(), 0);
    EXPECT_EQ(map->placementSets[0].variantRecord(0, 0)->resourceId(), 210);

    // Statues from the record's first variable; 4999 and 4270 in no list.
    ASSERT_EQ(map->jizoCount, 1);
    ASSERT_EQ(map->jizoPoints.size(), 1u);
    // The id is the record's variable 42, not its resource id 4007.
    EXPECT_EQ(map->jizoPoints[0].id, 42u);
    EXPECT_EQ(map->jizoPoints[0].x, 700.0f);
    EXPECT_EQ(map->jizoPoints[0].y, 200.0f);
    EXPECT_EQ(indices(map->unusedObjects), (std::vector<i32>{0, 1, 6}));
    EXPECT_EQ(indices(map->unusedItems), (std::vector<i32>{2}));
    EXPECT_EQ(indices(map->demoPlacements), (std::vector<i32>{3}));
    // Both sets are listed whatever the draw gave, the one with weight 60 included.
    EXPECT_EQ(map->unusedSets.size(), 2u);
    EXPECT_EQ(map->unusedSetItems.size(), 2u);

    // Sprites numbered in file order whatever the file said.
    ASSERT_EQ(map->spritesIdle.size(), 2u);
    EXPECT_EQ(map->spriteRecords[0].index(), 0);
    EXPECT_EQ(map->spriteRecords[1].index(), 1);
    // The list holds pointers into the record array, so it must be emptied before the array is
    // freed.
    EXPECT_EQ(map->spritesIdle.back(), &map->spriteRecords[1]);

    EXPECT_EQ(map->imageBankOffset, where.bankOffset);
    EXPECT_EQ(map->imageBankHead[0], 0xAB);
    EXPECT_EQ(map->imageIndex[0].offset(), 16u);
    EXPECT_EQ(map->blockTableOffset, where.blockTableOffset);
    // Offsets count from the start of the table. With 12 entries of 8 bytes the image data begins
    // at 96.
    EXPECT_EQ(map->blockTable[0].offset(), 12u * 8);
    EXPECT_GT(map->blockTable[5].size(), 0u);
    EXPECT_EQ(map->blockTable[4].size(), 0u);
}

TEST_F(AreaTest, WithoutRecordsStateTwoRunsIntoThreeAndWithoutWallsOrImagesThoseSectionsAreAbsent)
{
    tools::AreaDescription a;
    a.width = 2;
    a.height = 1;
    tools::AreaLayout where;
    writeArea("bare.vlwk", a, &where);
    auto map = open("bare.vlwk");
    frame(*map);
    EXPECT_EQ(map->loadState, kMapReadObjects);
    EXPECT_EQ(map->wallIndex, nullptr);
    // There are no object records to wait for, so this frame passes through the sets as well and
    // ends at the sprites.
    frame(*map);
    EXPECT_EQ(map->loadState, kMapReadSprites);
    framesUntil(*map, kMapRunning);
    EXPECT_EQ(map->imageIndex, nullptr);
    // A bank without images still has its 8 byte head, and the block table follows directly.
    EXPECT_EQ(map->blockTableOffset, map->imageBankOffset + 8);
    EXPECT_EQ(map->blockTableOffset, where.blockTableOffset);
}

TEST_F(AreaTest, AReadHeldOnItsRingHoldsTheState)
{
    writeArea("full.vlwk", fullArea());
    auto map = open("full.vlwk");
    frame(*map);
    ASSERT_EQ(map->loadState, kMapReadObjects);
    holdReads();
    // Called directly instead of through frame, so that the step and the file manager's turn can
    // be told apart.
    map->loadStep(); // queues the records' read, which cannot run
    ASSERT_EQ(map->loadState, kMapReadSets);
    for (int i = 0; i < 3; ++i) {
        // The manager gets its turns, but the held ring lets no read finish, so the loader must
        // stay in its state however often it is stepped.
        g_fileMgr->process(false);
        map->loadStep();
        EXPECT_EQ(map->loadState, kMapReadSets);
    }
    releaseReads();
    map->loadStep();
    EXPECT_EQ(map->loadState, kMapReadSprites);
    // The statue is counted in the same step that finds the records read.
    EXPECT_EQ(map->jizoCount, 1);
}

TEST_F(AreaTest, EnglishOpensItsOwnVariantsOfThreeAreasOnly)
{
    tools::AreaDescription a;
    for (const char* name : {"town.vlwk", "town_en.vlwk", "train.vlwk", "library_en.vlwk"}) {
        // Gives the files the start positions 1 to 4 in this order, so the header read back tells
        // which file was really opened.
        a.startX += 1;
        writeArea(name, a);
    }
    struct Case {
        u8 language;
        const char* name;
        const char* path;
        i32 startX;
    };
    for (const Case& c : {Case{0, "town.vlwk", "gamedata/town_en.vlwk", 2}, Case{1, "town.vlwk", "gamedata/town.vlwk", 1},
             Case{0, "train.vlwk", "gamedata/train.vlwk", 3}, Case{0, "library.vlwk", "gamedata/library_en.vlwk", 4}}) {
        g_language = c.language;
        auto map = open(c.name);
        framesUntil(*map, kMapRunning);
        EXPECT_STREQ(map->fileName, c.path);
        EXPECT_EQ(map->header.startX, c.startX) << c.path;
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(AreaTest, ANewGameOpensTheTownAndAContinuedOneNothing)
{
    tools::AreaDescription a;
    a.width = 1;
    a.height = 1;
    writeArea("town_en.vlwk", a);
    // The constructor looks at whether a game exists. With one in progress the map stays idle and
    // holds no file.
    auto continued = std::make_unique<CMap>();
    EXPECT_EQ(continued->loadState, kMapIdle);
    EXPECT_FALSE(continued->file);
    EXPECT_EQ(continued->camera.lastBlockX, -1);
    EXPECT_EQ(continued->camera.filterColor, 0x506428FFu);
    EXPECT_EQ(continued->mapChanges, 1);
    EXPECT_EQ(continued->darknessFilters[14].id, -1);

    g_gameData->exists = 0;
    // No setFile call is needed: the constructor has already opened the town, in its English
    // variant here.
    auto fresh = std::make_unique<CMap>();
    EXPECT_STREQ(fresh->fileName, "gamedata/town_en.vlwk");
    framesUntil(*fresh, kMapRunning);
    EXPECT_EQ(fresh->header.width, 1u);
}

TEST_F(AreaTest, UnloadRunsTenElevenThenIdleAndTheNextAreaLoadsIntoTheSameMap)
{
    writeArea("full.vlwk", fullArea());
    tools::AreaDescription small;
    small.width = 1;
    small.height = 1;
    small.objects = {object(3, 4007)};
    writeArea("small.vlwk", small);
    auto map = open("full.vlwk");
    framesUntil(*map, kMapRunning);
    map->camera.offsetX = 5.0f;
    map->camera.offsetFrames = 9;
    map->camera.scrollX = 77.0f;
    map->unload();
    EXPECT_EQ(map->loadState, kMapUnloading);
    // The camera offset is cleared in the call itself, before the next frame, while the scroll
    // position stays.
    EXPECT_EQ(map->camera.offsetX, 0.0f);
    EXPECT_EQ(map->camera.offsetFrames, 0);
    EXPECT_EQ(map->camera.scrollX, 77.0f);
    frame(*map);
    EXPECT_EQ(map->loadState, kMapReleasing);
    // The lists go a frame before the tables because some of them point into the records.
    EXPECT_TRUE(map->unusedObjects.empty());
    EXPECT_TRUE(map->spritesIdle.empty());
    EXPECT_NE(map->objectRecords, nullptr) << "the tables stay until state 11 ends";
    frame(*map);
    EXPECT_EQ(map->loadState, kMapIdle);
    EXPECT_EQ(map->wallIndex, nullptr);
    EXPECT_EQ(map->objectRecords, nullptr);
    EXPECT_EQ(map->blockTable, nullptr);
    EXPECT_TRUE(map->jizoPoints.empty());
    EXPECT_EQ(map->jizoCount, 0);
    // The count no longer matches an array: objectRecords is null by now, so code that runs after
    // an unload must check the pointer and not the header.
    EXPECT_EQ(map->header.objectRecordCount, 7u) << "the header keeps its values";

    // A map that is idle again takes a new file. The statue count is back at 1 and not added to
    // the old one.
    map->setFile("small.vlwk");
    framesUntil(*map, kMapRunning);
    EXPECT_EQ(map->header.objectRecordCount, 1u);
    EXPECT_EQ(map->jizoCount, 1);
    EXPECT_EQ(map->unusedObjects.size(), 1u);
}

void putWord(tools::Bytes& b, size_t at, u32 v)
{
    // The file's words are little-endian: the lowest byte comes first. The caller makes sure that
    // four bytes are there from the given position.
    for (int i = 0; i < 4; ++i)
        b[at + i] = u8(v >> (8 * i));
}

TEST_F(AreaTest, AFileTheLoaderCannotUseShowsOneMessageAndLoadsAsAnEmptyArea)
{
    tools::AreaLayout where;
    const tools::Bytes good = tools::writeArea(fullArea(), &where);
    // The end of the block table, 12 entries of 8 bytes. One byte less cuts into the last entry.
    const size_t tableEnd = where.blockTableOffset + 12 * 8;
    struct Case {
        const char* name;
        std::function<void(tools::Bytes&)> damage; // null: the file is not written
    };
    // Each entry breaks one thing in an otherwise good file. The header's last word starts at byte
    // 36, so a file of 39 bytes is one short of it, and 0x10000 x 0x10000 blocks give 0 in 32
    // bits.
    const Case cases[] = {
        {"missing.vlwk", nullptr},
        {"short.vlwk", [](tools::Bytes& b) { b.resize(39); }},
        {"many.vlwk", [](tools::Bytes& b) { putWord(b, 12, 1000); }},
        // (W x H + 6 A) x 8 wraps to a small number in 32 bits.
        {"wrap.vlwk", [](tools::Bytes& b) { putWord(b, 32, 0x10000); putWord(b, 36, 0x10000); }},
        {"bank.vlwk", [](tools::Bytes& b) { putWord(b, 24, 12); }},
        // No blocks, but pixel positions past 32 bits.
        {"huge.vlwk", [](tools::Bytes& b) { putWord(b, 8, 0); putWord(b, 32, 1u << 23); putWord(b, 36, 0); }},
        {"nobank.vlwk", [](tools::Bytes& b) { putWord(b, 20, 0); putWord(b, 24, 16); }},
        {"tail.vlwk", [&](tools::Bytes& b) { b.resize(tableEnd - 1); }},
        {"a_name_that_is_too_long.vlwk", [](tools::Bytes&) {}},
        {"../x.vlwk", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a damage function nothing is written, so the open itself has to fail.
        if (c.damage) {
            tools::Bytes b = good;
            c.damage(b);
            writeBytes(c.name, b);
        }
        messages.clear();
        auto map = open(c.name);
        // A refused file still goes through to running, so the game goes on with an area of no
        // blocks instead of waiting for ever.
        framesUntil(*map, kMapRunning);
        ASSERT_EQ(messages.size(), 1u);
        // The message carries the name that was asked for, even when it is too long for the map's
        // own path field.
        EXPECT_NE(messages[0].find(std::string("gamedata/") + c.name), std::string::npos) << messages[0];
        EXPECT_EQ(map->header.width, 0u);
        EXPECT_EQ(map->header.objectRecordCount, 0u);
        EXPECT_EQ(map->objectRecords, nullptr);
        EXPECT_TRUE(map->unusedObjects.empty());
        EXPECT_EQ(map->jizoCount, 0);
        EXPECT_FALSE(map->file);
    }
    EXPECT_STREQ(open("a_name_that_is_too_long.vlwk")->fileName, "") << "no truncated path is opened";
}

TEST_F(AreaTest, AReadThatFailsRefusesTheAreaOnce)
{
    writeArea("full.vlwk", fullArea());
    auto map = open("full.vlwk");
    frame(*map);
    holdReads();
    // Queues the read of the records while the ring is held, which gives the test time to shorten
    // the file under it.
    map->loadStep();
    ASSERT_EQ(map->loadState, kMapReadSets);
    // The file shrinks under the queued read of the object records.
    std::filesystem::resize_file(dir / "gamedata/full.vlwk", 100);
    releaseReads();
    map->loadStep();
    framesUntil(*map, kMapRunning);
    // The failure is reported once; the states that follow find an empty area and add no message
    // of their own.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(map->unusedObjects.empty());
    EXPECT_EQ(map->jizoCount, 0);
}

TEST_F(AreaTest, AWallEntryPastTheLastWallGivesItsBlockNoWalls)
{
    tools::AreaLayout where;
    const tools::Bytes good = tools::writeArea(fullArea(), &where);
    tools::Bytes b = good;
    // An entry is 8 bytes with the first wall in its second word. There are three walls, so one
    // from 2 ends at 3 and fits, but two from 2 would end at 4.
    putWord(b, where.wallsOffset + 6 * 8 + 4, 2); // block 6: one wall from 2 would fit ...
    putWord(b, where.wallsOffset + 1 * 8 + 4, 2); // ... block 1: two walls from 2 do not
    writeBytes("walls.vlwk", b);
    auto map = open("walls.vlwk");
    framesUntil(*map, kMapRunning);
    // A bad entry costs its own block the walls and nothing more; the area is not refused, and its
    // object records load as usual.
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(map->wallIndex[1].count(), 0u);
    EXPECT_EQ(map->wallIndex[6].count(), 1u);
    EXPECT_EQ(map->objectRecords[1].resourceId(), 4007);
}

TEST_F(AreaTest, AMapDestroyedInAnyStateWithAReadHeldFreesEverythingOnce)
{
    writeArea("full.vlwk", fullArea());
    // Relies on the states having consecutive values, with the two unloading states after the
    // running one.
    for (int state = kMapReadWalls; state <= kMapReleasing; ++state) {
        SCOPED_TRACE(state);
        auto map = open("full.vlwk");
        // Loading does not pass through these two states, so the map is run and then unloaded to
        // get there.
        if (state >= kMapUnloading) {
            framesUntil(*map, kMapRunning);
            map->unload();
        }
        for (int i = 0; i < 20 && map->loadState != state; ++i)
            frame(*map);
        ASSERT_EQ(map->loadState, state);
        holdReads();
        // Lets the state start its read, if it has one, while the ring is held; the map is then
        // destroyed with that read still queued.
        map->loadStep();
        map.reset();
        // The cancelled reads must not land in freed buffers (the sanitizer
        // watches), and nothing of the file is left pending.
        releaseReads();
        EXPECT_EQ(g_fileMgr->totalPendingCount(), 0u);
    }
}

} // namespace
