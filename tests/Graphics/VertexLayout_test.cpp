/*
 * Checks the registry that turns lists of vertex elements into layout indices. New lists get
 * consecutive indices from 0 with computed offsets and stride, a known list under a new name gets
 * the existing index, and bad or surplus registrations return error codes. Each test starts from
 * its own empty registry, so the expected indices depend on the order of the add calls.
 */
#include "Graphics/CVertexLayoutMgr.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const VertexElement kVC[] = {{0, 3}, {5, 4}};
const VertexElement kVT[] = {{0, 3}, {0, 2}};
const VertexElement kVCT[] = {{0, 3}, {5, 4}, {0, 2}};
const VertexElement kTCV[] = {{0, 2}, {5, 4}, {0, 3}};

TEST(VertexLayouts, IdenticalListsShareTheFirstNamesIndex)
{
    CVertexLayoutMgr mgr;
    const VertexElement clear[] = {{0, 2}};
    EXPECT_EQ(mgr.add(clear, 1, "ClearV"), 0u);
    EXPECT_EQ(mgr.add(kVC, 2, "GraUtil_VC"), 1u);
    EXPECT_EQ(mgr.add(kVT, 2, "GraUtil_VT"), 2u);
    EXPECT_EQ(mgr.add(kVCT, 3, "GraUtil_VCT"), 3u);
    EXPECT_EQ(mgr.add(kVCT, 3, "vct_t"), 3u);
    EXPECT_EQ(mgr.count(), 4u);
    EXPECT_STREQ(mgr.getLayout(3)->name, "GraUtil_VCT");
    // Order counts as part of the list: the same three elements rearranged get a record of their
    // own.
    EXPECT_EQ(mgr.add(kTCV, 3, "reordered"), 4u);

    const VertexLayoutDesc* vct = mgr.getLayout(3);
    // Three components of type 0 take 12 bytes, four of type 5 take 4, and two of type 0 take 8,
    // which puts the elements at 0, 12 and 16.
    EXPECT_EQ(vct->stride, 24u);
    EXPECT_EQ(vct->offsets[1], 12);
    EXPECT_EQ(vct->offsets[2], 16);
    EXPECT_EQ(vct->sizes[0], 12);
    EXPECT_EQ(vct->sizes[1], 4);
    EXPECT_EQ(vct->sizes[2], 8);
}

TEST(VertexLayouts, RefusedRegistrations)
{
    CVertexLayoutMgr mgr;
    ASSERT_EQ(mgr.add(kVC, 2, "vc_t"), 0u);
    const VertexElement badType[] = {{8, 2}};
    const VertexElement badCount[] = {{0, 5}};
    const VertexElement zeroCount[] = {{0, 0}};
    // Each of the 17 elements is valid by itself, so only their number can be refused.
    VertexElement many[17];
    for (auto& e : many)
        e = {0, 1};
    struct Case {
        const char* name;
        const VertexElement* elements;
        u32 count;
        u32 result;
    } cases[] = {
        {"vc_t", kVT, 2, CVertexLayoutMgr::kErrorDuplicate},
        {"", kVT, 2, CVertexLayoutMgr::kErrorInvalid},
        {nullptr, kVT, 2, CVertexLayoutMgr::kErrorInvalid},
        {"type", badType, 1, CVertexLayoutMgr::kErrorInvalid},
        {"count", badCount, 1, CVertexLayoutMgr::kErrorInvalid},
        {"zero", zeroCount, 1, CVertexLayoutMgr::kErrorInvalid},
        {"many", many, 17, CVertexLayoutMgr::kErrorInvalid},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mgr.add(c.elements, c.count, c.name), c.result) << (c.name ? c.name : "null");
    EXPECT_EQ(mgr.count(), 1u);
    // An index without a record yields the shared invalid layout, not null, so its fields can
    // still be read.
    EXPECT_EQ(mgr.getLayout(7), invalidVertexLayout());
    EXPECT_EQ(mgr.getLayout(7)->index, VertexLayoutDesc::kInvalidIndex);
}

TEST(VertexLayouts, TheRegistryStopsAtItsCapacityInsteadOfMovingRecords)
{
    CVertexLayoutMgr mgr;
    VertexElement e[3];
    u32 made = 0;
    for (u32 i = 0; made < CVertexLayoutMgr::kCapacity; ++i) {
        // The divisions step through 8 types and 4 counts for each of two elements, 1024 different
        // lists in all; i = 300 gives {4, 2} and {1, 2}. Beyond that the lists repeat and `made`
        // stops growing, so the loop relies on a capacity no larger than this.
        e[0] = {i % 8, 1 + i / 8 % 4};
        e[1] = {i / 32 % 8, 1 + i / 256 % 4};
        e[2] = {0, 1};
        if (mgr.add(e, 3, ("l" + std::to_string(i)).c_str()) == made)
            ++made;
    }
    const VertexLayoutDesc* first = mgr.getLayout(0);
    // No earlier list ended in this element, so add cannot answer with an existing index and has
    // to need a new record.
    e[2] = {1, 1};
    EXPECT_EQ(mgr.add(e, 3, "one too many"), CVertexLayoutMgr::kErrorInvalid);
    EXPECT_EQ(mgr.getLayout(0), first);
}

} // namespace
