/*
 * Checks where log messages go and how they look. Each level has its own sink mask, which is
 * global state, so tests switch a sink on, print, and set the mask back to 0 for the next test.
 * Level 3 and unknown levels end the process and are therefore run as death tests.
 */
#include "Core/Memory/juniper/base/jnLog.h"

#include "Host/win32/MessageBox.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using namespace jn::base;

void print(i32 level, const std::string& message, bool newline = true)
{
    jn::base::print(level, "file", 1, "function", message, newline);
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(JnLog, WritesNothingWhileEverySinkIsOff)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    for (int level = 0; level < 3; ++level)
        print(level, "quiet");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(JnLog, PrefixesEachLevel)
{
    struct Case {
        i32 level;
        bool newline;
        const char* expected;
    };
    const Case cases[] = {
        {0, true, "text\n"},
        {1, true, "[TRACE] text\n"},
        {2, false, "[WARNING] text"},
    };
    for (const Case& c : cases) {
        setSinkMask(c.level, kSinkStdout);
        testing::internal::CaptureStdout();
        print(c.level, "text", c.newline);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.expected) << "level " << c.level;
        setSinkMask(c.level, 0);
    }
}

// The message must be written as data: treated as a printf format, its percent signs would read
// arguments that don't exist.
TEST(JnLog, FileSinkWritesTheTextUnchanged)
{
    vwtest::TempDir dir(true);
    setSinkMask(0, kSinkFile);
    print(0, "100%s %d %n");
    print(0, "second", false);
    setSinkMask(0, 0);
    // Closing comes before reading, so that no buffered text is missing from the file.
    closeLogFile();
    EXPECT_EQ(readFile("log.txt"), "100%s %d %n\nsecond");
}

TEST(JnLog, MessageBoxSinkShowsAFatalErrorBox)
{
    std::vector<host::test::MessageBoxCall> boxes;
    host::test::setMessageBoxHandler([&](const host::test::MessageBoxCall& c) {
        boxes.push_back(c);
        return win32::IDOK;
    });
    setSinkMask(2, kSinkMessageBox);
    print(2, "shown");
    setSinkMask(2, 0);
    // The handler refers to the local vector and is removed before the ASSERT, which could leave
    // the test early.
    host::test::setMessageBoxHandler(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "[WARNING] shown\n");
    EXPECT_EQ(boxes[0].caption, "Fatal Error");
    EXPECT_EQ(boxes[0].type, win32::MB_ICONERROR);
}

TEST(JnLogDeathTest, ErrorEndsTheProcessAndSaysWhyWithEverySinkOff)
{
    // EXPECT_EXIT runs the statement in a child process and matches its stderr against a regular
    // expression, hence the escaped brackets.
    EXPECT_EXIT(print(3, "boom"), testing::ExitedWithCode(1), "\\[ERROR\\] boom");
}

// The bad level is itself reported as an error, with exit code 1, and its number is part of the
// text, such as "Wrong type 5".
TEST(JnLogDeathTest, UnknownLevelIsAFatalWrongType)
{
    for (i32 level : {5, -1})
        EXPECT_EXIT(print(level, "never shown"), testing::ExitedWithCode(1),
            "\\[ERROR\\] Wrong type " + std::to_string(level) + "\n");
}

} // namespace
