// The map's drawing as the screen view records it, the darkness filters'
// lifetime, and one frame read back from GL.
#include "world/Map/MapGlFixture.h"

#include "framework/Resource/CResourceMgr.h"
#include "framework/ResourceFiles/CTextureFile.h"
#include "world/Map/MapImageEntry.h"

#include <cstring>

using areatest::MapGlTest;

namespace {

struct Corner {
    // u counts widths of the texture, not pixels: a quad 256 wide over a 4 texel wide image ends
    // at u = 256 / 4 = 64.
    f32 x, y, z, u, v;
};

// A recorded corner back in logical pixels (clip space at scale 1).
Corner corner(const DrawCommand* c, int i)
{
    // A vertex takes six floats: position in 0 to 2, texture coordinates in 4 and 5. Slot 3 is
    // passed over, so a change of the vertex layout has to be followed here.
    const f32* f = static_cast<const f32*>(c->draw.vertices) + 6 * i;
    // Undoes the projection of a 960 x 544 screen: clip x of -1 gives 0 and +1 gives 960, while y
    // is turned over, so +1 is the top row 0.
    return {(f[0] + 1.f) * 480.f, (1.f - f[1]) * 272.f, f[2], f[4], f[5]};
}

class MapDrawing : public MapGlTest {
protected:
    void SetUp() override
    {
        MapGlTest::SetUp();
        // Made after the base fixture is up and deleted before it goes; loadFilterTexture steps
        // this manager to bring textures in.
        g_resourceMgr = new CResourceMgr;
        placeholder = texture(4, 4, std::vector<u32>(16, 0xFF00FF00u));
        // The table is given the bare pointer; the fixture's RefPtr holds the texture until
        // TearDown.
        g_graResTable->addTexture(3, placeholder.get());
    }
    void TearDown() override
    {
        delete g_resourceMgr;
        g_resourceMgr = nullptr;
        // Let go while the base fixture still stands, since its TearDown comes last.
        placeholder.reset();
        MapGlTest::TearDown();
    }

    std::unique_ptr<CMap> running(const tools::AreaDescription& a)
    {
        // Leaves the map running with its header and tables read. Tests that need block images
        // call loadAll afterwards.
        writeArea("draw.vlwk", a);
        auto map = open("draw.vlwk");
        framesUntil(*map, kMapRunning);
        return map;
    }
    void loadAll(CMap& map)
    {
        // The bounds come from the header, so the map must be running. The casts keep the
        // comparison with the signed block numbers signed.
        for (i32 x = 0; x < i32(map.header.width); ++x)
            for (i32 y = 0; y < i32(map.header.height); ++y)
                map.loadBlock(x, y);
        settle(map);
    }
    // Steps the file and resource managers until the filter's texture is in.
    void loadFilterTexture(const DarknessFilter& f)
    {
        // A round first finishes the file reads, then lets the resource manager take up what they
        // brought. The limit of 200 turns a texture that does not arrive into a failed assertion
        // instead of an endless loop.
        for (int i = 0; i < 200 && !(f.texture && f.texture->texture); ++i) {
            files.drain();
            g_resourceMgr->update();
        }
        ASSERT_TRUE(f.texture && f.texture->texture);
    }

    RefPtr<CGraResource> placeholder;
};

TEST_F(MapDrawing, BlocksAreDrawnAtTheirCornersWithThePlaceholderWhereNoneIsReady)
{
    auto map = running(gridArea(4, 3));
    loadAll(*map);
    // Blocks are placed by the whole part of the scroll, 300 and 100. Pixel 300 lies in column 1,
    // 44 pixels in, and pixel 100 in row 0, 100 pixels in; hence the 44 and 100 subtracted below.
    scrollTo(*map, 300.7f, 100.2f);
    map->drawBlocks();
    const auto d = draws();
    // Rows above the origin are left out: 7 columns of 5 rows.
    ASSERT_EQ(d.size(), 35u);
    int placeholders = 0;
    size_t i = 0;
    // The loops follow the order of recording, column by column and top to bottom within one,
    // because i runs along with them.
    for (i32 dx = -256; dx <= 1280; dx += 256)
        for (i32 dy = 0; dy <= 1024; dy += 256, ++i) {
            const Corner c = corner(d[i], 0);
            EXPECT_FLOAT_EQ(c.x, f32(dx - 44)) << dx << "," << dy;
            EXPECT_FLOAT_EQ(c.y, f32(dy - 100)) << dx << "," << dy;
            EXPECT_FLOAT_EQ(d[i]->draw.key1, 0.89f);
            // Turns the offset back into a block number. Columns: dx = -256 gives 44 / 256 = 0 and
            // dx = 512 gives 812 / 256 = 3, the last one inside; dx = 768 gives 4. Rows 0 to 2 are
            // inside in the same way.
            const bool inGrid = (300 + dx) / 256 < 4 && (100 + dy) / 256 < 3;
            // Texel units tell the 4 x 4 placeholder from the 16 x 16 blocks.
            EXPECT_FLOAT_EQ(corner(d[i], 3).u, inGrid ? 16.0f : 64.0f) << dx << "," << dy;
            placeholders += !inGrid;
        }
    // The grid's 4 x 3 = 12 blocks are all in view, which leaves 23 places for the placeholder.
    EXPECT_EQ(placeholders, 35 - 12);

    // With scroll layers in use nothing stands in for a missing block.
    ctx->reset();
    g_mapMgr->scrollUse = 1;
    map->drawBlocks();
    EXPECT_EQ(draws().size(), 12u);
    // Put back so that the count below includes placeholders again.
    g_mapMgr->scrollUse = 0;

    // The raw offset decides what is left out, even while it is disabled.
    ctx->reset();
    map->camera.offsetEnable = 0;
    map->camera.offsetX = 1000.0f;
    map->drawBlocks();
    // Three columns of five rows remain. The first stands at 768 - 44 = 724, so the four columns
    // before it are left out while the remaining ones are not shifted by the disabled offset.
    ASSERT_EQ(draws().size(), 15u);
    EXPECT_FLOAT_EQ(corner(draws()[0], 0).x, f32(768 - 44));
}

TEST_F(MapDrawing, SpritesFlipWithinTheirRectangleDrawPartsAtTheirDepthsAndCull)
{
    tools::AreaDescription a = gridArea(2, 2);
    // The 8 x 4 size gives the expected numbers: at scale 2 the first sprite covers 16 x 8 pixels.
    a.bankImages = {{tools::solidBlockImage(0xFF0000FFu, 8, 4), false}};
    a.sprites.resize(6);
    for (auto& s : a.sprites) {
        s.w = 10;
        s.h = 10;
    }
    a.sprites[0].x = 100;
    a.sprites[0].y = 50;
    a.sprites[0].scale = 2.0f;
    a.sprites[0].flipX = 1;
    a.sprites[0].brightness = 0x180;
    a.sprites[1].partsMode = 0;
    a.sprites[1].y = 300;
    a.sprites[1].scale = 2.0f;
    // Depth offsets grow with the scale: 10 becomes 20 and -5 becomes -10 in the depths expected
    // below.
    a.sprites[1].depthOffset0 = 10;
    a.sprites[1].depthOffset1 = -5;
    a.sprites[1].parts[0] = {200, 60, 8, 4};
    a.sprites[1].parts[1] = {210, 60, 8, 4};
    // A part without height is not drawn, so the fourth part becomes the third draw of this
    // sprite.
    a.sprites[1].parts[2] = {220, 60, 8, 0};
    a.sprites[1].parts[3] = {230, 60, 8, 4};
    // Starts at texel 4 of the 8 wide image, which is the u of 0.5 checked on the part's first
    // corner.
    a.sprites[1].partAreas[3] = {4, 0, 4, 4};
    a.sprites[2].x = 1089 + 10; // culled right of the screen
    a.sprites[3].x = 1088 + 10; // just on it
    a.sprites[4].hidden = 1;
    a.sprites[5].flag = 300; // off
    auto map = running(a);
    map->updateSprites(0, 0, 2000, 2000);
    settle(*map);
    // The fraction is dropped for map objects too: x = 100 is drawn at 90, not at 89.1.
    scrollTo(*map, 10.9f, 0.0f);
    map->drawMapObjects();
    const auto d = draws();
    // One draw for the flipped sprite, three for the parts and one for the sprite at the edge.
    ASSERT_EQ(d.size(), 5u);
    // Flipped: drawn from the far edge with a negative width.
    EXPECT_FLOAT_EQ(corner(d[0], 0).x, 90.0f + 16.0f);
    EXPECT_FLOAT_EQ(corner(d[0], 1).x, 90.0f);
    EXPECT_FLOAT_EQ(corner(d[0], 2).y, 50.0f + 8.0f);
    // Maps y to a key that falls from 0.75 at y = 0 to 0 at y = 59999, so something lower on the
    // map gets the smaller key. For y = 320 it is about 0.746.
    const auto depth = [](f32 y) { return (59999.0f - y) * 0.75f / 59999.0f; };
    EXPECT_FLOAT_EQ(d[1]->draw.key1, depth(300 + 20));
    EXPECT_FLOAT_EQ(d[2]->draw.key1, depth(300 - 10));
    EXPECT_FLOAT_EQ(d[3]->draw.key1, depth(300));
    EXPECT_FLOAT_EQ(corner(d[3], 0).x, 230.0f - 10.0f);
    EXPECT_FLOAT_EQ(corner(d[3], 0).u, 0.5f);
    EXPECT_FLOAT_EQ(corner(d[4], 0).x, 1088.0f);

    ctx->reset();
    // No updateSprites call follows, so the sixth draw shows that the flag is looked up while
    // drawing.
    g_gameData->flags->set(300, 1);
    map->drawMapObjects();
    EXPECT_EQ(draws().size(), 6u);
}

TEST_F(MapDrawing, FilterTexturesAreNamedByIdAndVariantAndSharedWhenLive)
{
    auto map = running(gridArea(1, 1));
    map->setDarknessFilter(12345, 1, 0, 0, 0, 9);
    map->setDarknessFilter(7, 2, 0, 0, 0, 9);
    map->setDarknessFilter(7, 0, 0, 0, 0, 9);
    ASSERT_EQ(map->darknessFilterCount, 3);
    // The number is padded with spaces to five places, and variants 0 and 1 add no suffix. Variant
    // 2 is the first seen here to add one.
    EXPECT_STREQ(map->darknessFilters[0].texture->name, "darkness_12345.tga");
    EXPECT_STREQ(map->darknessFilters[1].texture->name, "darkness_    7_2.tga");
    EXPECT_STREQ(map->darknessFilters[2].texture->name, "darkness_    7.tga");
    EXPECT_EQ(map->darknessFilters[1].texture->id, 601);
    // A name longer than a resource name holds adds nothing; 31 characters fit.
    map->setDarknessFilter(2147483647, 2147483647, 0, 0, 0, 9);
    // The lowest 32 bit number is written as a subtraction because 2147483648 does not fit an int
    // literal. The name would take 9 + 11 + 1 + 10 + 4 = 35 characters.
    map->setDarknessFilter(-2147483647 - 1, 1000000000, 0, 0, 0, 9);
    EXPECT_EQ(map->darknessFilterCount, 3);
    // Just fits: 9 for the prefix, 7 and 10 for the numbers, 1 for the underscore and 4 for the
    // ending make 31.
    map->setDarknessFilter(1234567, 2147483647, 0, 0, 0, 9);
    ASSERT_EQ(map->darknessFilterCount, 4);
    EXPECT_STREQ(map->darknessFilters[3].texture->name, "darkness_1234567_2147483647.tga");
    map->deleteDarknessFilter(1234567, 2147483647);
    map->setDarknessFilter(12345, 0, 0, 0, 0, 9);
    // Variant 0 leads to the same name as variant 1, so the two filters share one texture with two
    // references.
    EXPECT_EQ(map->darknessFilters[3].texture, map->darknessFilters[0].texture);
    EXPECT_EQ(map->darknessFilters[0].texture->refs, 2);
    // Four filters are there already, so eleven of these twelve fill the 15 slots and the last one
    // is dropped.
    for (int i = 0; i < 12; ++i)
        map->setDarknessFilter(i, 0, 0, 0, 0, 0);
    EXPECT_EQ(map->darknessFilterCount, 15);
    CTextureFile* shared = map->darknessFilters[0].texture;
    map->deleteDarknessFilter(12345, 1);
    EXPECT_EQ(shared->refs, 1);
    // The filters behind the deleted one move down a slot, and the freed last slot gets the id -1.
    EXPECT_EQ(map->darknessFilters[0].id, 7);
    EXPECT_EQ(map->darknessFilters[14].id, -1);
    map->unload();
    EXPECT_EQ(map->darknessFilterCount, 0);
    EXPECT_EQ(shared->refs, 0);
}

TEST_F(MapDrawing, FadesStepRemoveAtTheEndAndLeaveImmediateOnesAlone)
{
    auto map = running(gridArea(1, 1));
    map->setDarknessFilter(1, 0, 0, 0, 0, 0);
    map->fadeDarknessFilter(1, 0, 0, 60);
    // Whole steps: -255 / 60 is -4.25 and is cut to -4. After 59 steps 19 is left, which the last
    // step has to clear in one go.
    EXPECT_EQ(map->darknessFilters[0].alphaStep, -4);
    for (int i = 0; i < 59; ++i)
        map->stepDarknessFilters();
    EXPECT_EQ(map->darknessFilters[0].alpha, 255 - 59 * 4);
    map->stepDarknessFilters();
    EXPECT_EQ(map->darknessFilterCount, 0);

    // A script's alpha out of range is an opacity all the same.
    map->setDarknessFilter(1, 0, 0, 0, 0, 0);
    map->fadeDarknessFilter(1, 0, -10, 2);
    map->stepDarknessFilters();
    // The second step ends the fade. The target of -10 counts as 0, or the filter would stay.
    map->stepDarknessFilters();
    EXPECT_EQ(map->darknessFilterCount, 0);

    // At once: the alpha, a running fade goes on, nothing is removed.
    map->setDarknessFilter(2, 0, 0, 0, 0, 0);
    // The same id and variant again adds a second filter instead of changing the first; the rest
    // of the test needs both.
    map->setDarknessFilter(2, 0, 0, 0, 0, 0);
    map->fadeDarknessFilter(2, 0, 0, 0);
    map->stepDarknessFilters();
    EXPECT_EQ(map->darknessFilterCount, 2);
    // Both filters take this fade, as neither is fading yet; the second still has its target of
    // 100 at the end.
    map->fadeDarknessFilter(2, 0, 100, 10);
    map->fadeDarknessFilter(2, 0, 50, 0);
    EXPECT_EQ(map->darknessFilters[0].alpha, 50);
    EXPECT_EQ(map->darknessFilters[0].fadeFrames, 10);
    // A second fade stops at the first filter still fading.
    map->darknessFilters[0].fadeFrames = 0;
    map->fadeDarknessFilter(2, 0, 200, 5);
    map->fadeDarknessFilter(2, 0, 10, 5);
    EXPECT_EQ(map->darknessFilters[0].alphaTarget, 200);
    EXPECT_EQ(map->darknessFilters[1].alphaTarget, 100);
    EXPECT_EQ(map->darknessFilters[1].fadeFrames, 10);
}

TEST_F(MapDrawing, AFilterMovedIntoARemovedSlotStepsFromTheNextFrame)
{
    auto map = running(gridArea(1, 1));
    map->setDarknessFilter(1, 0, 0, 0, 0, 0);
    map->setDarknessFilter(2, 0, 0, 0, 0, 0);
    map->fadeDarknessFilter(1, 0, 0, 1);
    map->fadeDarknessFilter(2, 0, 0, 5);
    map->stepDarknessFilters();
    ASSERT_EQ(map->darknessFilterCount, 1);
    EXPECT_EQ(map->darknessFilters[0].id, 2);
    // Removing filter 1 moves filter 2 into slot 0, which this pass has already handled, so its
    // count is still 5.
    EXPECT_EQ(map->darknessFilters[0].fadeFrames, 5);
    map->stepDarknessFilters();
    EXPECT_EQ(map->darknessFilters[0].fadeFrames, 4);
}

TEST_F(MapDrawing, ABlockAndAFilterReachTheScreen)
{
    tools::AreaDescription a;
    a.width = 1;
    a.height = 1;
    a.blocks.resize(1);
    a.blocks[0].image.file = tools::solidBlockImage(0xFF0000FFu, 256, 256); // blue, as ARGB
    auto map = running(a);
    const tools::Bytes filter = tools::solidBlockImage(0xFFFF0000u, 64, 32); // red
    // The name has to match what the filter asks for: id 5 padded to five places, no suffix for
    // variant 0.
    dir.write("gamedata/darkness_    5.tga", filter.data(), filter.size());
    map->setDarknessFilter(5, 0, 128.5f, 64.25f, 0, 0);
    loadFilterTexture(map->darknessFilters[0]);
    // Zero frames sets the opacity at once. At 255 nothing of the blue block shows through where
    // the filter lies.
    map->fadeDarknessFilter(5, 0, 255, 0);
    loadAll(*map);
    scrollTo(*map, 0.5f, 0.25f);

    // Scroll layers in use: no placeholders around the one block.
    g_mapMgr->scrollUse = 1;
    CRenderTargetPair pair(0);
    beginPairPass(pair, 0xFF000000u);
    map->drawBlocks();
    map->drawDarknessFilters();
    // Taken before the pass is executed; the recorded commands give the geometry and the pixels
    // are read afterwards.
    const auto d = draws();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_FLOAT_EQ(d[1]->draw.key1, 0.3f);
    // The untruncated scroll places it; the pivot half a texture back turns
    // it about its point, where its top-left corner lies.
    EXPECT_FLOAT_EQ(corner(d[1], 0).x, 128.0f);
    EXPECT_FLOAT_EQ(corner(d[1], 0).y, 64.0f);
    EXPECT_FLOAT_EQ(corner(d[1], 3).x, 128.0f + 64.0f);
    ctx->endPass();
    ctx->execute();
    const auto px = pairPixels(pair);
    // Images are written as ARGB, but pixels come back with red in the lowest byte, so blue reads
    // as 0xFFFF0000 and red as 0xFF0000FF.
    EXPECT_EQ(pairPixel(px, 200, 200), 0xFFFF0000u) << "the block";
    // The filter covers x 128 to 192 and y 64 to 96. The block ends at x = 256, so the last point
    // shows the clear colour.
    EXPECT_EQ(pairPixel(px, 150, 80), 0xFF0000FFu) << "the filter over it";
    EXPECT_EQ(pairPixel(px, 300, 100), 0xFF000000u) << "right of the block";
}

} // namespace
