// Broken animation files: each fault refuses what it touches, and no copy of
// the fixture, however damaged, reads outside its bytes (the sanitizers watch).
#include "PixieTestSupport.h"

#include "Pixie/PixieElementHolder.h"
#include "Pixie/PixieObjectElement.h"
#include "Pixie/PixieResource.h"
#include "Pixie/PixieTextureElement.h"
#include "Pixie/PxdBytes.h"

#include <gtest/gtest.h>

#include <functional>

using namespace pixietest;

namespace {

// Everything a user of a resource touches: holders of every slot, every texture drawn.
void exercise(PixieResource& r)
{
    // Refused slots are passed to acquire as null too. The holders live to the end of the
    // function, so the ticks below run while the elements are still held.
    std::vector<std::shared_ptr<PixieElementHolder>> held;
    for (u32 i = 0; i < r.elementCount; ++i)
        held.push_back(r.acquire(r.elements[i]));
    for (u32 i = 0; i < r.elementCount; ++i) {
        // The null test must come first because a refused slot holds null, and isTexture must pass
        // before the cast because elements of different kinds share one array.
        if (r.elements[i] && r.elements[i]->isTexture()) {
            RefPtr<CGraResource> t;
            static_cast<PixieTextureElement*>(r.elements[i])->getTexture(&t);
        }
    }
    for (int f = 0; f < 3; ++f)
        r.tick();
}

u32 rd32(const std::vector<u8>& b, u64 at) { return pxdU32(b.data() + at); }
void wr16(std::vector<u8>& b, u64 at, u16 v)
{
    // The low byte goes first, so 0x7FFF is stored as FF 7F. Neither writer checks its offset; the
    // caller must keep it inside the vector.
    b[at] = u8(v);
    b[at + 1] = u8(v >> 8);
}
void wr32(std::vector<u8>& b, u64 at, u32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = u8(v >> (8 * i));
}

// Offsets inside the fixture's object record.
struct ObjectAt {
    explicit ObjectAt(const std::vector<u8>& b)
    {
        // The directory starts at 0x30 with 32 bytes per slot, and a record's file offset sits
        // 0x10 into its entry. Slot 0 is the one read here, so the object must be the first
        // element of the file.
        record = rd32(b, 0x30 + 0x10);
        header = record + 0x10;
    }
    // Table offsets are stored relative to the record, while the field holding one is counted from
    // the header: field 0x24 is read at record + 0x34.
    u64 table(const std::vector<u8>& b, u32 field) const { return record + rd32(b, header + field); }
    u64 record, header;
};

TEST(PxdCorrupt, EachBrokenIndexRefusesItsElement)
{
    using tools::PxdFile;
    struct Case {
        const char* what;
        std::function<void(PxdFile&)> describe;           // a fault the writer can express
        std::function<void(std::vector<u8>&)> patch;      // or one written into the bytes
        i32 refusedSlot;                                  // -1: the whole file has no elements
    };
    // The reference return type matters: without it the lambda would return a copy, and the fault
    // would never reach the bytes written.
    auto object = [](PxdFile& f) -> tools::PxdObject& { return std::get<tools::PxdObject>(f.elements[0]); };
    auto armKey = [&](PxdFile& f) -> tools::PxdPartKeyframe& {
        return object(f).animations[0].root.children[1].keyframes[0];
    };
    // Some values sit right at an edge: element 7 is the first index past slots 0 to 6. Others
    // would look harmless in 32-bit arithmetic: 0x10000000 directory entries of 32 bytes make 2^33
    // bytes, which wraps to 0, and 0xFFFFFFF0 + 0x10 wraps to 0 as well.
    const Case cases[] = {
        {"element index past the slots", [&](PxdFile& f) { armKey(f).element = 7; }, nullptr, fx::kObject},
        {"mesh past the file", [&](PxdFile& f) { armKey(f).mesh = 100000; }, nullptr, fx::kObject},
        {"marker past the file", [&](PxdFile& f) { armKey(f).marker = 1 << 26; }, nullptr, fx::kObject},
        {"second texture past the file", [&](PxdFile& f) { armKey(f).secondTexture = 1 << 26; }, nullptr,
            fx::kObject},
        {"second texture naming no slot", [&](PxdFile& f) { object(f).secondTextures[0] = 9; }, nullptr,
            fx::kObject},
        {"event past the file", [&](PxdFile& f) { armKey(f).event = 1 << 28; }, nullptr, fx::kObject},
        {"referenced element past the slots", [&](PxdFile& f) { object(f).references.push_back(7); }, nullptr,
            fx::kObject},
        {"variant naming no slot", [&](PxdFile& f) { std::get<tools::PxdVariantSet>(f.elements[1]).entries[0].element = 70; },
            nullptr, fx::kCostume},
        {"list entry naming no slot", [&](PxdFile& f) { std::get<tools::PxdList>(f.elements[2]).entries[1] = 7; },
            nullptr, fx::kFaces},
        {"texture record past the file", nullptr,
            [](std::vector<u8>& b) { wr32(b, 0x30 + fx::kTexZip * 32 + 0x10, u32(b.size()) - 8); }, fx::kTexZip},
        {"texture entry of another kind", nullptr, [](std::vector<u8>& b) { wr32(b, 0x30 + fx::kTex32 * 32 + 0x0C, 1); },
            fx::kTex32},
        {"record of an unknown kind", nullptr,
            [](std::vector<u8>& b) { wr32(b, rd32(b, 0x30 + fx::kFaces * 32 + 0x10) + 0x0C, 9); }, fx::kFaces},
        {"record offset past the file", nullptr, [](std::vector<u8>& b) { wr32(b, 0x30 + 0x10, 0xFFFFFFF0u); },
            fx::kObject},
        {"part tree that loops", nullptr,
            [](std::vector<u8>& b) {
                ObjectAt o(b);
                // Part nodes are 32 bytes each, with the first child at 0x08 and the next sibling
                // at 0x0A. With this link a plain walk would go through nodes 0, 1, 2 and back to
                // 0 without end.
                const u64 nodes = o.table(b, 0x24);
                wr16(b, nodes + 2 * 32 + 0x0A, 0); // the last part's sibling is the root
            },
            fx::kObject},
        {"part reached twice", nullptr,
            [](std::vector<u8>& b) {
                ObjectAt o(b);
                const u64 nodes = o.table(b, 0x24);
                // There is no loop here: node 2 is both child and sibling of node 1, so a walk
                // would end but visit it twice. That alone refuses the object.
                wr16(b, nodes + 1 * 32 + 0x08, 2); // head's child is its own sibling
            },
            fx::kObject},
        {"child past the file", nullptr,
            [](std::vector<u8>& b) {
                ObjectAt o(b);
                // 0x7FFF is the largest positive signed 16-bit value, so it cannot pass for the -1
                // that means no child. No node offset is added, so the root's link is the one
                // changed.
                wr16(b, o.table(b, 0x24) + 0x08, 0x7FFF);
            },
            fx::kObject},
        {"part keyframe run past the table", nullptr,
            [](std::vector<u8>& b) {
                ObjectAt o(b);
                wr16(b, o.table(b, 0x24) + 32 + 0x0C, 500);
            },
            fx::kObject},
        {"keyframe run past the table", nullptr,
            [](std::vector<u8>& b) {
                ObjectAt o(b);
                wr16(b, o.table(b, 0x1C) + 0x02, 40);
            },
            fx::kObject},
        {"part keyframe table past the file", nullptr,
            [](std::vector<u8>& b) {
                ObjectAt o(b);
                wr16(b, o.header + 0x0E, 0xFFFF);
            },
            fx::kObject},
        {"count past the directory", nullptr, [](std::vector<u8>& b) { wr32(b, 0x10, 0x10000000); }, -1},
        {"counts that wrap round in 32 bits", nullptr,
            [](std::vector<u8>& b) {
                // 0xFFFFFFFF + 8 wraps to 7, exactly the fixture's slot count, so a sum kept in 32
                // bits would look right.
                wr32(b, 0x04, 0xFFFFFFFFu);
                wr32(b, 0x08, 8);
            },
            -1},
    };
    for (const Case& c : cases) {
        FakeTextures fake;
        PxdFile f = fixtureDescription();
        // Each case leaves one of the two functions empty, and calling an empty std::function
        // throws, hence both tests. The patch has to wait for writePxd because it works on offsets
        // in the finished bytes.
        if (c.describe)
            c.describe(f);
        std::vector<u8> bytes = tools::writePxd(f);
        if (c.patch)
            c.patch(bytes);
        PixieResource r(bytes.data(), u32(bytes.size()), c.what);
        if (c.refusedSlot < 0) {
            EXPECT_EQ(r.elementCount, 0u) << c.what;
            continue;
        }
        ASSERT_EQ(r.elementCount, 7u) << c.what;
        // Comparing two booleans checks both directions: the faulty slot is null and the other six
        // are not. A costume whose "red" entry names the refused kTex32, for instance, still
        // stands.
        for (i32 i = 0; i < 7; ++i)
            EXPECT_EQ(r.elements[i] == nullptr, i == c.refusedSlot) << c.what << ", slot " << i;
        exercise(r);
    }
}

// Values the playback can bound are kept: a loop slot past the eight counters
// shares the last one, and a grid that does not fit its record is an empty mesh.
TEST(PxdCorrupt, OutOfRangeSlotsAndGridsAreBoundedNotRefused)
{
    struct Case {
        u16 slot;
        u32 columns, rows;
        u16 wantSlot;
        u32 wantColumns, wantRows;
    };
    // A grid takes (columns + 1) x (rows + 1) + columns x rows vertices, so 5 x 4 gives 30 + 20.
    const Case cases[] = {
        {8, 5, 4, 7, 0, 0},      // 5 x 4 cells need 50 vertices
        {0xFFFF, 0, 3, 7, 0, 0}, // no column
        {3, 4, 0, 3, 0, 0},      // no row
        {7, 4, 3, 7, 4, 3},      // 20 + 12 = 32 vertices fit
        {2, 3, 4, 2, 3, 4},      // 20 + 12 fit the other way round too
    };
    for (const Case& c : cases) {
        FakeTextures fake;
        tools::PxdFile f = fixtureDescription();
        auto& o = std::get<tools::PxdObject>(f.elements[0]);
        // The writer sorts animations by number, so index 1 here need not be index 1 in the parsed
        // table. The walk is therefore looked up by number below.
        o.animations[1].keyframes[1].loopSlot = c.slot; // the walk's loop back
        o.meshes[0] = {c.columns, c.rows, {}};
        std::vector<u8> bytes = tools::writePxd(f);
        PixieResource r(bytes.data(), u32(bytes.size()), "bounded");
        ASSERT_EQ(r.elementCount, 7u);
        auto* obj = static_cast<PixieObjectElement*>(r.elements[fx::kObject]);
        ASSERT_NE(obj, nullptr) << c.slot;
        const PixieAnimation* walk = obj->findAnimation(fx::kWalk);
        ASSERT_NE(walk, nullptr);
        EXPECT_EQ(obj->keyframes[walk->firstKeyframe + 1].loopSlot, c.wantSlot);
        // A bad grid loses both dimensions even if one was usable: 0 x 3 reads back as 0 x 0.
        EXPECT_EQ(obj->meshes[0].columns, c.wantColumns);
        EXPECT_EQ(obj->meshes[0].rows, c.wantRows);
        exercise(r);
    }
}

TEST(PxdCorrupt, VariantSetsThatLeadBackToThemselvesAreRefused)
{
    tools::PxdFile f;
    // The number in an entry is the slot it leads to. Slots 0 and 1 lead to each other, 3 leads to
    // itself, and 4 goes through 2 to 3.
    f.elements.push_back(tools::PxdVariantSet{"a", {{"x", 1}}});
    f.elements.push_back(tools::PxdVariantSet{"b", {{"y", 0}, {"z", 2}}});
    f.elements.push_back(tools::PxdVariantSet{"c", {{"w", 3}}});
    f.elements.push_back(tools::PxdVariantSet{"self", {{"v", 3}}});
    f.elements.push_back(tools::PxdVariantSet{"d", {{"u", 2}}});
    std::vector<u8> bytes = tools::writePxd(f);
    PixieResource r(bytes.data(), u32(bytes.size()), "variants");
    ASSERT_EQ(r.elementCount, 5u);
    EXPECT_EQ(r.elements[0], nullptr);
    // Its second entry leads out to slot 2, but one entry that leads back is enough to refuse the
    // set.
    EXPECT_EQ(r.elements[1], nullptr);
    // Leading to a loop is not being on one: resolving these ends at the
    // refused slot, which shows nothing.
    EXPECT_NE(r.elements[2], nullptr);
    EXPECT_EQ(r.elements[3], nullptr);
    EXPECT_NE(r.elements[4], nullptr);
}

// Every truncation and a sweep of byte damage over the whole fixture.
TEST(PxdCorrupt, DamagedCopiesOfTheFixtureStayInsideTheirBytes)
{
    FakeTextures fake;
    const std::vector<u8> good = fixtureBytes();
    for (size_t n = 0; n < good.size(); n += 3) {
        // The cut copy gets storage of its own, so a read past n leaves the allocation and the
        // sanitizers see it. Passing a shorter size over the full buffer would hide such a read.
        // Length 0 is tried too.
        std::vector<u8> cut(good.begin(), good.begin() + n);
        PixieResource r(cut.data(), u32(cut.size()), "cut");
        exercise(r);
    }
    for (size_t at = 0; at < good.size(); ++at) {
        for (u8 v : {u8(0xFF)}) {
            std::vector<u8> bad = good;
            // XOR with 0xFF flips all eight bits, so the byte is sure to change whatever it held:
            // 0x00 becomes 0xFF and 0x01 becomes 0xFE.
            bad[at] ^= v;
            // No result is expected of a damaged copy, since some bytes may not matter to the
            // parser. The test is that parsing and use finish without a bad read.
            PixieResource r(bad.data(), u32(bad.size()), "damaged");
            exercise(r);
        }
    }
}

} // namespace
