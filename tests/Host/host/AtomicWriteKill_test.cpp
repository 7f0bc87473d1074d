// An atomic write killed (SIGKILL) at each of its moments leaves the old file
// or the new one, never a mix, and the next write over it succeeds.

#include "Host/host/AtomicFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using host::test::AtomicWriteKillPoint;

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct KillCase {
    const char* name;
    bool newContentInPlace;
};

class AtomicWriteKill : public ::testing::TestWithParam<KillCase> {};

TEST_P(AtomicWriteKill, LeavesTheOldOrTheNewFileAndTheNextWriteWorks)
{
    AtomicWriteKillPoint point{};
    ASSERT_TRUE(host::test::atomicWriteKillPointNamed(GetParam().name, point));
    // The death test's child runs the test again from the start, so the
    // folder is one both find: under the test's own working folder.
    const std::filesystem::path dir = std::filesystem::current_path() / (std::string("kill_") + GetParam().name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string oldContent(7164, 'o');
    const std::string newContent(7164, 'n');
    std::ofstream(dir / "savedata.sav", std::ios::binary) << oldContent;
    const std::string path = (dir / "savedata.sav").string();

    EXPECT_EXIT(
        {
            // Another file is written whole while the point is armed.
            host::test::killAtAtomicWritePoint(point, "savedata.sav");
            if (!host::writeFileAtomically((dir / "other.ini").string(), "x", 1))
                _exit(3);
            host::writeFileAtomically(path, newContent.data(), newContent.size());
            _exit(4);
        },
        ::testing::KilledBySignal(SIGKILL), "");

    EXPECT_EQ(readFile(dir / "other.ini"), "x");
    const std::string after = readFile(path);
    EXPECT_EQ(after == newContent, GetParam().newContentInPlace);
    EXPECT_TRUE(after == oldContent || after == newContent) << "torn: " << after.size() << " bytes";

    const std::string next(100, 'z');
    EXPECT_TRUE(host::writeFileAtomically(path, next.data(), next.size()));
    EXPECT_EQ(readFile(path), next);
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(EachPoint, AtomicWriteKill,
    ::testing::Values(KillCase{"after-open", false}, KillCase{"after-half", false}, KillCase{"after-flush", false},
        KillCase{"after-rename", true}, KillCase{"after-folder-flush", true}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& c : n)
            if (c == '-')
                c = '_';
        return n;
    });

TEST(AtomicWriteKillPoint, OnlyTheFivePointNamesAreKnown)
{
    AtomicWriteKillPoint point{};
    for (const char* bad : {"", "none", "after", "AFTER-OPEN", "after-open "})
        EXPECT_FALSE(host::test::atomicWriteKillPointNamed(bad, point)) << bad;
}

} // namespace
