/*
 * Drives a message window manager that keeps a list of text windows and a list of question windows
 * and runs one shared frame animation, replaced here by a recording fake. Tests create windows,
 * step the manager with update and read its lists and the fake's counters directly. The index
 * returned at creation is a position in the list, so it stops being valid for a window once an
 * earlier one is removed.
 */
#include "TextTestFont.h"

#include "Core/File/CFileHandle.h"
#include "Core/Memory/juniper/base/jnLog.h"
#include "framework/Resource/CResourceFile.h"
#include "framework/Text/CMessageWindowMgr.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Records what the manager asks of the frame; an animation "finishes" when
// the test says so.
struct FakeFrame final : CWindowFrameAnimation {
    i32 currentAnimation() const override { return current; }
    void setAnimation(i32 number) override
    {
        current = number;
        ++plays;
        // A newly set animation counts as running, even when the previous one had finished, until
        // a test sets done again.
        done = false;
    }
    bool finished() const override { return done; }
    void setVisible(bool v) override { visible = v; }
    void draw(CDrawContext*) override { ++draws; }

    i32 current = 0;
    i32 plays = 0;
    bool done = false;
    bool visible = false;
    i32 draws = 0;
};

// A resource file whose name, data and size the test fills in by hand; the bytes stay owned by the
// test, since both callbacks do nothing.
struct RawFile final : CResourceFile {
    void onLoaded(const void*, u32, const char*, RefPtr<CFileHandle>) override {}
    void onReleased() override {}
};

class MessageWindowMgr : public ::testing::Test {
protected:
    void SetUp() override
    {
        const tools::Bytes file = texttest::fontFile(texttest::asciiAndKana());
        // setFontData takes the font without the first 32 bytes of the file, whereas setFont is
        // given the file whole.
        for (i32 slot = 0; slot < CMessageWindowMgr::kFontSlots; ++slot)
            ASSERT_TRUE(mgr.setFontData(slot, file.data() + 32, file.size() - 32));
        auto f = std::make_unique<FakeFrame>();
        // The manager takes ownership below, so this plain pointer is good only while the manager
        // keeps the frame.
        frame = f.get();
        mgr.setFrameInstance(std::move(f));
    }

    // A window without animation or time limit (-1), which stays until closeRequest is set. The
    // drawing test reads back its depth 0.5 and x 10.
    i32 staticText(const char* text)
    {
        const char* const lines[] = {text, nullptr};
        return mgr.createTextWindowWithLines(0, 0.5f, 1.0f, 1.0f, -1, false, false, lines, 10.0f, 20.0f);
    }

    CMessageWindowMgr mgr;
    FakeFrame* frame = nullptr;
};

} // namespace

TEST_F(MessageWindowMgr, FinishedWindowsAreRemovedAndLaterOnesMoveDown)
{
    EXPECT_EQ(staticText("first"), 0);
    EXPECT_EQ(staticText("second"), 1);
    mgr.update();
    ASSERT_EQ(mgr.textWindows.size(), 2u);
    // A static window finishes and leaves the list within one update, so "second" is at index 0
    // right after it.
    mgr.textWindows[0].closeRequest = 1;
    mgr.update();
    ASSERT_EQ(mgr.textWindows.size(), 1u);
    EXPECT_STREQ(mgr.textWindows[0].lines[0].text, "second");

    const char* const answers[] = {"yes", "no", nullptr, "never"};
    EXPECT_EQ(mgr.putQuestion(false, 0, answers, 0.0f, 0.0f, 0.0f), 0);
    EXPECT_EQ(mgr.putQuestion(false, 0, answers, 0.0f, 0.0f, 0.0f), 1);
    EXPECT_EQ(mgr.getQuestionLineCount(0), 2);
    mgr.decideQuestion(0);
    mgr.update();
    EXPECT_EQ(mgr.questionWindows[0].state, kQuestionEnded);
    // An ended question stays in the list, where its result can still be read; only the removed
    // state, set here by hand, lets update drop it.
    mgr.questionWindows[0].state = kQuestionRemoved;
    mgr.update();
    EXPECT_EQ(mgr.questionWindows.size(), 1u);

    mgr.clear();
    EXPECT_TRUE(mgr.textWindows.empty());
    EXPECT_TRUE(mgr.questionWindows.empty());
}

TEST_F(MessageWindowMgr, CreationRefusesUnknownSlotsAndNullTexts)
{
    // Slot 1 is accepted further down, so 2 is the first index past the end.
    for (i32 slot : {-1, 2, 3, 100})
        EXPECT_EQ(mgr.createTextWindow(slot, -1, false, false), -1) << slot;
    EXPECT_EQ(mgr.createTextWindowWithText(0, 0.0f, 1.0f, 1.0f, 0, 0, 0, nullptr, 0.0f, 0.0f), -1);
    EXPECT_TRUE(mgr.textWindows.empty());

    const i32 w = mgr.createTextWindowWithText(1, 0.3f, 2.0f, 0.5f, 0, 0, 0, "hi", 5.0f, 6.0f);
    ASSERT_EQ(w, 0);
    const CTextWindow& t = mgr.textWindows[0];
    EXPECT_EQ(t.font, mgr.fonts[1].get());
    EXPECT_EQ(t.state, kTextWindowStatic);
    // The zeros passed at creation still give a window with no time limit.
    EXPECT_EQ(t.displayTime, -1);
    EXPECT_FLOAT_EQ(t.scaleX, 2.0f);
    EXPECT_FLOAT_EQ(t.x, 5.0f);

    // Lines stop at the first null entry.
    const char* const lines[] = {"one", "two", nullptr, "three"};
    const i32 w2 = mgr.createTextWindowWithLines(0, 0.0f, 1.0f, 1.0f, 60, true, false, lines, 0.0f, 0.0f);
    EXPECT_EQ(mgr.textWindows[w2].lines.size(), 2u);
    EXPECT_EQ(mgr.textWindows[w2].state, kTextWindowOpening);
}

TEST_F(MessageWindowMgr, SettersAndGettersIgnoreInvalidIndices)
{
    const i32 w = staticText("abc");
    mgr.setWindowSpacing(w, 2.0f, 3.0f);
    mgr.setWindowColours(w, 1, 2, 3, 4);
    // Neither 5 nor -1 names a window, and window 0 must keep the values set just before.
    mgr.setWindowSpacing(5, 9.0f, 9.0f);
    mgr.setWindowColours(-1, 9, 9, 9, 9);
    EXPECT_FLOAT_EQ(mgr.textWindows[0].characterSpacing, 2.0f);
    EXPECT_FLOAT_EQ(mgr.textWindows[0].lineSpacing, 3.0f);
    EXPECT_EQ(mgr.textWindows[0].colour[CTextWindow::kAlpha], 4);

    const char* const answers[] = {"GG22", "GG", nullptr};
    const i32 q = mgr.putQuestion(true, 1, answers, 12.7f, 34.9f, 0.1f);
    mgr.setQuestionCursor(q, 5);
    EXPECT_EQ(mgr.getQuestionCursor(q), 5);
    // In the narrow font G is 26 wide and 2 is 12, with 8 between characters: 26 + 26 + 12 + 12 +
    // 3 x 8 = 100.
    EXPECT_EQ(mgr.getQuestionLineWidth(q, 0), 100);
    EXPECT_EQ(mgr.getQuestionLineWidth(q, 2), 0);
    EXPECT_EQ(mgr.getQuestionLineHeight(q), 32);
    EXPECT_EQ(mgr.getQuestionLinePitch(q), 64);
    // Positions are cut to whole pixels, not rounded: 12.7 gives 12 and 34.9 gives 34.
    EXPECT_EQ(mgr.getQuestionX(q), 12);
    EXPECT_EQ(mgr.getQuestionY(q), 34);
    for (i32 bad : {-1, 1}) {
        mgr.setQuestionCursor(bad, 3);
        mgr.decideQuestion(bad);
        // 0 is a valid cursor, so a bad index is reported as -1 here, while the other getters
        // return 0.
        EXPECT_EQ(mgr.getQuestionCursor(bad), -1);
        EXPECT_EQ(mgr.getQuestionLineCount(bad), 0);
        EXPECT_EQ(mgr.getQuestionLineWidth(bad, 0), 0);
        EXPECT_EQ(mgr.getQuestionLineHeight(bad), 0);
        EXPECT_EQ(mgr.getQuestionLinePitch(bad), 0);
        EXPECT_EQ(mgr.getQuestionX(bad), 0);
        EXPECT_EQ(mgr.getQuestionY(bad), 0);
    }
    EXPECT_EQ(mgr.questionWindows[0].decided, 0);
}

TEST_F(MessageWindowMgr, FrameAnimationFollowsTheStyle)
{
    struct Case {
        u8 shown;
        i32 current;
        i32 style;
        i32 expect;
    };
    // The last digit is the phase (1 opening, 2 shown, 3 closing) and the tens digit the kind.
    // While shown, a style that matches the current kind goes to its shown animation and a
    // different kind starts with its opening, so 102 with style 1 gives 111. When not shown, the
    // style plays no part: the current kind closes, 102 giving 103 and 122 giving 123.
    const Case cases[] = {
        {1, 102, 3, 102}, // restarted
        {1, 102, 1, 111},
        {1, 102, 0, 102},
        {1, 102, 2, 121},
        {1, 101, 2, 122}, // an opening goes on to the style's shown animation
        {1, 113, 1, 111}, // after a closing the frame opens again
        {1, 112, 1, 112},
        {1, 122, 7, 121}, // other styles use kind 2 (and never match it)
        {1, 0, 0, 102},
        {0, 102, 1, 103},
        {0, 122, 3, 123},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " style " << c.style << " shown " << int(c.shown));
        mgr.frameShown = c.shown;
        frame->current = c.current;
        // Counting plays is what proves a restart, since in the first case 102 is set over 102 and
        // the number alone would not change.
        frame->plays = 0;
        frame->visible = false;
        mgr.setFrameAnimation(c.style);
        EXPECT_EQ(frame->current, c.expect);
        EXPECT_EQ(frame->plays, 1);
        EXPECT_TRUE(frame->visible);
    }
}

TEST_F(MessageWindowMgr, FrameCountdownWaitsForTheNewestWindowToOpen)
{
    mgr.frameShown = 1;
    frame->current = 112;
    mgr.frameTime = 30;
    const char* const lines[] = {"AB", nullptr}; // opens over 2 x 2 + 4 = 8 updates
    mgr.createTextWindowWithLines(0, 0.0f, 1.0f, 1.0f, -1, true, false, lines, 0.0f, 0.0f);
    for (int i = 0; i < 7; ++i)
        mgr.update();
    EXPECT_EQ(mgr.frameTime, 30);
    mgr.update(); // the window shows: counting starts
    EXPECT_EQ(mgr.frameTime, 29);
    // 29 less 28 leaves 1, so the frame is still in its shown animation; the next update reaches 0
    // and starts the closing one, 113.
    for (int i = 0; i < 28; ++i)
        mgr.update();
    EXPECT_EQ(frame->current, 112);
    mgr.update();
    EXPECT_EQ(mgr.frameTime, 0);
    EXPECT_EQ(frame->current, 113);

    // The flag drops once the closing animation has played out.
    mgr.update();
    EXPECT_EQ(mgr.frameShown, 1);
    // Setting 113 cleared this flag, which is why the update before left frameShown at 1.
    frame->done = true;
    mgr.update();
    EXPECT_EQ(mgr.frameShown, 0);
    EXPECT_FALSE(frame->visible);
}

TEST_F(MessageWindowMgr, DrawCollectsTheGlyphsOfVisibleWindows)
{
    staticText("ab");
    const char* const answers[] = {"c", nullptr};
    mgr.putQuestion(false, 0, answers, 0.0f, 0.0f, 0.0f);
    mgr.frameShown = 1;
    // The update lays out the glyphs that draw then collects, so it has to come first.
    mgr.update();
    mgr.draw();
    EXPECT_EQ(frame->draws, 1);
    // Two glyphs from the text window and one from the answer; the text comes first, as the
    // position of quad 0 shows.
    ASSERT_EQ(mgr.glyphQuads.size(), 3u);
    EXPECT_FLOAT_EQ(mgr.glyphQuads[0].x, 10.0f);
    EXPECT_FLOAT_EQ(mgr.glyphQuads[0].z, 0.5f);
    mgr.clear();
    mgr.draw();
    // Each draw builds the list afresh, so no quads remain from the windows just cleared.
    EXPECT_TRUE(mgr.glyphQuads.empty());
}

TEST_F(MessageWindowMgr, SetFontRefusesBadFilesAndNamesThem)
{
    RawFile file;
    std::snprintf(file.name, sizeof file.name, "font.plf");
    tools::Bytes bytes = tools::writePlfRaw(64, 64, 50, {{'A', 0, 0}});
    file.data = bytes.data();
    file.size = static_cast<u32>(bytes.size());
    // The message is sent to stderr only for this call so that it can be captured; the old mask is
    // put back before the checks.
    const u32 sinks = jn::base::sinkMask(2);
    jn::base::setSinkMask(2, jn::base::kSinkStderr);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(mgr.setFont(0, &file, nullptr));
    jn::base::setSinkMask(2, sinks);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("font.plf"), std::string::npos);
    // SetUp had installed a font in this slot, so a refused file also takes away the one that was
    // there.
    EXPECT_FALSE(mgr.fonts[0]->installed());

    bytes = texttest::fontFile({'A', 'B'});
    file.data = bytes.data();
    file.size = static_cast<u32>(bytes.size());
    EXPECT_TRUE(mgr.setFont(0, &file, nullptr));
    EXPECT_EQ(mgr.fonts[0]->glyphCount, 2);
    // The data pointer is still good here; the size alone must cause the refusal.
    file.size = 20; // shorter than the bytes before the header
    EXPECT_FALSE(mgr.setFont(0, &file, nullptr));
}
