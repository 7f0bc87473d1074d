// The replay session text: rows of held input that last until the next row,
// marks, the quit frame and the reported flags and items; a bad line is
// refused with its number.

#include "replay/ReplaySession.h"

#include <gtest/gtest.h>

namespace {

// One text covers every kind of line: row 10 holds from frame 10 to 19, row 20 from 20 to 29, and
// the bare row 30 lets go of everything from then on. Marks, title and quit name single frames and
// leave the held input alone.
TEST(ReplaySession, RowsHoldUntilTheNextRowAndMarksAndQuitAreOneFrame)
{
    ReplaySession s;
    std::string error;
    ASSERT_TRUE(s.parse("# a walk\n"
                        "report flag 10300\nreport item 3003\npad\n"
                        "10 key=0x1C key=200 button=3 axis=1:-1000 pov=9000\n"
                        "20 mouse=4:-2:1 cursor=480:272   # click\n"
                        "30\n"
                        "mark 25\nmark 40\ntitle 33\nquit 50\n",
        error))
        << error;
    EXPECT_TRUE(s.usesPad());
    EXPECT_EQ(s.reportedFlags(), std::vector<i32>{10300});
    EXPECT_EQ(s.reportedItems(), std::vector<i32>{3003});
    // Before the first row nothing is held, so frame 9 is empty even though a row follows at 10.
    EXPECT_TRUE(s.heldAt(9).keys.empty());
    EXPECT_FALSE(s.heldAt(9).cursor);
    // Both ends of the row's span must answer the same: 10 is its own frame, 19 the last before
    // row 20.
    for (u32 f : {10u, 19u}) {
        const ReplayHeld& h = s.heldAt(f);
        EXPECT_EQ(h.keys, (std::vector<u8>{0x1C, 200}));
        EXPECT_EQ(h.buttons, std::vector<u8>{3});
        EXPECT_EQ(h.axes[1], -1000);
        EXPECT_EQ(h.pov, 9000u);
    }
    // A row replaces the whole held state instead of adding to it: the keys of row 10 are gone at
    // frame 25.
    const ReplayHeld& click = s.heldAt(25);
    EXPECT_TRUE(click.keys.empty());
    EXPECT_EQ(click.mouseDx, 4);
    EXPECT_EQ(click.mouseDy, -2);
    EXPECT_EQ(click.mouseButtons, 1);
    ASSERT_TRUE(click.cursor);
    EXPECT_EQ((*click.cursor)[1], 272);
    // The cursor is released by the bare row 30, and the last row has no end, so frame 1000 still
    // reads it.
    EXPECT_FALSE(s.heldAt(1000).cursor);
    EXPECT_TRUE(s.marked(25));
    EXPECT_FALSE(s.marked(26));
    EXPECT_TRUE(s.backToTitle(33));
    EXPECT_FALSE(s.backToTitle(25));
    EXPECT_EQ(s.quitFrame(), 50u);
}

TEST(ReplaySession, WithoutAQuitRowTheGameClosesAfterTheLastFrameNamed)
{
    ReplaySession s;
    std::string error;
    // The named frames are 5, 70, 12 and 80. The largest wins, whichever kind of line names it;
    // here it is the title line.
    ASSERT_TRUE(s.parse("5 key=1\nmark 70\n12\ntitle 80\n", error)) << error;
    EXPECT_EQ(s.quitFrame(), 80u);
}

TEST(ReplaySession, RefusesLinesItCannotReadAndNamesThem)
{
    for (const char* text : {"10 key=256\n", "10 kee=1\n", "10 axis=6:0\n", "10 mouse=1:2\n", "report flag x\n",
             "mark\n", "title\n", "walk 10\n", "10 key=0x1C junk\n", "-1\n", "5 key=1\n"}) {
        ReplaySession s;
        std::string error;
        EXPECT_FALSE(s.parse(std::string("pad\n10\n") + text, error)) << text;
        EXPECT_NE(error.find("line 3"), std::string::npos) << text << error;
    }
}

} // namespace
