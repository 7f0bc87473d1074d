// The real game binary on the sample game data, headless: it boots through
// the stand-in boot scene, runs 600 frames showing the animations, both text
// windows and a sprite of each texture format, and ends on SIGTERM with
// status 0 and settings.ini written. With any one data file deleted or cut to
// half its size it names the file or runs on without it: never a crash, a
// hang or a sanitizer report.

#include "game/GameProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>

namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The back buffer the game dumped: a binary PPM.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    bool load(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::string magic;
        int maxValue = 0;
        in >> magic >> width >> height >> maxValue;
        in.get();
        if (magic != "P6" || width <= 0 || height <= 0 || maxValue != 255)
            return false;
        rgb.resize(size_t(width) * size_t(height) * 3);
        in.read(reinterpret_cast<char*>(rgb.data()), std::streamsize(rgb.size()));
        return bool(in);
    }

    // The pixel under a point of the 960 x 544 logical screen, which fills
    // the back buffer (the window is 16:9).
    const unsigned char* at(double x, double y) const
    {
        const int px = int(x * width / 960.0), py = int(y * height / 544.0);
        return &rgb[(size_t(py) * size_t(width) + size_t(px)) * 3];
    }

    // How many pixels of the logical rectangle lie within `tolerance` of the colour.
    int count(double x0, double y0, double x1, double y1, unsigned colour, int tolerance) const
    {
        int n = 0;
        for (double y = y0; y < y1; y += 2)
            for (double x = x0; x < x1; x += 2)
                n += near(at(x, y), colour, tolerance) ? 1 : 0;
        return n;
    }

    // The frame rows and columns that a logical rectangle covers.
    int column(double x) const { return int(x * width / 960.0); }
    int row(double y) const { return int(y * height / 544.0); }
    // Glyph ink (white over the dark clear colour) at a pixel of the frame.
    bool ink(int px, int py, int atLeast) const
    {
        const unsigned char* p = &rgb[(size_t(py) * size_t(width) + size_t(px)) * 3];
        return p[0] >= atLeast && p[1] >= atLeast && p[2] >= atLeast;
    }
    // Every frame pixel of the logical rectangle that holds any ink at all.
    int faintInk(double x0, double y0, double x1, double y1) const
    {
        int n = 0;
        for (int py = row(y0); py < row(y1); ++py)
            for (int px = column(x0); px < column(x1); ++px)
                n += ink(px, py, 96) ? 1 : 0;
        return n;
    }

    // The glyphs of a text line as runs of inked columns, each with its
    // lowest inked frame row.
    struct Glyph {
        int left, right, bottom;
    };
    std::vector<Glyph> glyphs(double x0, double y0, double x1, double y1) const
    {
        std::vector<Glyph> out;
        bool inGlyph = false;
        for (int px = column(x0); px < column(x1); ++px) {
            int bottom = -1;
            for (int py = row(y0); py < row(y1); ++py)
                if (ink(px, py, 128))
                    bottom = py;
            if (bottom < 0) {
                inGlyph = false;
                continue;
            }
            if (!inGlyph)
                out.push_back({px, px, bottom});
            inGlyph = true;
            out.back().right = px;
            out.back().bottom = std::max(out.back().bottom, bottom);
        }
        return out;
    }

    static bool near(const unsigned char* p, unsigned rgbColour, int tolerance)
    {
        const int want[3] = {int(rgbColour >> 16 & 0xFF), int(rgbColour >> 8 & 0xFF), int(rgbColour & 0xFF)};
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(p[c]) - want[c]) > tolerance)
                return false;
        return true;
    }
};

class SampleRun : public ::testing::Test {
protected:
    // The sample data is built once, by the data tool, as the build does.
    static void SetUpTestSuite()
    {
        s_data = new vwtest::TempDir();
        const std::string build = std::getenv("VW_BUILD_DIR");
        const std::string source = std::getenv("VW_TEST_SOURCE_DIR");
        const std::string cmd = "'" + build + "/vwdata' build-sample '" + source + "/sample' '"
            + (s_data->path() / "gamedata").string() + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    static void TearDownTestSuite()
    {
        delete s_data;
        s_data = nullptr;
    }

    static fs::path gamedata() { return s_data->path() / "gamedata"; }

    // The files the game reads. The areas and the map tables are in the
    // data already, but nothing the stand-in boot scene runs opens them.
    static std::vector<std::string> dataFiles()
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(gamedata())) {
            const std::string name = e.path().filename().string();
            if (e.path().extension() == ".vlwk" || name.rfind("Map", 0) == 0)
                continue;
            names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // A folder to run the game in, with its own copy of the data.
    static void copyData(const vwtest::TempDir& work)
    {
        fs::copy(gamedata(), work / "gamedata", fs::copy_options::recursive);
    }

    void runWithEachFileBroken(bool truncate);

    static vwtest::TempDir* s_data;
};

vwtest::TempDir* SampleRun::s_data = nullptr;

TEST_F(SampleRun, ShowsAnimationsTextAndEverySpriteFormatThenEndsCleanlyOnSigterm)
{
    vwtest::TempDir work, locks;
    copyData(work);
    const fs::path dump = work / "frame.ppm";
    vwtest::GameProcess game({locks.path().string(), work.path().string(),
        {{"VW_LOG_SINKS", "0x10,0x12,0x12,0x12"}, {"VW_STANDIN_FRAME_DUMP", dump.string()},
            {"VW_STANDIN_DUMP_FRAME", "600"}}});
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitFor("stand-in frame dump written")) << game.stderrText();
    game.terminate();
    EXPECT_EQ(game.exitStatus(), 0) << game.stderrText();
    EXPECT_FALSE(vwtest::hasSanitizerReport(game.stderrText())) << game.stderrText();

    EXPECT_TRUE(fs::exists(work / "settings.ini"));
    const std::string log = readText(work / "log.txt");
    EXPECT_NE(log.find("start-up script finished"), std::string::npos) << log;
    EXPECT_NE(log.find("stand-in boot scene showing"), std::string::npos) << log;
    EXPECT_EQ(log.find("[WARNING]"), std::string::npos) << log;
    EXPECT_EQ(log.find("[ERROR]"), std::string::npos) << log;

    Picture frame;
    ASSERT_TRUE(frame.load(dump));
    // Each sprite's inside, in its file's colour (the border is white).
    struct Sprite {
        const char* format;
        unsigned rgb;
    };
    const Sprite sprites[] = {
        {"tga 32-bit", 0xE04040},
        {"tga grey", 0x909090},
        {"tga colour-mapped", 0x40E040},
        {"dds 32-bit", 0x4040E0},
        {"dds dxt1", 0xE0E040},
        {"imq", 0xE040E0},
        {"plumtex", 0x40E0E0},
    };
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(sprites[i].format);
        const double left = 48.0 + i * 128.0, top = 420.0;
        const unsigned char* inside = frame.at(left + 32, top + 32);
        EXPECT_TRUE(Picture::near(inside, sprites[i].rgb, 24))
            << int(inside[0]) << "," << int(inside[1]) << "," << int(inside[2]);
        EXPECT_TRUE(Picture::near(frame.at(left + 2, top + 32), 0xFFFFFF, 24)) << "the border";
    }
    // The animations sweep through their bands: the loose one's checker
    // across y 272, the packed one's frame down x 660.
    EXPECT_GT(frame.count(200, 220, 400, 330, 0xD0A040, 24), 50) << "ch6060.pxd";
    EXPECT_GT(frame.count(610, 170, 710, 375, 0x80C0F0, 24), 50) << "1.lzs from char_lzs.arc";
    // Both text windows draw white glyphs on their lines, nothing between them.
    EXPECT_GT(frame.count(40, 28, 900, 80, 0xFFFFFF, 60), 40) << "the English line";
    EXPECT_GT(frame.count(40, 88, 900, 140, 0xFFFFFF, 60), 40) << "the Japanese line";
    EXPECT_EQ(frame.count(40, 150, 900, 200, 0xFFFFFF, 60), 0);

    // No stray marks above either line: the rows from above the highest
    // glyph quad (fine offsets lift some by a few pixels) to the first rows of
    // the cells are empty, so no glyph picks up ink from a neighbouring cell
    // of the font texture.
    for (const double top : {40.0, 100.0})
        EXPECT_EQ(frame.faintInk(40, top - 6, 900, top + 1.5), 0) << "above the line at " << top;
    // "The lamp flickers. Something waits." stands on one baseline: every
    // glyph ends on the lowest row most of them share, but p and g, which
    // reach below it.
    const std::vector<Picture::Glyph> glyphs = frame.glyphs(40, 34, 900, 80);
    ASSERT_GE(glyphs.size(), 25u);
    std::map<int, int> bottoms;
    for (const Picture::Glyph& g : glyphs)
        ++bottoms[g.bottom];
    const int baseline = std::max_element(bottoms.begin(), bottoms.end(), [](const auto& a, const auto& b) {
        return a.second < b.second;
    })->first;
    int descenders = 0;
    for (const Picture::Glyph& g : glyphs) {
        EXPECT_GE(g.bottom, baseline - 1) << "the glyph at column " << g.left << " sits above the baseline";
        descenders += g.bottom > baseline + 2 ? 1 : 0;
    }
    EXPECT_EQ(descenders, 2);
}

// Every data file in turn deleted (or cut to half its size); six games run
// side by side.
void SampleRun::runWithEachFileBroken(bool truncate)
{
    struct Case {
        std::string file;
        bool truncate;
        std::unique_ptr<vwtest::TempDir> work, locks;
        std::unique_ptr<vwtest::GameProcess> game;
    };
    std::vector<Case> cases;
    for (const std::string& file : dataFiles())
        cases.push_back({file, truncate, nullptr, nullptr, nullptr});

    auto start = [](Case& c) {
        c.work = std::make_unique<vwtest::TempDir>();
        c.locks = std::make_unique<vwtest::TempDir>();
        copyData(*c.work);
        const fs::path target = *c.work / "gamedata" / c.file;
        if (c.truncate)
            fs::resize_file(target, fs::file_size(target) / 2);
        else
            fs::remove(target);
        c.game = std::make_unique<vwtest::GameProcess>(
            vwtest::GameRun{c.locks->path().string(), c.work->path().string(), {}});
    };
    auto finish = [](Case& c) {
        SCOPED_TRACE(c.file + (c.truncate ? " cut to half" : " deleted"));
        vwtest::GameProcess& game = *c.game;
        ASSERT_TRUE(game.started());
        // It either reaches its running state or stops on its own; a wait
        // that never ends is the failure this looks for.
        const bool showing = game.waitFor("stand-in boot scene showing");
        if (showing)
            game.terminate();
        const int status = game.exitStatus();
        const std::string& err = game.stderrText();
        EXPECT_FALSE(vwtest::hasSanitizerReport(err)) << err;
        EXPECT_TRUE(status == 0 || status == 1) << "status " << status << "\n" << err;
        if (status != 0 || !c.truncate) {
            EXPECT_NE(err.find(c.file), std::string::npos) << "the message names the file\n" << err;
        }
        if (status == 0) {
            EXPECT_TRUE(showing) << err;
        }
        c.game.reset();
        c.work.reset();
        c.locks.reset();
    };

    constexpr size_t kSideBySide = 6;
    for (size_t first = 0; first < cases.size(); first += kSideBySide) {
        const size_t end = std::min(cases.size(), first + kSideBySide);
        for (size_t i = first; i < end; ++i)
            start(cases[i]);
        for (size_t i = first; i < end; ++i)
            finish(cases[i]);
    }
}

TEST_F(SampleRun, EachDataFileDeletedIsNamedAndDoneWithout) { runWithEachFileBroken(false); }

TEST_F(SampleRun, EachDataFileCutToHalfIsNamedOrDoneWithout) { runWithEachFileBroken(true); }

// An X server of its own (Xvfb), for running the game in a real X11 window.
class XServer {
public:
    XServer()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        char* argv[] = {const_cast<char*>("Xvfb"), const_cast<char*>("-displayfd"), const_cast<char*>("3"),
            const_cast<char*>("-screen"), const_cast<char*>("0"), const_cast<char*>("1280x720x24"),
            const_cast<char*>("-nolisten"), const_cast<char*>("tcp"), nullptr};
        if (posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv, environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        // Xvfb writes its display number once it accepts clients.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (m_pid > 0 && poll(&p, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (c == '\n' && !number.empty())
            m_display = ":" + number;
    }
    ~XServer()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& display() const { return m_display; }

    // The server's window tree, as xwininfo lists it.
    std::string windowTree() const
    {
        std::string out;
        const std::string cmd = "xwininfo -root -tree -display " + m_display + " 2>&1";
        if (FILE* f = popen(cmd.c_str(), "r")) {
            char buf[4096];
            size_t n;
            while ((n = fread(buf, 1, sizeof buf, f)) > 0)
                out.append(buf, n);
            pclose(f);
        }
        return out;
    }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

// Under an X server the game opens its titled window and presents real frames.
TEST_F(SampleRun, ShowsItsWindowAndPresentsFramesOnAnXServer)
{
    if (std::system("command -v Xvfb >/dev/null 2>&1 && command -v xwininfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "Xvfb or xwininfo is not installed";
    XServer x;
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    vwtest::TempDir work, locks;
    copyData(work);
    const fs::path dump = work / "frame.ppm";
    vwtest::GameProcess game({locks.path().string(), work.path().string(),
        {{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", x.display()}, {"VW_STANDIN_FRAME_DUMP", dump.string()},
            {"VW_STANDIN_DUMP_FRAME", "120"}}});
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitFor("stand-in frame dump written")) << game.stderrText();
    EXPECT_NE(x.windowTree().find("\"Veilwalk: Ashen Paths\""), std::string::npos) << x.windowTree();
    game.terminate();
    EXPECT_EQ(game.exitStatus(), 0) << game.stderrText();
    EXPECT_FALSE(vwtest::hasSanitizerReport(game.stderrText())) << game.stderrText();

    Picture frame;
    ASSERT_TRUE(frame.load(dump));
    EXPECT_LT(frame.count(0, 0, 960, 544, 0x000000, 8), 960 / 2 * 544 / 2) << "the frame is all black";
    const unsigned char* sprite = frame.at(48 + 32, 420 + 32); // the first sprite's inside
    EXPECT_TRUE(Picture::near(sprite, 0xE04040, 24)) << int(sprite[0]) << "," << int(sprite[1]) << "," << int(sprite[2]);
}

// Without any audio device the game runs on, silent.
TEST_F(SampleRun, RunsWithNoAudioDeviceAtAll)
{
    vwtest::TempDir work, locks;
    copyData(work);
    vwtest::GameProcess game({locks.path().string(), work.path().string(), {{"SDL_AUDIODRIVER", "no-such-driver"}}});
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitFor("stand-in boot scene showing")) << game.stderrText();
    game.terminate();
    EXPECT_EQ(game.exitStatus(), 0) << game.stderrText();
    EXPECT_FALSE(vwtest::hasSanitizerReport(game.stderrText())) << game.stderrText();
}

} // namespace

