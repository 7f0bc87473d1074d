// vwdata build-sample refuses broken sample sources with a message that
// names the source and its line, and writes nothing half-made.
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// One case: the sample source to replace, its whole new text, and the words that must appear
// somewhere in the tool's error output.
struct Broken {
    const char* file; // under the sample folder, replaced by `text`
    const char* text;
    const char* message;
};

const Broken kBroken[] = {
    {"images.txt", "a.tga tga32 0 8 solid ffffffff\n", "images.txt:1: size out of range"},
    {"images.txt", "# sprites\na.tga png 8 8 solid ffffffff\n", "images.txt:2: unknown image format png"},
    {"images.txt", "a.tga tga32 8 8 solid white\n", "images.txt:1: not a colour (AARRGGBB): white"},
    {"images.txt", "a.dds dxt1 6 6 solid ffffffff\n", "images.txt:1: dxt1 needs a size in multiples of 4"},
    {"tables/ItemConsumeDataBase.txt", "table 8\n1 2 3\n", "ItemConsumeDataBase.txt:2: record longer than the stride"},
    {"tables/ItemConsumeDataBase.txt", "table 16\nx 2\n", "ItemConsumeDataBase.txt:2: not an integer: x"},
    {"tables/ItemConsumeDataBase.txt", "rows 16\n", "ItemConsumeDataBase.txt:1: expected table, sounds or strings"},
    {"tables/SoundDataBase.txt", "sounds\n1 a_name_of_twenty_chars 0\n", "SoundDataBase.txt:2: sound name longer than 19"},
    {"tables/StringListDataBase_en.txt", "strings\n1 \"no end\n", "StringListDataBase_en.txt:2: unterminated quoted text"},
    {"sounds.txt", "effect door hum 1 440 0.5\n", "sounds.txt:1: unknown signal hum"},
    {"sounds.txt", "effect door tone 0 440 0.5\n", "sounds.txt:1: length out of range"},
    {"animations.txt", "anim 100 10 0 0 0 0 0\n", "animations.txt:1: anim before any pxd or lzs line"},
    {"animations.txt", "pxd a.pxd longer_name 8 8 checker ffffffff ff000000 2\n", "animations.txt:1: object names have at most 8"},
    {"animations.txt", "pxd a.pxd a 8 8 checker ffffffff ff000000 2\n", "a.pxd: no animations"},
    {"animations.txt", "variant s 1 checker ffffffff ff000000 2\n", "animations.txt:1: variant before any pxd or lzs line"},
    {"animations.txt", "pxd a.pxd a 8 8 checker ffffffff ff000000 2\nanim 1 1 0 0 0 0 0\nvariant s 1 checker ffffffff ff000000 2\n",
        "animations.txt:3: variant lines come before the file's anim lines"},
    {"animations.txt", "pxd a.pxd a 8 8 checker ffffffff ff000000 2\nanim 1 1 0 0 0 0 0 once part\n",
        "animations.txt:2: no variant set part"},
    {"animations.txt", "pxd a.pxd a 8 8 checker ffffffff ff000000 2\nlocator Hint 0 0\n",
        "animations.txt:2: locator before any anim line"},
    {"animations.txt", "pxd a.pxd a 8 8 solid ffffffff\npicture 8 8 solid ff000000\n",
        "animations.txt:2: picture before any variant or anim line"},
    {"animations.txt",
        "pxd a.pxd a 8 8 solid ffffffff\nanim 1 1 0 0 0 0 0\npicture 8 8 solid ff000000\npicture 8 8 solid ff000000\n",
        "animations.txt:4: the animation has its picture already"},
    {"animations.txt", "pxd a.pxd a 64 32 solid ffffffff\ntext centre 0 0 24 ff000000 \"Options\"\n",
        "animations.txt:2: outside the 64 x 32 picture"},
    {"animations.txt", "pxd a.pxd a 64 32 solid ffffffff\ntext right 0 0 24 ff000000 \"a\"\n",
        "animations.txt:2: a text is aligned left or centre, not right"},
    {"animations.txt", "pxd a.pxd a 64 32 solid ffffffff\nbox 20 0 40 8 ff000000\n",
        "animations.txt:2: outside the 64 x 32 picture"},
    {"animations.txt",
        "pxd a.pxd a 8 8 solid ff000000\nvariant s 1 solid ff000000\nvariant s 2 solid ff000000\n"
        "picture 16 8 solid ff000000\nanim 1 1 0 0 0 0 0 s\n",
        "animations.txt:5: the variants of set s differ in size"},
    {"animations.txt", "pxd a.pxd a 8 8 solid ffffffff\nanim 1 1 0 0 0 0 0\nanim 2 1 0 0 0 0 0\npicture as 1\n",
        "animations.txt:4: no earlier animation 1 with a picture of its own"},
    {"animations.txt", "pxd a.pxd a 64 32 solid ffffffff\nanim 1 1 0 0 0 0 0\ntext left 0 0 8 ff000000 \"a\"\n",
        "animations.txt:3: text without a picture to paint into"},
    {"images.txt", "text left 0 0 24 ff000000 \"a\"\n", "images.txt:1: text before any image"},
    {"images.txt", "a.tga tga32 60 60 solid ff000000\ncell 0 24 ffffffff \"Esc\"\n",
        "images.txt:2: cell before the image's grid"},
    {"fonts.txt", "font f.plf f.tga 64 32 512 /nonexistent/face.ttf\n", "fonts.txt:1: cannot render the font"},
    {"scripts/startup.lua", "function game_startup(\n", "scripts:"},
    {"areas/home.txt", "block 0 0 ff000000\n", "home.txt:1: the first line is"},
    {"areas/home.txt", "area 2 2 0 0 ff000000\nwall 2 0 1 0 0 0 9 9\n", "home.txt:2: block outside the grid"},
    {"areas/home.txt", "area 1 1 0 0 ff000000\nobject 1 2 3 4 move=1/2\n", "home.txt:2: a point is X/Y/Z"},
    {"areas/home.txt", "area 4 4 0 0 ff000000\nground 1 1 4 2\n", "home.txt:2: ground from one block of the grid"},
    {"areas/home.txt", "area 4 4 0 0 ff000000\nground 2 1 1 2\n", "home.txt:2: ground from one block of the grid"},
    {"areas/home.txt", "like home\n", "areas that are like each other in a circle"},
    {"areas/maps.txt", "maps\nmap 1 a_map_name_of_thirty_two_chars_x\n", "maps.txt:2: map name longer than 31"},
};

// A file that can't be opened reads as an empty string, so a missing error file fails the message
// check and does not stop the test with an exception.
std::string readText(const fs::path& p)
{
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each broken source is its own case: a build goes as far as the broken
// file, and the whole sample takes a while to build under the sanitizers.
class VwdataBuildSampleBroken : public testing::TestWithParam<Broken> {};

// Builds a copy of the sample in which one file is broken, then checks the exit code, the message
// and what is left in the output folder. Both VW_BUILD_DIR and VW_TEST_SOURCE_DIR must be set.
TEST_P(VwdataBuildSampleBroken, IsNamedWithItsLine)
{
    const Broken& b = GetParam();
    SCOPED_TRACE(b.message);
    const std::string vwdata = std::string(std::getenv("VW_BUILD_DIR")) + "/vwdata";
    const fs::path sample = fs::path(std::getenv("VW_TEST_SOURCE_DIR")) / "sample";
    vwtest::TempDir dir;
    // The sample is copied first because the next step overwrites a file in it; working on the
    // source tree would spoil the sample for the other cases.
    fs::copy(sample, dir / "sample", fs::copy_options::recursive);
    // Replaces the whole file, so the line numbers in the expected message refer to the case's
    // text alone. The other sources stay valid, which leaves this file as the only reason to
    // refuse.
    dir.write("sample/" + std::string(b.file), b.text);
    const std::string cmd = "'" + vwdata + "' build-sample '" + (dir / "sample").string() + "' '"
        + (dir / "out").string() + "' 2> '" + (dir / "err.txt").string() + "'";
    const int status = std::system(cmd.c_str());
    // A tool that crashed has no exit code to compare, so this stops the case before the next line
    // could misread the status.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string err = readText(dir / "err.txt");
    // A search and not a comparison: the tool may print a path or other words around the expected
    // text.
    EXPECT_NE(err.find(b.message), std::string::npos) << err;
    // No entry directly in the output folder may carry the .part ending. The iterator throws when
    // the folder does not exist, so the case also relies on the build having created it before the
    // broken source stopped it.
    for (const auto& e : fs::directory_iterator(dir / "out"))
        EXPECT_NE(e.path().extension(), ".part") << e.path();
}

// Makes one test of each row in the table, so a new broken source needs only a new row. Tests are
// numbered by position, and a row put in the middle shifts the numbers after it.
INSTANTIATE_TEST_SUITE_P(Sources, VwdataBuildSampleBroken, testing::ValuesIn(kBroken));

} // namespace
