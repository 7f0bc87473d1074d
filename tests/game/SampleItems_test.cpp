// The town's things through the real binary: a stone picked up by the pond
// is counted, the item ring makes it ready and a throw lowers the count and
// puts it on the map, where it flies the way the player faces and is gone
// after its time; the bell charm found on the way up is equipped at the
// statue's talisman screen; the statue saves the game with the player's
// place, and the next run continues from what it wrote.
//
// The sample data gets two scripts of the test's own: a protagonist that
// walks four pixels a frame on the arrows and has the sample's hand (the
// sample's own protagonist script is another part of the game), and a town
// entry that puts the protagonist where the saved game continues. Each run
// continues a save that the test writes, placed on the crossroads.

#include "game/GameProcess.h"
#include "game/ReplayScript.h"
#include "game/SampleData.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kPlayerScript = R"(-- The test's protagonist: four pixels a frame on the arrows, and the hand.
Include("sample_common")
Include("sample_hand")

function player_2100_initialize()
  sample_load_and_show(1)
end

function player_2100_update()
  while true do
    local dx, dy = 0, 0
    if VwPadIsPress(VW_INPUT_LEFT) == 1 then dx = dx - 4 end
    if VwPadIsPress(VW_INPUT_RIGHT) == 1 then dx = dx + 4 end
    if VwPadIsPress(VW_INPUT_UP) == 1 then dy = dy - 4 end
    if VwPadIsPress(VW_INPUT_DOWN) == 1 then dy = dy + 4 end
    if dx ~= 0 or dy ~= 0 then
      VwCharacterSetDirection(5 + (dx > 0 and 1 or (dx < 0 and -1 or 0)) + (dy < 0 and 3 or (dy > 0 and -3 or 0)))
      VwCharacterMove(dx, dy, 0)
    end
    sample_hand()
    Yield()
  end
end
)";

constexpr const char* kTownScript = R"(-- The test's town entry: the protagonist where the saved game continues.
Include("sample_common")

function town()
  VwGameDataSetFlag(1, sample_flag_minimap_marks)
  local x, y = VwMapGetRestartPoint()
  sample_put_protagonist(x, y)
end
)";

// Default keyboard bindings.
const std::string kDecide = "key=44";     // Z: Decide and Action
const std::string kCancel = "key=45";     // X
const std::string kUseItem = "key=46";    // C
const std::string kOpenItem = "key=47";   // V
const std::string kUp = "key=200", kLeft = "key=203", kRight = "key=205", kDown = "key=208";

constexpr int kCharmFlag = 23327; // found flag of the bell charm (item 3327)

// The save image's places (all bytes inverted on disk).
constexpr size_t kSaveSize = 7164, kLocationAt = 7104, kPlaceStateAt = 7152;

std::vector<unsigned char> readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<unsigned char> image(const std::vector<unsigned char>& file)
{
    std::vector<unsigned char> out(file);
    for (unsigned char& b : out)
        b = static_cast<unsigned char>(~b);
    return out;
}

template <class T>
T at(const std::vector<unsigned char>& image, size_t offset)
{
    T v;
    std::memcpy(&v, image.data() + offset, sizeof v);
    return v;
}

// A save that continues in the town at (x, y), everything else zero.
void writeTownSave(const fs::path& path, float x, float y)
{
    std::vector<unsigned char> img(kSaveSize, 0);
    std::memcpy(img.data() + kLocationAt, "town", 4);
    std::memcpy(img.data() + kLocationAt + 32, &x, sizeof x);
    std::memcpy(img.data() + kLocationAt + 36, &y, sizeof y);
    const std::vector<unsigned char> file = image(img);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
}

// Boot on the save, the title's press and Start: play in the town by frame 500.
vwtest::ReplayScript continueIntoTown()
{
    vwtest::ReplayScript s;
    s.line("report flag " + std::to_string(kCharmFlag)).line("report item 3001").line("report item 3327");
    s.tap(400, kDecide).tap(460, kDecide);
    return s;
}

class SampleItems : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_sample.buildWithScripts({{"player", kPlayerScript}, {"town", kTownScript}});
    }
    static void TearDownTestSuite() { s_sample.drop(); }

    struct Run : vwtest::ReplayProcess {
        Run()
        {
            s_sample.copyTo(*work);
            writeTownSave(save(), 768.0f, 512.0f);
        }
        fs::path save() const { return *work / "savedata" / "savedata.sav"; }
        // Plays the session to its end; false when the run did not end cleanly.
        void play(const vwtest::ReplayScript& session)
        {
            fs::remove_all(*work / "replay");
            start(session);
            ASSERT_TRUE(game->started());
            // A long session under the sanitizers on a busy machine: the
            // deadline only stops a run that hangs.
            ASSERT_EQ(game->exitStatus(900), 0) << game->stderrText();
            EXPECT_FALSE(vwtest::hasSanitizerReport(game->stderrText())) << game->stderrText();
        }
        vwtest::ReplayReport report(unsigned frame) const
        {
            vwtest::ReplayReport r;
            EXPECT_TRUE(r.load(vwtest::reportPath(*work, frame, "txt"))) << "frame " << frame;
            return r;
        }
    };

    static vwtest::BuiltSample s_sample;
};

vwtest::BuiltSample SampleItems::s_sample;

using vwtest::Point;

Point playerOf(const vwtest::ReplayReport& r) { return vwtest::pointOf(r["player"]); }

// "thrown" lists the count, then number, x and y of each.
struct Thrown {
    int count = -1;
    int number = 0;
    Point at;
};

Thrown thrownOf(const vwtest::ReplayReport& r)
{
    Thrown t;
    std::istringstream(r["thrown"]) >> t.count >> t.number >> t.at.x >> t.at.y;
    return t;
}

TEST_F(SampleItems, AStonePickedUpIsCountedAndAThrowLowersTheCountAndPutsItOnTheMap)
{
    vwtest::ReplayScript s = continueIntoTown();
    s.mark(500);
    s.tap(520, kLeft, 79);  // to (452, 512)
    s.tap(600, kUp, 8);     // to (452, 480), facing the stone at (450, 420)
    s.mark(615);
    s.tap(620, kDecide);    // Action: picked up
    s.mark(630);
    s.tap(630, kDecide);    // nothing more lies there
    s.mark(640);
    s.tap(645, kRight, 1);  // facing east
    s.tap(660, kOpenItem);  // the ring of consumables, the stone ready
    s.tap(680, kOpenItem);  // chosen
    s.mark(700);
    s.tap(710, kUseItem);   // thrown
    s.mark(714).mark(740);
    s.mark(960);            // its time on the ground (3 seconds) is over
    s.quit(970);

    Run run;
    run.play(s);
    const vwtest::ReplayReport start = run.report(500), facing = run.report(615), picked = run.report(630),
                               again = run.report(640), chosen = run.report(700), flying = run.report(714),
                               landed = run.report(740), later = run.report(960);
    EXPECT_EQ(start["scene"], "game 2");
    EXPECT_NE(start["area"].find("town"), std::string::npos) << start["area"];
    EXPECT_EQ(start["player"], "768.000 512.000 0.000");
    EXPECT_EQ(facing["player"], "452.000 480.000 0.000");
    EXPECT_EQ(facing.item(3001), "0");
    EXPECT_EQ(picked.item(3001), "1");
    EXPECT_EQ(again.item(3001), "1") << "the stone was picked up once";
    EXPECT_EQ(chosen.item(3001), "1") << "choosing it on the ring spends nothing";
    EXPECT_EQ(thrownOf(chosen).count, 0);

    // The throw: one fewer, and the stone on the map, leaving the player's
    // place eastward and landing its throw distance (160) away.
    EXPECT_EQ(flying.item(3001), "0");
    const Point player = playerOf(landed);
    EXPECT_EQ(player.x, 456.0);
    const Thrown inFlight = thrownOf(flying), down = thrownOf(landed);
    ASSERT_EQ(inFlight.count, 1) << flying["thrown"];
    EXPECT_EQ(inFlight.number, 3001);
    EXPECT_GE(inFlight.at.x, player.x);
    EXPECT_LT(inFlight.at.x, player.x + 160.0);
    ASSERT_EQ(down.count, 1) << landed["thrown"];
    EXPECT_DOUBLE_EQ(down.at.x, player.x + 160.0);
    EXPECT_DOUBLE_EQ(down.at.y, player.y);
    EXPECT_EQ(landed.item(3001), "0");
    EXPECT_EQ(thrownOf(later).count, 0) << later["thrown"];
}

// The route from the crossroads: up to the charm, on up and left to the
// statue, its talisman screen (the charm equipped), then its save.
vwtest::ReplayScript charmAndStatue()
{
    vwtest::ReplayScript s = continueIntoTown();
    s.mark(510);
    s.tap(520, kUp, 28);    // to (768, 400), facing the charm at (768, 340)
    s.tap(560, kDecide);    // found
    s.mark(580);
    s.tap(590, kUp, 35);    // to (768, 260)
    s.tap(630, kLeft, 17);  // to (700, 260)
    s.tap(650, kUp, 1);     // to (700, 256), facing the statue at (700, 200)
    s.tap(670, kDecide);    // the statue's question
    s.tap(690, kRight);     // "Charms"
    s.tap(710, kDecide);    // the talisman screen
    s.mark(725);
    s.tap(740, kDown);      // the bell charm
    s.tap(760, kDecide);    // its details and question
    s.tap(790, kLeft);      // yes
    s.tap(810, kDecide);    // equipped
    s.mark(830);
    s.tap(840, kCancel);    // the screen closes
    s.mark(860);
    s.tap(880, kDecide);    // the statue's question again
    s.tap(910, kDecide);    // "Record"
    s.mark(940);
    s.quit(950);
    return s;
}

TEST_F(SampleItems, TheCharmIsEquippedAtTheStatueWhoseSaveTheNextRunContinuesFrom)
{
    Run run;
    const std::vector<unsigned char> before = readBytes(run.save());
    run.play(charmAndStatue());
    const vwtest::ReplayReport start = run.report(510), found = run.report(580), screen = run.report(725),
                               equipped = run.report(830), back = run.report(860), saved = run.report(940);
    EXPECT_EQ(start["player"], "768.000 512.000 0.000");
    EXPECT_EQ(start.item(3327), "0");
    EXPECT_EQ(start.flag(kCharmFlag), "0");
    EXPECT_EQ(found.item(3327), "1");
    EXPECT_EQ(found.flag(kCharmFlag), "1") << "found: the talisman screen lists it";

    EXPECT_EQ(screen["menu"], "kind 7") << "the talisman screen";
    EXPECT_EQ(screen["talisman"], "0");
    EXPECT_EQ(equipped["talisman"], "1");
    EXPECT_EQ(back["menu"], "-");
    EXPECT_EQ(back["scene"], "game 2");
    EXPECT_EQ(back["talisman"], "1");
    const Point place = playerOf(saved);
    EXPECT_EQ(saved["player"], "700.000 256.000 0.000");

    // What the statue wrote: the town and the player's place, the charm worn
    // and found.
    const std::vector<unsigned char> file = readBytes(run.save());
    ASSERT_EQ(file.size(), kSaveSize);
    ASSERT_NE(file, before) << "the statue saved nothing";
    const std::vector<unsigned char> img = image(file);
    EXPECT_STREQ(reinterpret_cast<const char*>(img.data() + kLocationAt), "town");
    EXPECT_EQ(at<float>(img, kLocationAt + 32), float(place.x));
    EXPECT_EQ(at<float>(img, kLocationAt + 36), float(place.y));
    EXPECT_EQ(at<std::int32_t>(img, kPlaceStateAt), 1) << "the equipped talisman";
    EXPECT_EQ(img[kCharmFlag / 8] >> (7 - kCharmFlag % 8) & 1, 1);

    // The next run continues there with the charm found and worn.
    vwtest::ReplayScript next = continueIntoTown();
    next.mark(600).quit(610);
    run.play(next);
    const vwtest::ReplayReport continued = run.report(600);
    EXPECT_EQ(continued["scene"], "game 2");
    EXPECT_NE(continued["area"].find("town"), std::string::npos) << continued["area"];
    EXPECT_EQ(continued["player"], saved["player"]);
    EXPECT_EQ(continued["talisman"], "1");
    EXPECT_EQ(continued.item(3327), "1");
    EXPECT_EQ(continued.flag(kCharmFlag), "1");
}

} // namespace
