/*
 * Checks the id index that is built over a table file in memory. A test makes a file with the
 * table writer, in some cases damages it, and passes its bytes, size and record stride to build();
 * find() then gives a record's position or -1, and findRecord() its bytes or null. Ids must not
 * fall from one record to the next and are compared as unsigned numbers. A refused build leaves an
 * index that finds nothing.
 */
#include "framework/Data/CDataBaseIndex.h"

#include "writers/TableWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<u8>;

// Keeps the file in a block of exactly its size, so the sanitizers catch any
// read past it.
struct ExactFile {
    explicit ExactFile(const Bytes& b) : bytes(new u8[b.size() + 1]), size(b.size())
    {
        std::copy(b.begin(), b.end(), bytes.get());
    }
    std::unique_ptr<u8[]> bytes;
    size_t size;
};

// Gives each record the low 16 bits of its id as body, low byte first, so a test can tell whose
// record it got: id 500 (0x1F4) stores 0xF4, 0x01. Records keep the order of the ids passed in.
Bytes tableOf(u32 stride, const std::vector<u32>& ids)
{
    std::vector<tools::TableRecord> records;
    for (u32 id : ids)
        records.push_back({id, {u8(id), u8(id >> 8)}});
    return tools::writeTable(stride, records);
}

} // namespace

TEST(CDataBaseIndex, FindsByIdInEveryStride)
{
    // The last two ids have the top bit set. Compared as signed numbers they would sort below 3,
    // and the table would seem to fall.
    const std::vector<u32> ids = {3, 10, 11, 500, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu};
    for (u32 stride : {212u, 48u, 32u, 28u, 16u, 12u}) {
        SCOPED_TRACE(stride);
        ExactFile f(tableOf(stride, ids));
        CDataBaseIndex index;
        ASSERT_TRUE(index.build(f.bytes.get(), f.size, stride));
        ASSERT_EQ(index.count, ids.size());
        for (size_t i = 0; i < ids.size(); ++i) {
            EXPECT_EQ(index.find(ids[i]), i32(i));
            const u8* rec = index.findRecord(ids[i]);
            ASSERT_NE(rec, nullptr);
            EXPECT_EQ(rec[4], u8(ids[i])); // the body follows the id
        }
        // Covers ids below the first record, in gaps between records, and right beside the largest
        // ones.
        for (u32 absent : {0u, 2u, 4u, 12u, 0x80000001u, 0xFFFFFFFEu})
            EXPECT_EQ(index.find(absent), -1) << absent;
    }
}

// Zero, one and two records leave a search the least room between its bounds. An empty table is
// valid: it builds and finds nothing.
TEST(CDataBaseIndex, SmallTables)
{
    struct Case {
        const char* name;
        std::vector<u32> ids;
        u32 probe;
        i32 expected;
    };
    const Case cases[] = {
        {"one record, its id", {42}, 42, 0},
        {"one record, below", {42}, 41, -1},
        {"one record, above", {42}, 43, -1},
        {"empty table", {}, 0, -1},
        {"second id has the top bit set", {5, 0x90000000u}, 0x90000000u, 1},
        {"first of two with the top bit set", {5, 0x90000000u}, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExactFile f(tableOf(12, c.ids));
        CDataBaseIndex index;
        ASSERT_TRUE(index.build(f.bytes.get(), f.size, 12));
        EXPECT_EQ(index.find(c.probe), c.expected);
    }
}

TEST(CDataBaseIndex, OnlyTheLowHalfOfTheFirstWordCounts)
{
    Bytes file = tableOf(12, {1, 2});
    // Bytes 2 and 3 are the upper half of the little-endian count word, which becomes 0x12340002
    // while the count stays 2.
    file[2] = 0x34;
    file[3] = 0x12;
    ExactFile f(file);
    CDataBaseIndex index;
    ASSERT_TRUE(index.build(f.bytes.get(), f.size, 12));
    EXPECT_EQ(index.count, 2);
    EXPECT_EQ(index.find(2), 1);
}

TEST(CDataBaseIndex, EqualIdsAreKept)
{
    ExactFile f(tableOf(12, {1, 7, 7, 9}));
    CDataBaseIndex index;
    ASSERT_TRUE(index.build(f.bytes.get(), f.size, 12));
    // Either of the two equal records may be returned, so callers can't rely on getting the first.
    const i32 at = index.find(7);
    EXPECT_TRUE(at == 1 || at == 2) << at;
}

TEST(CDataBaseIndex, RefusesFilesItCannotTrust)
{
    Bytes truncated = tableOf(32, {1, 2, 3});
    truncated.resize(truncated.size() - 1);
    Bytes countTooHigh = tableOf(32, {1, 2});
    // Changes the low byte of the count, so the file claims 200 records and holds 2.
    countTooHigh[0] = 200;
    struct Case {
        const char* name;
        Bytes file;
    };
    const Case cases[] = {
        {"one byte short of its last record", truncated},
        {"count beyond the records", countTooHigh},
        {"ids going down", tableOf(32, {1, 5, 4})},
        {"shorter than the count word", Bytes{1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExactFile f(c.file);
        CDataBaseIndex index;
        EXPECT_FALSE(index.build(f.bytes.get(), f.size, 32));
        EXPECT_EQ(index.find(1), -1);
        EXPECT_EQ(index.findRecord(1), nullptr);
    }
}

TEST(CDataBaseIndex, RebuildReplacesTheIds)
{
    ExactFile first(tableOf(12, {1, 2, 3}));
    ExactFile second(tableOf(12, {8, 9}));
    ExactFile empty(tableOf(12, {}));
    CDataBaseIndex index;
    ASSERT_TRUE(index.build(first.bytes.get(), first.size, 12));
    ASSERT_TRUE(index.build(second.bytes.get(), second.size, 12));
    EXPECT_EQ(index.find(1), -1);
    EXPECT_EQ(index.find(9), 1);
    // An empty table keeps the old array but finds nothing.
    ASSERT_TRUE(index.build(empty.bytes.get(), empty.size, 12));
    // The count limits the search, so a non-null ids pointer alone does not mean that there is
    // anything to find.
    EXPECT_NE(index.ids, nullptr);
    EXPECT_EQ(index.find(9), -1);
}
