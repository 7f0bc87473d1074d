/*
 * Checks that a string list gives out a text only if it lies inside the file together with its
 * terminator. IndexedList holds a copy of the file and an index over its 16-byte records, and
 * passes both to stringListText(). Lists come from the writer, or are put together by hand with an
 * offset of the test's choice.
 */
#include "framework/Data/CDataBaseIndex.h"
#include "framework/Data/StringLists.h"

#include "writers/StringListWriter.h"
#include "writers/TableWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<u8>;

struct IndexedList {
    // The index is built over the copy, so the vector passed in may be a temporary.
    explicit IndexedList(const Bytes& b) : bytes(new u8[b.size()]), size(b.size())
    {
        std::copy(b.begin(), b.end(), bytes.get());
        ok = index.build(bytes.get(), size, 16);
    }
    const char* text(u32 id) const { return stringListText(index, bytes.get(), size, id); }
    std::unique_ptr<u8[]> bytes;
    size_t size;
    CDataBaseIndex index;
    bool ok = false;
};

// A list whose one record points at `offset` (from the first record).
Bytes listWithOffset(u32 offset, const Bytes& tail)
{
    // The record's body is a zero word and then the offset. The tail follows the only 16-byte
    // record, so offset 16 is its first byte.
    std::vector<tools::TableRecord> records(1);
    records[0].id = 7;
    tools::table::putU32(records[0].body, 0);
    tools::table::putU32(records[0].body, offset);
    Bytes b = tools::writeTable(16, records);
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
}

} // namespace

TEST(StringListText, TextsByIdFromTheWriter)
{
    // The ids are passed out of order; the writer has to sort them, since build() refuses falling
    // ids. An empty text is still found and differs from the null of an absent id.
    IndexedList list(tools::writeStringList({{30, "third"}, {10, "first"}, {20, ""}}));
    ASSERT_TRUE(list.ok);
    EXPECT_STREQ(list.text(10), "first");
    EXPECT_STREQ(list.text(20), "");
    EXPECT_STREQ(list.text(30), "third");
    EXPECT_EQ(list.text(15), nullptr);
}

TEST(StringListText, OffsetsThatLeaveTheFileGiveNoString)
{
    struct Case {
        const char* name;
        u32 offset;
        Bytes tail;
        bool found;
    };
    // With a three-byte tail the file ends at 16 + 3 = 19, so offset 19 is the first one outside.
    const Case cases[] = {
        {"text right after the record", 16, {'h', 'i', 0}, true},
        {"offset at the end of the file", 19, {'h', 'i', 0}, false},
        {"offset far outside", 0xFFFFFFF0u, {'h', 'i', 0}, false},
        {"no terminator before the end", 16, {'h', 'i'}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IndexedList list(listWithOffset(c.offset, c.tail));
        // A bad offset does not stop the index from building; it only shows when the text is asked
        // for.
        ASSERT_TRUE(list.ok);
        EXPECT_EQ(list.text(7) != nullptr, c.found);
    }
}
