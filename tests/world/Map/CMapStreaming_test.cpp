// Block streaming and bank images on real reads and textures: the windows,
// one read per frame, the releases that wait for a read, damaged entries.
#include "world/Map/MapGlFixture.h"

#include "Core/Memory/juniper/base/jnLog.h"
#include "world/Map/MapImageEntry.h"
#include "world/Map/MapSpriteRecord.h"
#include "writers/LzsWriter.h"

using areatest::MapGlTest;
using areatest::PassCall;

namespace {

size_t occurrences(const std::string& text, const std::string& what)
{
    size_t n = 0;
    // The search resumes one character after each hit, so overlapping matches count separately:
    // "aa" occurs twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// A scroll that puts the centre block at c (its number truncates toward zero).
f32 centreAt(i32 c) { return c < 0 ? f32(c * 256 - 192) : f32(c * 256); }

TEST_F(MapGlTest, AOneBlockMoveRequestsAndGivesUpTheWindowDifferenceOneReadPerFrame)
{
    writeArea("grid.vlwk", gridArea(12, 10));
    auto map = open("grid.vlwk");
    framesUntil(*map, kMapRunning);
    scrollTo(*map, centreAt(5), centreAt(5));
    map->streamBlocks(false, false);
    // The load window runs from 4 blocks left to 7 right of the centre and from 4 above to 5
    // below, cut to the grid. Around (5, 5) that leaves columns 1 to 11 and rows 1 to 9, or 11 * 9
    // = 99 blocks.
    EXPECT_EQ(resident(*map), rectangle(1, 12, 1, 10));
    EXPECT_EQ(map->loadRequests.size(), 99u);
    // The item passes over the scan window first, then the step-6 passes.
    const PassCall scan[] = {{2, -256, -256, 16 * 256, 14 * 256}, {3, -256, -256, 16 * 256, 14 * 256}};
    ASSERT_EQ(areatest::passCalls().size(), 6u);
    EXPECT_EQ(areatest::passCalls()[0], scan[0]);
    EXPECT_EQ(areatest::passCalls()[1], scan[1]);
    EXPECT_EQ(areatest::passCalls()[2].pass, 0);
    EXPECT_EQ(areatest::passCalls()[5], scan[1]);

    // One read is started per frame, never more.
    for (int f = 0; f < 3; ++f) {
        map->loadStep();
        int reading = 0;
        for (const auto& [key, block] : map->blocks)
            reading += block->state == MapBlock::kReading;
        EXPECT_EQ(reading, 1);
        // Finishing the read here leaves room for the next frame to start another, so the count is
        // one each time.
        files.drain();
    }
    settle(*map);
    EXPECT_TRUE(map->getBlockTexture(5, 5));

    // Inside the same block nothing happens.
    areatest::passCalls().clear();
    // Both offsets are under half of a 256 block, so the centre number stays 5 and the call
    // returns without running a pass.
    scrollTo(*map, centreAt(5) + 100.0f, centreAt(5) - 120.0f);
    map->streamBlocks(false, false);
    EXPECT_TRUE(areatest::passCalls().empty());
    EXPECT_TRUE(map->loadRequests.empty());

    scrollTo(*map, centreAt(4), centreAt(4));
    map->streamBlocks(false, false);
    // The window now covers columns 0 to 11 and rows 0 to 9, 120 blocks, of which 99 are already
    // there. The 21 new ones are ten in column 0 and eleven more in row 0.
    EXPECT_EQ(map->loadRequests.size(), 10u + 11u) << "column 0 and row 0 come in";
    EXPECT_EQ(resident(*map), rectangle(0, 12, 0, 10));
    settle(*map);
    scrollTo(*map, centreAt(5), centreAt(5));
    map->streamBlocks(false, false);
    EXPECT_EQ(resident(*map), rectangle(1, 12, 1, 10)) << "ready blocks go at once";
    EXPECT_TRUE(map->deferredBlockUnloads.empty());
}

TEST_F(MapGlTest, ForceWalksTheWholeGridButThePassesAfterItGetTheNormalWindow)
{
    writeArea("wide.vlwk", gridArea(30, 4));
    auto map = open("wide.vlwk");
    framesUntil(*map, kMapRunning);
    scrollTo(*map, centreAt(20), centreAt(1));
    map->streamBlocks(false, false);
    settle(*map);
    // Columns 0 and 2 lie left of the scan window, which starts at column 14 for centre 20. An
    // ordinary move would not visit these two blocks, so only the forced walk can drop them.
    map->loadBlock(0, 0);
    map->loadBlock(2, 3);
    settle(*map);
    areatest::passCalls().clear();
    // The centre has not changed since the last call, so force must also override the early return
    // for an unmoved centre.
    map->streamBlocks(true, false);
    EXPECT_EQ(resident(*map), rectangle(16, 28, 0, 4)) << "every block outside the load window goes";
    const std::vector<PassCall> want = {{2, 0, 0, 30 * 256, 4 * 256}, {3, 0, 0, 30 * 256, 4 * 256},
        {0, 14 * 256, -5 * 256, 16 * 256, 14 * 256}, {1, 14 * 256, -5 * 256, 16 * 256, 14 * 256},
        {2, 14 * 256, -5 * 256, 16 * 256, 14 * 256}, {3, 14 * 256, -5 * 256, 16 * 256, 14 * 256}};
    EXPECT_EQ(areatest::passCalls(), want);
}

TEST_F(MapGlTest, SmallWindowsAndTheConstantScrollShift)
{
    writeArea("grid.vlwk", gridArea(12, 10));
    auto map = open("grid.vlwk");
    framesUntil(*map, kMapRunning);
    scrollTo(*map, centreAt(5), centreAt(5));
    map->streamBlocks(false, true);
    // The small load window reaches 2 blocks left and 3 right, and 2 up and down: columns 3 to 8
    // and rows 3 to 7. Its scan window starts 4 blocks before the centre and is 10 by 9 blocks.
    EXPECT_EQ(resident(*map), rectangle(3, 9, 3, 8));
    EXPECT_EQ(areatest::passCalls().back(), (PassCall{3, 256, 256, 10 * 256, 9 * 256}));

    // Constant scroll looks half a screen further right and down.
    map->camera.moveMode = 2;
    scrollTo(*map, 0.0f, 0.0f);
    map->streamBlocks(false, true);
    EXPECT_EQ(map->camera.lastBlockX, 2);
    EXPECT_EQ(map->camera.lastBlockY, 1);
}

TEST_F(MapGlTest, ABlockAskedForAgainWhileItsReleaseWaitsReturnsOnTheNextCentreChange)
{
    writeArea("grid.vlwk", gridArea(12, 10));
    auto map = open("grid.vlwk");
    framesUntil(*map, kMapRunning);
    scrollTo(*map, centreAt(-7), centreAt(-5)); // load window: block (0, 0) alone
    map->streamBlocks(false, false);
    ASSERT_EQ(resident(*map), rectangle(0, 1, 0, 1));
    holdReads();
    // With reads held, this step leaves block (0, 0) in the reading state, where it cannot be
    // released at once.
    map->loadStep();
    ASSERT_EQ(map->blocks.begin()->second->state, MapBlock::kReading);
    scrollTo(*map, centreAt(-8), centreAt(-6)); // scanned, outside the load window
    map->streamBlocks(false, false);
    EXPECT_EQ(map->deferredBlockUnloads.size(), 1u);
    scrollTo(*map, centreAt(-7), centreAt(-5));
    // The block is still in the map, so coming back neither requests it again nor cancels the
    // waiting release. It is dropped when the read ends, and stays away until the centre changes
    // again.
    map->streamBlocks(false, false);
    releaseReads();
    settle(*map);
    map->loadStep();
    EXPECT_TRUE(map->blocks.empty()) << "given up once its read ended";
    EXPECT_TRUE(map->deferredBlockUnloads.empty());
    scrollTo(*map, centreAt(-7), centreAt(-4));
    map->streamBlocks(false, false);
    // Centre row -4 reaches down to row 1, so block (0, 1) comes in together with the returning
    // (0, 0).
    EXPECT_EQ(resident(*map), rectangle(0, 1, 0, 2));
}

TEST_F(MapGlTest, EmptyTooLongAndOutsideBlocksAreDroppedWithoutATexture)
{
    tools::AreaDescription a = gridArea(4, 1);
    a.blocks[0].image.file.clear(); // stored size 0
    tools::Bytes cut = tools::writeLzs(tools::solidBlockImage(0xFF808080u, 16, 16));
    cut.resize(cut.size() / 2); // the stream does not fit what the table says
    a.blocks[1].image = {cut, true};
    tools::AreaLayout where;
    tools::Bytes bytes = tools::writeArea(a, &where);
    // Block 2's offset points past the end of the file.
    bytes[where.blockTableOffset + 2 * 8 + 3] = 0x40;
    writeBytes("bad.vlwk", bytes);
    // The warning must reach stderr to be captured, so the sink is switched on before the map
    // opens and off again once the log is taken.
    jn::base::setSinkMask(2, jn::base::kSinkStderr);
    testing::internal::CaptureStderr();
    auto map = open("bad.vlwk");
    framesUntil(*map, kMapRunning);
    for (i32 x = 0; x < 4; ++x)
        map->loadBlock(x, 0);
    settle(*map);
    // Two damaged blocks, one warning naming the file.
    const std::string log = testing::internal::GetCapturedStderr();
    jn::base::setSinkMask(2, 0);
    EXPECT_EQ(occurrences(log, "bad.vlwk"), 1u) << log;
    EXPECT_EQ(resident(*map), rectangle(3, 4, 0, 1));
    for (i32 x = 0; x < 3; ++x)
        EXPECT_FALSE(map->getBlockTexture(x, 0)) << x;
    const RefPtr<CGraResource> good = map->getBlockTexture(3, 0);
    ASSERT_TRUE(good);
    EXPECT_EQ(good->width, 16);
    EXPECT_FALSE(map->getBlockTexture(4, 0));
    EXPECT_FALSE(map->getBlockTexture(-1, 0));
    // The count is taken while good holds its reference. A second lookup must add exactly one,
    // showing that each returned RefPtr owns a reference of its own.
    const u32 refs = good->refCount;
    { RefPtr<CGraResource> again = map->getBlockTexture(3, 0); EXPECT_EQ(good->refCount, refs + 1); }
}

TEST_F(MapGlTest, UnloadWaitsInTenForAPendingReadAndInElevenForADeferredUnload)
{
    writeArea("grid.vlwk", gridArea(2, 2));
    auto map = open("grid.vlwk");
    framesUntil(*map, kMapRunning);
    map->loadBlock(0, 0);
    holdReads();
    map->loadStep();
    map->unload();
    for (int i = 0; i < 3; ++i) {
        // The file manager and the map both keep running, but the held read cannot finish, so the
        // unload has to stay where it is.
        g_fileMgr->process(false);
        map->loadStep();
        EXPECT_EQ(map->loadState, kMapUnloading);
    }
    releaseReads();
    framesUntil(*map, kMapReleasing);
    // A block whose release still waits keeps state 11 for a frame.
    auto* late = new MapBlock;
    late->state = MapBlock::kReady;
    map->blocks[3] = late;
    map->deferredBlockUnloads.push_back(3);
    // This step handles the waiting release but still ends in the releasing state. Only the next
    // one, with nothing deferred, reaches idle.
    map->loadStep();
    EXPECT_EQ(map->loadState, kMapReleasing);
    map->loadStep();
    EXPECT_EQ(map->loadState, kMapIdle);
    EXPECT_TRUE(map->blocks.empty());
}

TEST_F(MapGlTest, AMapDestroyedWithBlockAndImageReadsInFlightFreesAllOnce)
{
    tools::AreaDescription a = gridArea(3, 1);
    a.sprites.resize(1);
    a.sprites[0].w = 10;
    a.sprites[0].h = 10;
    a.bankImages = {{tools::solidBlockImage(0xFF00FF00u, 8, 8), false}};
    writeArea("grid.vlwk", a);
    // The second round takes one more step while reads are held, so the map is destroyed at two
    // different points of its loading.
    for (int held = 0; held < 2; ++held) {
        auto map = open("grid.vlwk");
        framesUntil(*map, kMapRunning);
        map->streamBlocks(true, false);
        frame(*map); // block (0, 0) read and decoded
        holdReads();
        map->loadStep(); // the next read is held
        if (held)
            map->loadStep();
        // The map goes while the read is still held, so the read ends with no map left to receive
        // it and must still leave nothing pending.
        map.reset();
        releaseReads();
        EXPECT_EQ(g_fileMgr->totalPendingCount(), 0u);
    }
}

// Bank images: two sprites on image 0, one on image 1, one naming image 7.
tools::AreaDescription spriteArea()
{
    tools::AreaDescription a = MapGlTest::gridArea(2, 1);
    a.sprites.resize(4);
    for (auto& s : a.sprites) {
        s.w = 20;
        s.h = 20;
    }
    // At x = 300 this sprite is inside the 512-wide window but outside the 100-wide one, so it can
    // leave while the other sprite of image 0 stays.
    a.sprites[1].x = 300;
    a.sprites[2].imageId = 1;
    a.sprites[3].imageId = 7;
    a.bankImages = {{tools::solidBlockImage(0xFF0000FFu, 8, 4), false}, {tools::solidBlockImage(0xFFFF0000u, 4, 4), false}};
    return a;
}

TEST_F(MapGlTest, BankImagesAreCountedBySpritesAndGoWithTheLast)
{
    writeArea("sprites.vlwk", spriteArea());
    auto map = open("sprites.vlwk");
    framesUntil(*map, kMapRunning);
    map->updateSprites(0, 0, 512, 256);
    ASSERT_EQ(map->images.size(), 2u);
    EXPECT_EQ(map->images[0]->refs, 2);
    EXPECT_EQ(map->images[1]->refs, 1);
    EXPECT_EQ(map->loadRequests.size(), 2u);
    ASSERT_EQ(map->spritesIdle.size(), 1u) << "an image the index does not list is never shown";
    EXPECT_EQ(map->spritesIdle.front()->imageId(), 7);

    // Sprite 1 leaves while image 0 is read: its release waits for the read.
    holdReads();
    map->loadStep();
    ASSERT_EQ(map->images[0]->state, MapImageEntry::kReading);
    map->updateSprites(0, 0, 100, 100);
    EXPECT_EQ(map->deferredImageReleases.size(), 1u);
    // The count does not drop while the read runs. It falls to 1 only when the deferred release is
    // handled, and the image survives because sprite 0 still uses it.
    EXPECT_EQ(map->images[0]->refs, 2);
    releaseReads();
    settle(*map);
    map->loadStep();
    EXPECT_TRUE(map->deferredImageReleases.empty());
    ASSERT_EQ(map->images.count(0), 1u);
    EXPECT_EQ(map->images[0]->refs, 1);
    ASSERT_TRUE(map->images[0]->texture);
    EXPECT_EQ(map->images[0]->texture->width, 8);
    EXPECT_NE(map->images[0]->pixels, nullptr);

    // No image is being read now, so the last releases take effect within this call, without the
    // deferred list.
    map->updateSprites(1000, 1000, 10, 10);
    EXPECT_TRUE(map->images.empty());
    EXPECT_TRUE(map->spritesActive.empty());
    EXPECT_EQ(map->spritesIdle.size(), 4u);
}

TEST_F(MapGlTest, AnImageOutsideTheFileIsReadyWithoutATexture)
{
    tools::AreaLayout where;
    tools::Bytes bytes = tools::writeArea(spriteArea(), &where);
    // Entry 1 starts 16 bytes into the bank and byte 3 is the top of its little-endian offset,
    // which 0x7F pushes past the end of the file.
    bytes[where.bankOffset + 8 + 8 + 3] = 0x7F; // image 1's offset
    writeBytes("sprites.vlwk", bytes);
    jn::base::setSinkMask(2, jn::base::kSinkStderr);
    testing::internal::CaptureStderr();
    auto map = open("sprites.vlwk");
    framesUntil(*map, kMapRunning);
    map->updateSprites(0, 0, 512, 256);
    settle(*map);
    const std::string log = testing::internal::GetCapturedStderr();
    jn::base::setSinkMask(2, 0);
    EXPECT_EQ(occurrences(log, "sprites.vlwk"), 1u) << log;
    // Unlike a damaged block, the entry stays in the table: it counts as ready and keeps its
    // sprite's reference, so a later release still finds something to count down.
    EXPECT_EQ(map->images[1]->state, MapImageEntry::kReady);
    EXPECT_FALSE(map->images[1]->texture);
    EXPECT_EQ(map->images[1]->refs, 1);
    EXPECT_TRUE(map->images[0]->texture);
}

} // namespace
