// Parsing a generated animation file: slots, maps, the object's decoded
// tables, and what each texture asks of the texture pool.
#include "PixieTestSupport.h"

#include "Pixie/PixieListElement.h"
#include "Pixie/PixieNameKey.h"
#include "Pixie/PixieObjectElement.h"
#include "Pixie/PixieResource.h"
#include "Pixie/PixieTextureElement.h"
#include "Pixie/PixieVariantSetElement.h"
#include "writers/QzcmpWriter.h"

#include <gtest/gtest.h>

using namespace pixietest;

namespace {

// Members are built in the order declared and destroyed in reverse, so bytes must stand before r,
// which is built from their address and size. GoogleTest makes a new fixture for each test, so the
// call list of fake starts empty every time.
class PxdParse : public ::testing::Test {
protected:
    FakeTextures fake; // outlives the resource, which releases its textures
    std::vector<u8> bytes = fixtureBytes();
    PixieResource r{bytes.data(), u32(bytes.size()), "fixture.pxd"};
};

TEST_F(PxdParse, FixtureGivesItsSlotsAndMaps)
{
    ASSERT_EQ(r.elementCount, 7u);
    EXPECT_EQ(r.refusedCount, 0u);
    // One value per slot in file order: the object, the variant set, the list, then the four
    // textures, which share 0x11. The casts further down rely on these kinds.
    const u32 bits[] = {0x41, 0x31, 0x21, 0x11, 0x11, 0x11, 0x11};
    for (u32 i = 0; i < 7; ++i) {
        ASSERT_NE(r.elements[i], nullptr) << i;
        EXPECT_EQ(r.elements[i]->classBits, bits[i]) << i;
    }
    ASSERT_EQ(r.objects.size(), 1u);
    EXPECT_EQ(r.objects.begin()->first, makeNameKey("6110"));
    EXPECT_EQ(r.findObject(makeNameKey("6110")), r.elements[fx::kObject]);
    ASSERT_EQ(r.textures.size(), 4u);
    for (const char* name : {"tex32", "texpal4", "texbc1", "texzip"})
        EXPECT_NE(r.textures.count(makeNameKey(name)), 0u) << name;
    EXPECT_EQ(r.findElement(makeNameKey("faces")), r.elements[fx::kFaces]);
    // Indexes just outside either end give null instead of reading beyond the seven slots.
    EXPECT_EQ(r.elementAt(7), nullptr);
    EXPECT_EQ(r.elementAt(-1), nullptr);

    auto* set = static_cast<PixieVariantSetElement*>(r.elements[fx::kCostume]);
    ASSERT_EQ(set->count, 2u);
    ASSERT_NE(set->find(makeNameKey("blue")), nullptr);
    // Entries hold slot numbers, not pointers, so a variant is resolved through the resource's
    // element array.
    EXPECT_EQ(set->find(makeNameKey("blue"))->element, fx::kTexPal4);
    EXPECT_EQ(set->find(makeNameKey("red"))->element, fx::kTex32);
    EXPECT_EQ(set->find(makeNameKey("green")), nullptr);
    auto* list = static_cast<PixieListElement*>(r.elements[fx::kFaces]);
    ASSERT_EQ(list->count, 2u);
    // A list keeps the order of its description, since its entries are reached by position.
    EXPECT_EQ(list->entries[0], fx::kTexBc1);
    EXPECT_EQ(list->entries[1], fx::kTexZip);

    auto* tex = static_cast<PixieTextureElement*>(r.elements[fx::kTexPal4]);
    EXPECT_EQ(tex->width, 8u);
    EXPECT_EQ(tex->height, 4u);
    EXPECT_NE(tex->imageHeader, nullptr);
}

TEST_F(PxdParse, ObjectTablesFollowTheDescription)
{
    const PixieObjectElement* o = r.findObject(makeNameKey("6110"));
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(o->animationCount, 2u);
    // Written sorted by number, whatever the description's order.
    EXPECT_EQ(o->animations[0].number, fx::kWalk);
    EXPECT_EQ(o->animations[1].number, fx::kIdle);
    // A number that no animation carries gives null, not the nearest one.
    EXPECT_EQ(o->findAnimation(3), nullptr);
    const PixieAnimation* idle = o->findAnimation(fx::kIdle);
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->keyframeCount, 3u);
    EXPECT_EQ(idle->partCount, 3u);
    // Keyframes of all animations share one table, so an animation's own index has to be added to
    // firstKeyframe. This is the second of idle's three.
    const PixieKeyframe& loop = o->keyframes[idle->firstKeyframe + 1];
    EXPECT_EQ(loop.frame, 10u);
    EXPECT_EQ(loop.flags, 2u);
    EXPECT_EQ(loop.loopCount, 3u);

    // The part tree is stored as links into one node table: firstChild goes down, nextSibling goes
    // across, and -1 ends either. The checks follow it from body to its child head and on to
    // head's sibling arm.
    const PixiePartNode& body = o->partNodes[idle->rootPart];
    EXPECT_EQ(body.name, makeNameKey("body"));
    EXPECT_EQ(body.nextSibling, -1);
    // The link is used as an index on the next line, so -1 has to stop the test here; it would
    // read before the table.
    ASSERT_GE(body.firstChild, 0);
    const PixiePartNode& head = o->partNodes[body.firstChild];
    EXPECT_EQ(head.name, makeNameKey("head"));
    ASSERT_GE(head.nextSibling, 0);
    const PixiePartNode& arm = o->partNodes[head.nextSibling];
    EXPECT_EQ(arm.name, makeNameKey("arm"));
    EXPECT_EQ(arm.nextSibling, -1);
    EXPECT_EQ(arm.firstChild, -1);
    ASSERT_EQ(arm.keyframeCount, 2);

    // A part's keyframes lie next to each other in the shared table, so k1 is found one past k0.
    // The assertion on keyframeCount above makes that step valid.
    const PixiePartKeyframe& k0 = o->partKeyframes[arm.firstKeyframe];
    const PixiePartKeyframe& k1 = o->partKeyframes[arm.firstKeyframe + 1];
    EXPECT_EQ(k0.element, fx::kTexZip);
    EXPECT_EQ(k0.rect[2], 4);
    EXPECT_EQ(k0.rect[3], 12);
    EXPECT_FLOAT_EQ(k0.position[0], 6.0f);
    EXPECT_FLOAT_EQ(k0.scale[1], 100.0f);
    EXPECT_EQ(k0.marker, 1);
    EXPECT_EQ(k1.frame, 10u);
    EXPECT_FLOAT_EQ(k1.rotation, 90.0f);
    // marker and secondTexture are indexes into tables of the object, and the second texture's
    // entry in turn names an element slot.
    EXPECT_EQ(o->markers[k0.marker].word, 1u);
    EXPECT_EQ(o->secondTextures[k0.secondTexture].element, fx::kTex32);

    const PixiePartKeyframe& hk = o->partKeyframes[head.firstKeyframe];
    // 0 is a real index here, the first mesh, and does not mean that the part has none.
    ASSERT_EQ(hk.mesh, 0);
    EXPECT_EQ(o->meshes[0].columns, 2u);
    EXPECT_EQ(o->meshes[0].rows, 1u);
    // The event is a byte offset into eventArea, where its text ends with a zero byte; offset 0 is
    // the first event.
    ASSERT_EQ(hk.event, 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(o->eventArea + hk.event), "step");
    EXPECT_EQ(o->partKeyframes[body.firstKeyframe].regionKind, 1);
    ASSERT_EQ(o->referenceCount, 3u);
    EXPECT_EQ(o->references[2], fx::kTexBc1);
}

TEST_F(PxdParse, TexturesAskThePoolForTheirFormats)
{
    // byteSize is nonzero for the BC1 texture alone, where it equals the 32 bytes stored; the
    // other formats pass 0.
    struct Case {
        i32 slot;
        u32 formatCode;
        u32 paletteCount;
        u32 byteSize;
        const char* name;
    } cases[] = {
        {fx::kTex32, 0x2000001, 0, 0, "tex32_anmtex"},
        {fx::kTexPal4, 0x400001, 16, 0, "texpal4_anmtex"},
        {fx::kTexBc1, 0x400002, 0, 32, "texbc1_anmtex"},
        {fx::kTexZip, 0x2000001, 0, 0, "texzip_anmtex"},
    };
    // The order of the cases matters: each makes one pool call, and the pixel checks after the
    // loop pick calls by that position.
    for (const Case& c : cases) {
        auto* t = static_cast<PixieTextureElement*>(r.elements[c.slot]);
        RefPtr<CGraResource> tex;
        t->getTexture(&tex);
        ASSERT_TRUE(tex) << c.name;
        ASSERT_FALSE(fake.calls.empty());
        const TextureCall& call = fake.calls.back();
        EXPECT_EQ(call.formatCode, c.formatCode) << c.name;
        EXPECT_EQ(call.paletteCount, c.paletteCount) << c.name;
        EXPECT_EQ(call.byteSize, c.byteSize) << c.name;
        EXPECT_EQ(call.name, c.name);
        // Drawing sets the countdown to its full idle span.
        EXPECT_EQ(t->countdown, PixieTextureElement::kIdleFrames);
        // A second draw uses the texture made by the first.
        RefPtr<CGraResource> again;
        t->getTexture(&again);
        EXPECT_EQ(again, tex) << c.name;
    }
    // Four calls for eight draws: each second draw was served without asking the pool.
    EXPECT_EQ(fake.calls.size(), 4u);
    // Pixels arrive as stored, and as they were before compression.
    EXPECT_EQ(fake.calls[0].pixels, pattern(64, 1));
    // The compressed texture reaches the pool already unpacked, as 512 equal bytes.
    EXPECT_EQ(fake.calls[3].pixels, std::vector<u8>(512, 0x5A));
    // 8 x 4 pixels at 4 bits each take 16 bytes.
    EXPECT_EQ(fake.calls[1].pixels, pattern(16, 2));
    ASSERT_TRUE(fake.calls[1].hadPalette);
    // Index 15 is the last of the 16 entries: 15 * 0x111111 is 0xFFFFFF, so with the top byte set
    // the colour is 0xFFFFFFFF.
    EXPECT_EQ(fake.calls[1].palette[15], 0xFF000000u | 15 * 0x111111u);
    EXPECT_EQ(fake.calls[2].pixels, pattern(32, 3));
}

// Headers that must not make a texture, and those that must despite oddities.
TEST(PxdTextureRecord, OnlyRecordsThatFitMakeTextures)
{
    using tools::PxdTexture;
    auto palette8 = [](u16 entries) {
        PxdTexture t;
        t.name = "pal8";
        t.width = 4;
        t.height = 4;
        t.bitsPerPixel = 8;
        t.paletteCount = entries;
        // The data holds 4 bytes per palette entry and then 16 index bytes for 4 x 4 pixels: 80
        // bytes with 16 entries, 16 bytes with none.
        t.decoded.assign(entries * 4 + 16, 0x11);
        return t;
    };
    PxdTexture p16 = palette8(16);
    PxdTexture noPalette8 = palette8(0);
    PxdTexture format1Palette = palette8(16);
    format1Palette.format = 1;
    // 4 x 4 pixels at 4 bits are exactly 8 bytes, so the missing palette is the only reason to
    // refuse this one. The 16-bit texture below is likewise given its full 32 bytes.
    PxdTexture bare4 = tools::pxdTexture32("bare4", 4, 4, std::vector<u8>(8, 1));
    bare4.bitsPerPixel = 4;
    PxdTexture odd16 = tools::pxdTexture32("odd16", 4, 4, std::vector<u8>(32, 1));
    odd16.bitsPerPixel = 16;
    // 4 x 4 pixels at 32 bits need 64 bytes, and 40 are given. The next texture has all 64 but
    // claims 4096.
    PxdTexture shortPixels = tools::pxdTexture32("short", 4, 4, std::vector<u8>(40, 1));
    PxdTexture claimsMore = tools::pxdTexture32("claims", 4, 4, std::vector<u8>(64, 1));
    claimsMore.storedSize = 4096;
    PxdTexture badBlock = tools::pxdTexture32("badzip", 4, 4, std::vector<u8>(64, 1), 7);
    badBlock.decodedSize = 32;
    PxdTexture hugeBlock = tools::pxdTexture32("hugezip", 4, 4, std::vector<u8>(64, 1), 7);
    hugeBlock.decodedSize = 0xFFFFFF00u;
    // No pixel bytes are needed for height 0 and none are given, so the sizes agree and the height
    // itself must be refused.
    PxdTexture zeroHeight = tools::pxdTexture32("flat", 4, 0, {});
    PxdTexture format6 = tools::pxdTexture32("fmt6", 4, 4, std::vector<u8>(64, 1));
    format6.format = 6;
    // A 6 x 6 image covers 2 x 2 blocks of 8 bytes, 32 in all. Counting 36 pixels at 4 bits would
    // give 18, which cuts through a block and is refused.
    PxdTexture bcOdd = tools::pxdTextureBc("bcodd", 2, 6, 6, std::vector<u8>(18, 1));
    PxdTexture bcWhole = tools::pxdTextureBc("bcwhole", 2, 6, 6, std::vector<u8>(32, 1));
    PxdTexture longName = tools::pxdTexture32("abcdefgh", 2, 2, std::vector<u8>(16, 1));

    struct Case {
        const char* what;
        PxdTexture t;
        bool makes;
        u32 formatCode;
    } cases[] = {
        {"8-bit with a 16-entry palette", p16, true, 0x800001},
        {"8-bit without a palette is R8", noPalette8, true, 0x800001},
        {"palette count with no palette block", format1Palette, false, 0},
        {"4-bit without a palette", bare4, false, 0},
        {"16-bit direct colour", odd16, false, 0},
        {"fewer pixels than the header says", shortPixels, false, 0},
        {"stored size past the record", claimsMore, false, 0},
        {"block larger than its decoded size", badBlock, false, 0},
        {"block claiming gigabytes", hugeBlock, false, 0},
        {"height 0", zeroHeight, false, 0},
        {"unknown format", format6, false, 0},
        {"BC1 without whole blocks", bcOdd, false, 0},
        {"BC1 of 6 x 6 in whole blocks", bcWhole, true, 0x400002},
        {"8-character name", longName, true, 0x2000001},
    };
    for (const Case& c : cases) {
        FakeTextures fake;
        tools::PxdFile f;
        f.textures.push_back(c.t);
        std::vector<u8> bytes = tools::writePxd(f);
        PixieResource r(bytes.data(), u32(bytes.size()), c.what);
        ASSERT_EQ(r.elementCount, 1u) << c.what;
        auto* t = static_cast<PixieTextureElement*>(r.elements[0]);
        // A record that cannot make a texture still keeps its element; the refusal shows when the
        // texture is drawn.
        ASSERT_NE(t, nullptr) << c.what;
        RefPtr<CGraResource> tex;
        t->getTexture(&tex);
        EXPECT_EQ(bool(tex), c.makes) << c.what;
        // The count tells a record turned down before the pool was asked from a request that the
        // pool itself refused.
        ASSERT_EQ(fake.calls.size(), c.makes ? 1u : 0u) << c.what;
        if (c.makes) {
            EXPECT_EQ(fake.calls[0].formatCode, c.formatCode) << c.what;
        }
    }
    // The palette block holds a whole 256-entry row set, zero past the data's 16.
    FakeTextures fake;
    tools::PxdFile f;
    f.textures.push_back(p16);
    f.textures.push_back(longName);
    std::vector<u8> bytes = tools::writePxd(f);
    PixieResource r(bytes.data(), u32(bytes.size()), "palette");
    RefPtr<CGraResource> tex;
    static_cast<PixieTextureElement*>(r.elements[0])->getTexture(&tex);
    ASSERT_EQ(fake.calls.size(), 1u);
    ASSERT_EQ(fake.calls[0].palette.size(), 256u);
    // Entry 15 is the last one the data supplies, four bytes of 0x11; entries 16 to 255 come out
    // as 0.
    EXPECT_EQ(fake.calls[0].palette[15], 0x11111111u);
    EXPECT_EQ(fake.calls[0].palette[16], 0u);
    EXPECT_EQ(fake.calls[0].palette[255], 0u);
    static_cast<PixieTextureElement*>(r.elements[1])->getTexture(&tex);
    EXPECT_EQ(fake.calls.back().name, "abcdefgh_anmtex");
}

TEST(PxdTextureRecord, AnExhaustedPoolIsAskedAgainOnTheNextDraw)
{
    FakeTextures fake;
    fake.refuse = true;
    tools::PxdFile f;
    f.textures.push_back(tools::pxdTexture32("tex", 2, 2, std::vector<u8>(16, 1)));
    std::vector<u8> bytes = tools::writePxd(f);
    PixieResource r(bytes.data(), u32(bytes.size()), "refused");
    auto* t = static_cast<PixieTextureElement*>(r.elements[0]);
    RefPtr<CGraResource> tex;
    // The refused request is still recorded by the fake, which is why two calls are expected at
    // the end.
    t->getTexture(&tex);
    EXPECT_FALSE(tex);
    fake.refuse = false;
    // The same element is drawn again with nothing reset in between, so a failed request must not
    // be remembered as final.
    t->getTexture(&tex);
    EXPECT_TRUE(tex);
    EXPECT_EQ(fake.calls.size(), 2u);
}

TEST(PxdFileHeader, EmptyAndShortFilesHaveNoElements)
{
    std::vector<u8> empty = tools::writePxd(tools::PxdFile{});
    PixieResource none(empty.data(), u32(empty.size()), "empty");
    EXPECT_EQ(none.elementCount, 0u);
    // 0x20 bytes end before 0x30, where the directory would start, so no count may be taken from
    // them.
    std::vector<u8> shortFile(0x20, 0);
    PixieResource tooShort(shortFile.data(), u32(shortFile.size()), "short");
    EXPECT_EQ(tooShort.elementCount, 0u);
}

} // namespace
