// vwdata info on area files and the map list: what the loader would make of
// them, and what it refuses.
#include "support/TempDir.h"
#include "writers/AreaWriter.h"
#include "writers/MapTableWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace {

// What one run of the tool left behind: its exit code, or -1 when a signal ended it, and the full
// text of both output streams.
struct InfoRun {
    int status;
    std::string out;
    std::string err;
};

// Writes the bytes into the test's folder under the given name, runs the tool on that file through
// the shell and reads back the two redirected streams. VW_BUILD_DIR must be set in the
// environment.
InfoRun info(const vwtest::TempDir& dir, const std::string& name, const tools::Bytes& bytes)
{
    dir.write(name, bytes.data(), bytes.size());
    const std::string cmd = std::string(std::getenv("VW_BUILD_DIR")) + "/vwdata info '" + (dir / name).string()
        + "' > '" + (dir / "out.txt").string() + "' 2> '" + (dir / "err.txt").string() + "'";
    const int status = std::system(cmd.c_str());
    auto text = [&](const char* f) {
        std::ifstream in(dir / f);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    // std::system returns a wait status, not the exit code, so it has to be unpacked before a test
    // can compare it with 0 or 1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text("out.txt"), text("err.txt")};
}

TEST(VwdataArea, InfoShowsTheLayoutStatuesAndKindsAndNamesWhatIsRefused)
{
    vwtest::TempDir dir;
    tools::AreaDescription a;
    a.width = 2;
    a.height = 1;
    a.startX = 64;
    tools::AreaObject statue;
    statue.kind = 3;
    statue.resourceId = 4007;
    statue.variables[0] = 9;
    statue.x = 10;
    // Both objects start as copies of the statue; the second then becomes kind 2, which is why the
    // item count below is 1.
    a.objects = {statue, statue};
    a.objects[1].kind = 2;
    a.objects[1].resourceId = 3001;
    const tools::Bytes good = tools::writeArea(a);
    const InfoRun ok = info(dir, "a.vlwk", good);
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_NE(ok.out.find("area, 2 x 1 blocks, start (64, 0)"), std::string::npos) << ok.out;
    EXPECT_NE(ok.out.find("statue 9 at (10, 0)"), std::string::npos) << ok.out;
    EXPECT_NE(ok.out.find("item       1"), std::string::npos) << ok.out;

    tools::Bytes bad = good;
    // The rest of the bytes stay those of the accepted file, so the refusal can only come from
    // this one.
    bad[24] = 16; // a bank of 16 bytes without images
    const InfoRun refused = info(dir, "b.vlwk", bad);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("area refused: an image bank without images"), std::string::npos) << refused.err;

    tools::MapListEntry town;
    town.id = 1000;
    town.name = "town";
    const InfoRun list = info(dir, "MapListDataBase.dat", tools::writeMapList({town}));
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_NE(list.out.find("1000  town"), std::string::npos) << list.out;
}

} // namespace
