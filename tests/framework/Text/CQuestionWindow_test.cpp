/*
 * Checks how a question window lays its answers out in one row and which states it passes through.
 * Every updateAndDraw call is one frame that moves the state on and refills glyphRecords, from
 * which the tests read positions, sizes and colours. The tests set cursor and decided directly. An
 * animated window opens, waits, closes and ends, while a static one ends as soon as it sees the
 * decision.
 */
#include "TextTestFont.h"

#include "framework/Text/CQuestionWindow.h"

#include <gtest/gtest.h>

namespace {

class QuestionWindow : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(texttest::install(font, texttest::fontFile(texttest::asciiAndKana()))); }

    // Answers measuring 100 ("GG22") and 60 ("GG") in the narrow font.
    CQuestionWindow twoAnswers(bool animated, i32 alignment)
    {
        CQuestionWindow q(&font, animated, alignment);
        q.x = 500.0f;
        q.y = 300.0f;
        q.addAnswer("GG22");
        q.addAnswer("GG");
        return q;
    }

    MessageFont font;
};

} // namespace

TEST_F(QuestionWindow, RowStartsWhereItsAlignmentSays)
{
    struct Case {
        i32 alignment;
        i32 startX;
    };
    // Row width 100 + 60 + one gap of 2 x 32.
    for (const Case c : {Case{0, 500}, Case{1, 368}, Case{2, 500 - 224}, Case{7, 500}}) {
        // Alignment 1 ignores x and centres the row on a width of 960: (960 - 224) / 2 = 368.
        // Alignment 2 ends the row at x, and the unknown value 7 starts it there, as 0 does.
        CQuestionWindow q = twoAnswers(false, c.alignment);
        ASSERT_EQ(q.measureWidth(q.lines[0].text), 100);
        ASSERT_EQ(q.measureWidth(q.lines[1].text), 60);
        q.updateAndDraw();
        SCOPED_TRACE(c.alignment);
        EXPECT_EQ(q.glyphRecords[0].x, c.startX);
        EXPECT_EQ(q.glyphRecords[0].y, 300);
        EXPECT_EQ(q.glyphRecords[0].height, 32);
        // The second answer begins after the first's advances and the gap.
        EXPECT_EQ(q.glyphRecords[4].x, c.startX + 26 + 8 + 26 + 8 + 12 + 8 + 12 + 8 + 64);
        // The two answers fill 4 + 2 records, and a zero code marks the end.
        EXPECT_EQ(q.glyphRecords[6].code, 0u);
    }
}

TEST_F(QuestionWindow, CursorPicksTheSelectedColours)
{
    CQuestionWindow q = twoAnswers(false, 0);
    q.cursor = 1;
    q.updateAndDraw();
    // Records 0 to 3 belong to the first answer and 4 and 5 to the second, so only the latter is
    // white with the cursor at 1.
    EXPECT_EQ(q.glyphRecords[0].colour, 0xFF404040u);
    EXPECT_EQ(q.glyphRecords[4].colour, 0xFFFFFFFFu);
    q.cursor = 9; // highlights nothing
    q.updateAndDraw();
    EXPECT_EQ(q.glyphRecords[4].colour, 0xFF404040u);
}

TEST_F(QuestionWindow, AnimatedWindowFadesInThenClosesOnTheDecision)
{
    CQuestionWindow q = twoAnswers(true, 0);
    for (int frame = 1; frame <= 6; ++frame) {
        q.updateAndDraw();
        ASSERT_EQ(q.state, kQuestionOpening);
        // Alpha rises in sixths and is cut to a whole number: 42 on frame 1, 127 on frame 3 and
        // 255 on frame 6. The state changes one update later.
        EXPECT_EQ(q.glyphRecords[0].colour >> 24, u32(frame * 255 / 6)) << frame;
    }
    q.updateAndDraw();
    EXPECT_EQ(q.state, kQuestionWaiting);
    q.updateAndDraw();
    EXPECT_EQ(q.state, kQuestionWaiting);

    q.cursor = 0;
    q.decided = 1;
    // This update only switches the state; the fade is counted from the next one.
    q.updateAndDraw();
    EXPECT_EQ(q.state, kQuestionClosing);
    for (int frame = 1; frame <= 3; ++frame)
        q.updateAndDraw();
    // Half way: the chosen 'G' (26 x 32) grows to 1.25, the others shrink to 0.6.
    EXPECT_EQ(q.glyphRecords[0].width, 32);
    // 26 x 1.25 = 32.5 is cut to 32, and x moves left by half the growth to keep the glyph
    // centred. The others come to 26 x 0.6 = 15.6, cut to 15, and 32 x 0.6 = 19.2, cut to 19.
    EXPECT_EQ(q.glyphRecords[0].height, 40);
    EXPECT_EQ(q.glyphRecords[0].x, 500 - 3);
    EXPECT_EQ(q.glyphRecords[4].width, 15);
    EXPECT_EQ(q.glyphRecords[4].height, 19);
    EXPECT_EQ(q.glyphRecords[0].colour >> 24, 127u);
    for (int frame = 4; frame <= 6; ++frame) {
        q.updateAndDraw();
        ASSERT_EQ(q.state, kQuestionClosing);
    }
    q.updateAndDraw();
    EXPECT_EQ(q.state, kQuestionEnded);
    // The last layout stays: fully transparent.
    EXPECT_EQ(q.glyphRecords[0].colour >> 24, 0u);
}

TEST_F(QuestionWindow, StaticWindowEndsInTheUpdateAfterTheDecision)
{
    CQuestionWindow q = twoAnswers(false, 0);
    EXPECT_EQ(q.state, kQuestionStatic);
    q.updateAndDraw();
    q.decided = 1;
    q.updateAndDraw();
    EXPECT_EQ(q.state, kQuestionEnded);
    // Ending alone is not the last step; the removed state is what hides the window on its next
    // update.
    q.state = kQuestionRemoved;
    q.updateAndDraw();
    EXPECT_EQ(q.visible, 0);
}

TEST_F(QuestionWindow, AnswersAreCutAndEmptyOnesSkipped)
{
    CQuestionWindow q(&font, false, 0);
    EXPECT_EQ(q.visible, 0);
    q.addAnswer("");
    q.addAnswer(nullptr);
    // 254 bytes plus a three-byte character make 257, too long for a line. The cut drops that
    // character whole, leaving no partial UTF-8 sequence.
    const std::string longAnswer = std::string(254, 'a') + "\xE3\x81\x82";
    q.addAnswer(longAnswer.c_str());
    // No placeholder expansion in answers.
    q.addAnswer("@$05");
    ASSERT_EQ(q.lines.size(), 2u);
    EXPECT_EQ(std::string(q.lines[0].text), std::string(254, 'a'));
    EXPECT_STREQ(q.lines[1].text, "@$05");
    EXPECT_EQ(q.visible, 1);
}
