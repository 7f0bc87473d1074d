/*
 * Runs text-window and string calls from Lua and checks the windows, the window frame and the
 * strings that result. The DrawText fixture gives each test a fresh world with a recording frame
 * and string lists for languages 0 and 1. Its expectRun runs a script for a number of frames and
 * compares the single report, after which a test can read the windows directly. A script that
 * yields needs more frames than it has yields, or its report never comes. Windows are addressed by
 * position, and item names need an ItemTable registered as the item manager.
 */
#include "ScriptApiRows.h"

#include "framework/Data/CPlayerDataBase.h"
#include "framework/WorldInterface/CItemMgrServices.h"
#include "framework/WorldInterface/WorldServices.h"
#include "writers/TableWriter.h"

#include <gtest/gtest.h>

using namespace scriptapitest;

namespace {

// Counts what the manager asks of the window frame.
struct RecordingFrame final : CWindowFrameAnimation {
    i32 currentAnimation() const override { return current; }
    void setAnimation(i32 number) override
    {
        current = number;
        ++plays;
    }
    bool finished() const override { return false; }
    void setVisible(bool) override {}
    void draw(CDrawContext*) override {}
    i32 current = 0;
    // Counts calls, so playing the same number twice still shows, which current alone would hide.
    int plays = 0;
};

class DrawText : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto f = std::make_unique<RecordingFrame>();
        frame = f.get();
        // The manager takes ownership here; frame stays a plain pointer for reading the counts.
        world.windows().setFrameInstance(std::move(f));
        // Entries are id, text and font type. Text 101 exists but is empty, and language 1 holds
        // just 100, so the tests can tell missing from empty and see whether one language falls
        // back on another.
        world.setStringList(0, {{100, "Open"}, {101, ""}, {102, "Wide", 0xFFFFFFFFu}, {500, "Stone"}});
        world.setStringList(1, {{100, "Hiraku \xE3\x81\x82", 7}});
    }

    const std::vector<Report>& run(const std::string& lua, int frames = 1) { return world.run(lua, frames); }
    void expectRun(const std::string& lua, const std::vector<Expected>& expected, int frames = 1)
    {
        SCOPED_TRACE(lua);
        const std::vector<Report>& reports = run(lua, frames);
        ASSERT_EQ(reports.size(), 1u);
        expectReport(reports[0], expected);
    }

    ScriptApiHarness world;
    RecordingFrame* frame = nullptr;
    // Initialised from world, so world has to stay declared above it.
    CMessageWindowMgr& windows = world.windows();
};

// The item manager's table, as the world registers it.
struct ItemTable final : CItemMgrServices {
    ItemTable()
    {
        std::vector<tools::TableRecord> records(2);
        records[0].id = 3001;
        records[1].id = 3002;
        for (tools::TableRecord& r : records) {
            tools::table::putU32(r.body, 0); // attribute
            tools::table::putU32(r.body, 9); // maximum
            tools::table::putU32(r.body, 0);
        }
        // The id and three four-byte values come before this one, which puts it at byte 16.
        tools::table::putU32(records[0].body, 500); // name text id at byte 16
        tools::table::putU32(records[1].body, 999); // a text that does not exist
        bytes = tools::writeTable(32, records);
        table.data = bytes.data();
        table.size = u32(bytes.size());
        // The table is filled by hand rather than by a file load, so its data, size and loaded
        // mark are set here as well. It points into bytes, which must not change afterwards and
        // must outlive it; bytes is declared first and so destroyed after it.
        table.onLoaded(bytes.data(), u32(bytes.size()), "ItemDataBase.dat", nullptr);
        table.loaded = 1;
        g_worldServices.itemMgr = this;
    }
    ~ItemTable() override { g_worldServices.itemMgr = nullptr; }
    const CPlayerDataBase* itemTable() override { return &table; }
    void updateItemWheel(CItemWheel&) override {}
    std::vector<std::uint8_t> bytes;
    CPlayerDataBase table;
};

} // namespace

// A y of -9999 selects the default place, 450, while -9998 is used as it stands. The time is
// doubled, so 60 becomes 120, and the number 42 is turned into text. The frame is played once for
// each window.
TEST_F(DrawText, PutTextPlacesTheWindowAndSetsTheFrame)
{
    expectRun("TestReport(VwDrawPutText(0, 100, -9999, 0, 60, 1, 'Hello'), VwDrawPutText(1, 5, -9998, 3, 0, 1, 42))",
              {num(0), num(1)});
    ASSERT_EQ(windows.textWindows.size(), 2u);
    const CTextWindow& first = windows.textWindows[0];
    EXPECT_EQ(first.y, 450.0f);
    EXPECT_EQ(first.x, 100.0f);
    EXPECT_EQ(first.displayTime, 120);
    EXPECT_EQ(first.font, windows.fonts[0].get());
    EXPECT_EQ(first.animated, 1);
    EXPECT_EQ(first.centred, 0);
    const CTextWindow& second = windows.textWindows[1];
    EXPECT_EQ(second.y, -9998.0f);
    EXPECT_EQ(second.depth, 3.0f);
    EXPECT_EQ(second.font, windows.fonts[1].get());
    ASSERT_EQ(second.lines.size(), 1u);
    EXPECT_STREQ(second.lines[0].text, "42");
    EXPECT_EQ(windows.frameTime, 0); // the last call's time
    EXPECT_EQ(frame->plays, 2);
}

// Three of the five calls are refused with -1, for a count of 0 and for fonts 4 and -1. They use
// up no window number, so the centred window gets 1. Its count of 2147483647 has no effect beyond
// the first text, because true is not text and ends the list.
TEST_F(DrawText, TextsEndAtTheFirstPositionWithoutTextAndBadRequestsChangeNothing)
{
    windows.frameTime = 77;
    expectRun("TestReport(VwDrawPutTextSimple(0, 0, 0, 0, 10, 3, 'one', nil, 'three'),"
              " VwDrawPutText(0, 0, 0, 0, 10, 0, 'x'), VwDrawPutText(4, 0, 0, 0, 10, 1, 'x'),"
              " VwDrawPutText(-1, 0, 0, 0, 10, 1, 'x'), VwDrawPutTextCenter(2, 0, 0, 10, 2147483647, 'a', true, 'b'))",
              {num(0), num(-1), num(-1), num(-1), num(1)});
    ASSERT_EQ(windows.textWindows.size(), 2u);
    EXPECT_EQ(windows.textWindows[0].lines.size(), 1u);
    EXPECT_EQ(windows.textWindows[0].state, kTextWindowStatic);
    EXPECT_EQ(windows.textWindows[1].lines.size(), 1u);
    // Only the two windows set the frame.
    EXPECT_EQ(frame->plays, 2);
    // The time of 10 is doubled to 20 and replaces the 77 set beforehand.
    EXPECT_EQ(windows.frameTime, 20);
}

// A time of -1 sets no limit, so the window outlasts 200 frames. Closing takes a while, hence the
// 20 further frames before the script asks again; 230 leaves room for all 220 yields.
TEST_F(DrawText, ACentredWindowWithoutTimeStaysUntilClosed)
{
    expectRun("local w = VwDrawPutTextCenter(0, 300, 0, -1, 1, 'Wait')\n"
              "for i = 1, 200 do Yield() end\n"
              "local before = VwDrawIsTextExist()\n"
              "VwDrawCloseMessage(w)\n"
              "for i = 1, 20 do Yield() end\n"
              "TestReport(w, before, VwDrawIsTextExist())",
              {num(0), num(1), num(0)}, 230);
}

TEST_F(DrawText, HugeTimesBecomeWindowsThatStayUntilClosed)
{
    expectRun("TestReport(VwDrawPutTextSimple(0, 0, 0, 0, 3e9, 1, 'a'))", {num(0)});
    // 3e9 does not fit in 32 bits and becomes the lowest value, which doubling must not wrap round
    // to 0. The subtraction is needed because 2147483648 itself does not fit an int.
    EXPECT_EQ(windows.textWindows[0].displayTime, -2147483647 - 1);
}

// The first window has a time of 2, so it is gone within eight frames and the second moves from
// number 1 to 0. The script's old number 1 then names no window, and closing it must leave the
// second untouched.
TEST_F(DrawText, WindowNumbersMoveDownWhenAnEarlierWindowIsRemoved)
{
    expectRun("local a = VwDrawPutTextSimple(0, 0, 0, 0, 2, 1, 'first')\n"
              "local b = VwDrawPutTextSimple(0, 0, 0, 0, -1, 1, 'second')\n"
              "for i = 1, 8 do Yield() end\n"
              "VwDrawCloseMessage(1)\n"
              "TestReport(a, b, VwDrawIsTextExist())",
              {num(0), num(1), num(1)}, 10);
    ASSERT_EQ(windows.textWindows.size(), 1u);
    EXPECT_STREQ(windows.textWindows[0].lines[0].text, "second");
    EXPECT_EQ(windows.textWindows[0].closeRequest, 0);
}

// Ending the fade-in takes an opening window straight to shown with its counter at 0. A static
// window keeps its state, and number 7, which names no window, is ignored.
TEST_F(DrawText, FadeInEndActsOnlyOnAnOpeningWindow)
{
    expectRun("local simple = VwDrawPutTextSimple(0, 0, 0, 0, -1, 1, 'a')\n"
              "local animated = VwDrawPutText(0, 0, 0, 0, -1, 1, 'b')\n"
              "local opening = VwDrawIsMessageFadeIn(animated)\n"
              "VwDrawMessageFadeInEnd(simple)  VwDrawMessageFadeInEnd(animated)  VwDrawMessageFadeInEnd(7)\n"
              "TestReport(opening, VwDrawIsMessageFadeIn(animated), VwDrawIsMessageFadeIn(simple), VwDrawIsMessageFadeIn(9))",
              {num(1), num(0), num(0), num(0)});
    EXPECT_EQ(windows.textWindows[0].state, kTextWindowStatic);
    EXPECT_EQ(windows.textWindows[1].state, kTextWindowShown);
    EXPECT_EQ(windows.textWindows[1].counter, 0);
}

// A nil adds no line, and numbers 3 and 5 name no window, so those calls change nothing. One size
// sets both scales. Colour parts are kept as 32-bit numbers, so 3e9 ends as the lowest value and
// is not cut to a byte.
TEST_F(DrawText, WindowFieldsFromScripts)
{
    expectRun("local w = VwDrawPutTextSimple(0, 0, 0, 0, -1, 1, 'a')\n"
              "VwDrawAddText(w, 'more')  VwDrawAddText(w, nil)  VwDrawAddText(3, 'x')\n"
              "VwDrawSetTextSize(w, 1.5)  VwDrawSetTextColor(w, 1, 2, 3, 3e9)  VwDrawSetTextColor(5, 9, 9, 9, 9)\n"
              "TestReport(w)",
              {num(0)});
    const CTextWindow& w = windows.textWindows[0];
    ASSERT_EQ(w.lines.size(), 2u);
    EXPECT_STREQ(w.lines[1].text, "more");
    EXPECT_EQ(w.scaleX, 1.5f);
    EXPECT_EQ(w.scaleY, 1.5f);
    EXPECT_EQ(w.colour[0], 1);
    EXPECT_EQ(w.colour[3], -2147483647 - 1);
}

TEST_F(DrawText, CloseAllEndsEveryWindow)
{
    expectRun("VwDrawPutTextSimple(0, 0, 0, 0, -1, 1, 'a')  VwDrawPutText(0, 0, 0, 0, -1, 1, 'b')\n"
              "local before = VwDrawIsTextExist()\n"
              "VwDrawCloseAllMessage()\n"
              "for i = 1, 30 do Yield() end\n"
              "TestReport(before, VwDrawIsTextExist())",
              {num(1), num(0)}, 40);
}

TEST_F(DrawText, StringsInBothLanguages)
{
    // Text 7 is missing, which is not the same as empty: the empty test gives 1 for 101 but 0 for
    // 7. The font type of 102 comes back unsigned, as 4294967295 and not -1.
    expectRun("TestReport(VwDrawGetString(100), VwDrawIsStringExist(100), VwDrawIsStringExist(7),"
              " VwDrawIsEmptyString(101), VwDrawIsEmptyString(100), VwDrawIsEmptyString(7), VwDrawGetFontType(102),"
              " VwDrawGetFontType(7), VwDrawGetString(7))",
              {str("Open"), num(1), num(0), num(1), num(0), num(0), num(4294967295.0), num(0), nil()});
    g_language = 1;
    // There is no fallback between languages: 101 is in the list of language 0 but nil here.
    // Language 2 has no list, so below even 100 is missing.
    expectRun("TestReport(VwDrawGetString(100), VwDrawGetFontType(100), VwDrawGetString(101))",
              {str("Hiraku \xE3\x81\x82"), num(7), nil()});
    g_language = 2;
    expectRun("TestReport(VwDrawGetString(100), VwDrawIsStringExist(100), VwDrawGetFontType(100))",
              {nil(), num(0), num(0)});
}

// The result holds at most 255 bytes, and the last character takes three. 253 and 3 make 256, so
// the character is dropped whole and 253 bytes remain; a cut by bytes would keep two of its three.
// With xy the text fills exactly 255. A nil joins as nothing, and numbers join as their text.
TEST_F(DrawText, JoinedTextsAreCutOnACharacterBoundary)
{
    const std::string a(253, 'a');
    expectRun("TestReport(VwDrawJoinString(4, 2), VwDrawJoinString(nil, 'b'), VwDrawJoinString('" + a +
                  "', '\xE3\x81\x82'), VwDrawJoinString('" + a + "', 'xy\xE3\x81\x82'))",
              {str("42"), str("b"), str(a), str(a + "xy")});
}

TEST_F(DrawText, ItemNamesComeFromTheItemTable)
{
    expectRun("TestReport(VwDrawGetItemName(3001))", {nil()}); // no item manager
    ItemTable items;
    // Item 3001 leads to text 500, Stone. Item 3002 leads to text 999, which is in no list, and
    // 3003 is not in the table, so both give nil. The text comes from the current language's list,
    // which is why language 2 gives nil even for 3001.
    expectRun("TestReport(VwDrawGetItemName(3001), VwDrawGetItemName(3002), VwDrawGetItemName(3003))",
              {str("Stone"), nil(), nil()});
    g_language = 2;
    expectRun("TestReport(VwDrawGetItemName(3001))", {nil()});
}

// Positions at the ends of the 32-bit range and scales of NaN, infinity or
// 1e30 lay out saturated (NaN as 0) rather than converting out of range.
TEST_F(DrawText, ExtremeSizesAndPositionsFromScriptsLayOutSaturated)
{
    expectRun("local a = VwDrawPutTextSimple(0, 2147483647, 100, 0, -1, 1, 'far')\n"
              "local b = VwDrawPutTextSimple(0, 10, 10, 0, -1, 1, 'nan')  VwDrawSetTextSize(b, 0/0)\n"
              "local c = VwDrawPutTextCenter(1, -2147483647, 0, -1, 1, 'low')  VwDrawSetTextSize(c, 1/0)\n"
              "local d = VwDrawPutTextSimple(0, 10, 10, 0, -1, 1, 'huge')  VwDrawSetTextSize(d, -1e30)\n"
              "local q = VwDrawPutQuestionSimple(0, 2147483647, -2147483647, 0, 2, 'yes', 'no')\n"
              "for i = 1, 5 do Yield() end\n"
              "TestReport(a, b, c, d, q)",
              {num(0), num(1), num(2), num(3), num(0)}, 10);
    windows.draw();
    ASSERT_EQ(windows.textWindows.size(), 4u);
    constexpr i32 kMax = 2147483647;
    EXPECT_EQ(windows.textWindows[0].glyphRecords[0].x, kMax);
    // A NaN scale spoils the whole position, so x is 0 and not the 10 the script gave.
    EXPECT_EQ(windows.textWindows[1].glyphRecords[0].x, 0);
    EXPECT_EQ(windows.textWindows[1].glyphRecords[0].height, 0);
    // The scale of -1e30 stops at the lowest 32-bit value, one below -kMax.
    EXPECT_EQ(windows.textWindows[3].glyphRecords[0].width, -kMax - 1);
    ASSERT_EQ(windows.questionWindows.size(), 1u);
    EXPECT_EQ(windows.questionWindows[0].glyphRecords[0].x, kMax);
}
