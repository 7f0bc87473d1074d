/*
 * Tests the Win32 profile functions on small ini files: how values are parsed and cut to a buffer,
 * how a read scope holds a file's text, and how a section write replaces one section. The tests
 * name their files without a path, and slurp opens them the same way, so they rely on
 * TempDir(true) making its directory the current one.
 */
#include "Host/win32/PrivateProfile.h"

#include "Host/host/AtomicFile.h"
#include "Host/host/ProfileReadScope.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {
std::string slurp(const std::string& path)
{
    // Binary mode keeps each \r\n as it is, so the comparisons cover line ends too. A file that
    // cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

TEST(PrivateProfile, ReadsKeysCaseInsensitivelyWithLeadingIntegers)
{
    vwtest::TempDir dir(true);
    // Width=5 stands under another section and must not be found. The spaces around width and 1920
    // are dropped.
    dir.write("a.ini", "[Other]\r\nWidth=5\r\n[settings]\r\n width = 1920 \r\nHeight=12abc\r\nBad=abc\r\n"
                       "Neg=-3\r\nName=\"quoted\"\r\nEmpty=\r\nBlank= \t\r\n");
    EXPECT_EQ(win32::GetPrivateProfileIntA("Settings", "WIDTH", 7, "a.ini"), 1920u);
    EXPECT_EQ(win32::GetPrivateProfileIntA("Settings", "Height", 7, "a.ini"), 12u);
    EXPECT_EQ(win32::GetPrivateProfileIntA("Settings", "Bad", 7, "a.ini"), 0u);
    // The result is unsigned, so -3 comes back wrapped and the cast restores it.
    EXPECT_EQ(static_cast<int>(win32::GetPrivateProfileIntA("Settings", "Neg", 7, "a.ini")), -3);
    EXPECT_EQ(win32::GetPrivateProfileIntA("Settings", "Missing", 7, "a.ini"), 7u);
    // An empty or blank value gives the default, 7, while text without leading digits, as in Bad,
    // gives 0.
    EXPECT_EQ(win32::GetPrivateProfileIntA("Settings", "Empty", 7, "a.ini"), 7u);
    EXPECT_EQ(win32::GetPrivateProfileIntA("Settings", "Blank", 7, "a.ini"), 7u);
    EXPECT_EQ(win32::GetPrivateProfileIntA("Settings", "Width", 7, "missing.ini"), 7u);

    char buf[8];
    // The quotes are dropped, and the count of 6 leaves out the terminator.
    EXPECT_EQ(win32::GetPrivateProfileStringA("Settings", "name", "d", buf, sizeof buf, "a.ini"), 6u);
    EXPECT_STREQ(buf, "quoted");
    // Eight bytes hold seven characters and the terminator, so default-long ends after default.
    win32::GetPrivateProfileStringA("Settings", "none", "default-long", buf, sizeof buf, "a.ini");
    EXPECT_STREQ(buf, "default") << "cut to the buffer";
    EXPECT_EQ(win32::GetPrivateProfileStringA("Settings", "empty", "d", buf, sizeof buf, "a.ini"), 0u);
    EXPECT_STREQ(buf, "") << "a present key's empty string is its value";
}

// Inside a read scope the reads answer from the text read when it began; a
// write through the profile functions, or the scope's end, goes back to the file.
TEST(PrivateProfile, AReadScopeReadsTheFileOnce)
{
    vwtest::TempDir dir(true);
    dir.write("e.ini", "[Settings]\r\nA=1\r\n");
    {
        host::ProfileReadScope scope("e.ini");
        EXPECT_TRUE(scope.exists());
        dir.write("e.ini", "[Settings]\r\nA=2\r\n");
        EXPECT_EQ(win32::GetPrivateProfileIntA("settings", "a", 0, "e.ini"), 1u);
        EXPECT_EQ(win32::GetPrivateProfileIntA("Settings", "A", 0, "./e.ini"), 2u) << "another name reads the file";
        // The written \0 and the literal's own terminator make the double null that ends the list
        // of lines.
        ASSERT_TRUE(win32::WritePrivateProfileSectionA("Settings", "A=3\0", "e.ini"));
        EXPECT_EQ(win32::GetPrivateProfileIntA("Settings", "A", 0, "e.ini"), 3u);
        EXPECT_FALSE(host::ProfileReadScope("missing.ini").exists());
    }
    dir.write("e.ini", "[Settings]\r\nA=4\r\n");
    EXPECT_EQ(win32::GetPrivateProfileIntA("Settings", "A", 0, "e.ini"), 4u);
}

TEST(PrivateProfile, SectionWriteReplacesOnlyThatSection)
{
    vwtest::TempDir dir(true);
    dir.write("b.ini", "[Keep]\r\nA=1\r\n[Settings]\r\nOld=2\r\n[Tail]\r\nB=3\r\n");
    // One string with line ends inside it, which must come out as two lines with no blank line
    // added.
    const char data[] = "X=1\r\nY=2\r\n\0";
    ASSERT_TRUE(win32::WritePrivateProfileSectionA("Settings", data, "b.ini"));
    EXPECT_EQ(slurp("b.ini"), "[Keep]\r\nA=1\r\n[Settings]\r\nX=1\r\nY=2\r\n[Tail]\r\nB=3\r\n");

    // Neither the file nor the section exists yet, so the write makes both and adds the \r\n that
    // the data lacks.
    ASSERT_TRUE(win32::WritePrivateProfileSectionA("New", "K=v\0", "c.ini"));
    EXPECT_EQ(slurp("c.ini"), "[New]\r\nK=v\r\n");
}

TEST(PrivateProfile, FailedWriteLeavesTheOldFile)
{
    vwtest::TempDir dir(true);
    dir.write("d.ini", "[Settings]\r\nA=1\r\n");
    host::test::failNextAtomicWrites(1);
    EXPECT_FALSE(win32::WritePrivateProfileSectionA("Settings", "A=2\0", "d.ini"));
    EXPECT_EQ(slurp("d.ini"), "[Settings]\r\nA=1\r\n");
}
