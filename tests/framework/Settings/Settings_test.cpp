/*
 * Each test writes a settings.ini into a temporary directory, or leaves it out, loads it through
 * settingsLoad and checks the resulting record. Loading also pushes values into live state such as
 * g_language, the input config and the window, and saving gathers part of its values from there,
 * so several tests check both sides. That live state is global and outlasts a test, which is why
 * the fixture sets the display, locale, pad layout and client size again before each one.
 */
#include "Core/App/CAppWindow.h"
#include "framework/App/SystemHooks.h"
#include "framework/Data/Language.h"
#include "framework/Display/DisplaySettings.h"
#include "framework/Input/CInputConfig.h"
#include "framework/Settings/DefaultBindings.h"
#include "framework/Settings/SettingsFile.h"
#include "framework/Sound/CGameSoundMgr.h"
#include "Host/win32/Display.h"
#include "Host/win32/PrivateProfile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Binary mode leaves the CR LF pairs as they are stored, and the expected texts below spell them
// out. A file that cannot be opened reads as an empty string.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// LC_ALL and LC_MESSAGES take precedence over LANG, so they are removed first; otherwise the
// machine running the tests could decide the language. The change applies to the whole process and
// stays until the next call.
void setJapaneseLocale(bool japanese)
{
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", japanese ? "ja_JP.UTF-8" : "en_US.UTF-8", 1);
}

class Settings : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The default window position follows from these sizes: a 1280x720 client centred on
        // 1920x1080 starts at (1920 - 1280) / 2 = 320 and (1080 - 720) / 2 = 180.
        host::test::setDisplays({host::test::makeDisplay("Primary", {0, 0, 1920, 1080}, {{1920, 1080, 60}})});
        setJapaneseLocale(false);
        getInputConfig().secondPadLayout = 0;
        DisplaySettings& ds = getDisplaySettings();
        ds.windowMode = 0;
        ds.clientWidth = 1280;
        ds.clientHeight = 720;
    }
    void TearDown() override { host::test::setDisplays({}); }
    // The body is placed straight after the section header, so each of its lines has to bring its
    // own CR LF.
    void writeIni(const std::string& body) { dir.write("settings.ini", "[Settings]\r\n" + body); }
    // Drops the success flag; tests that care about it call settingsLoad themselves.
    SettingsData load()
    {
        SettingsData s;
        settingsLoad(s);
        return s;
    }

    vwtest::TempDir dir{true};
};

TEST_F(Settings, AMissingFileGivesTheDefaultsAndTheLocalesLanguage)
{
    for (bool japanese : {false, true}) {
        setJapaneseLocale(japanese);
        SettingsData s;
        // False reports that there was no file, yet the record and the live state are still filled
        // with defaults.
        EXPECT_FALSE(settingsLoad(s));
        EXPECT_EQ(s.Language, japanese ? 1 : 0);
        EXPECT_EQ(g_language, japanese ? 1 : 0);
        EXPECT_EQ(s.WindowPosX, 320);
        EXPECT_EQ(s.WindowPosY, 180);
        EXPECT_EQ(s.ResolutionWidth, 1280);
        EXPECT_EQ(s.VSync, 1);
        EXPECT_EQ(s.BgmVolume, 3);
        EXPECT_EQ(s.padBindings[kActionLightUp], kNoPadBinding);
        EXPECT_EQ(s.keyBindings[kActionDecide], 44);
        EXPECT_EQ(s.padMasks[10], 1024u);
        // The index of a mask is not its bit number: entry 10 is 1 << 10, but entry 13 is 1 << 15.
        EXPECT_EQ(getInputConfig().padMasks[13], 32768u);
    }
    // With the second pad layout detected the masks and the guide follow it.
    getInputConfig().secondPadLayout = 1;
    SettingsData s = load();
    EXPECT_EQ(s.ButtonGuide, 1);
    EXPECT_EQ(s.padMasks[0], 2u);
    EXPECT_EQ(s.padMasks[10], 64u);
}

// Window mode, client size, bindings, masks, guide and language are changed in the live objects,
// while VSync and the volumes are changed in the record. The saved file must combine the two.
TEST_F(Settings, SavingThenLoadingGivesBackEveryValue)
{
    CInputConfig& config = getInputConfig();
    SettingsData original;
    settingsSetDefault(original);
    settingsApply(original);
    for (i32 a = 0; a < kActionCount; ++a) {
        // A different number for each action makes swapped keys show up. The sums have to stay
        // within 255, the highest key value that loading accepts.
        config.keyBinding[a] = 100 + a;
        // The movement actions before kActionPause and the four light directions have no pad line
        // in the file, as the checks for ControllerUp and ControllerLightUp show. A changed value
        // there would be lost on the way back, so they keep their defaults.
        if (a >= kActionPause && a != kActionLightUp && a != kActionLightLeft && a != kActionLightDown
            && a != kActionLightRight)
            config.padBinding[a] = a % 16;
    }
    // Reverses the masks so that none can pass by keeping its default position. The file holds the
    // bit number counted from one: entry 0 becomes 1 << 11 and is written as ButtonA=12, entry 11
    // becomes 1 << 0 and is written as RightTrigger=1.
    for (i32 b = 0; b < 12; ++b)
        config.padMasks[b] = 1u << (11 - b);
    config.buttonGuide = 2;
    g_language = 1;
    DisplaySettings& ds = getDisplaySettings();
    ds.windowMode = 1;
    ds.clientWidth = 1600;
    ds.clientHeight = 900;
    original.VSync = 0;
    original.BgmVolume = 5;
    original.SeVolume = 0;
    ASSERT_TRUE(settingsSave(original));

    const std::string text = readFile("settings.ini");
    // rfind with position 0 can match at the very start and nowhere else, so this is a prefix
    // test. It stops before the window position's value.
    EXPECT_EQ(text.rfind("[Settings]\r\nResolutionWidth=1600\r\nResolutionHeight=900\r\nWindowPosX=", 0), 0u);
    EXPECT_NE(text.find("\r\nWindowMode=1\r\nVsync=false\r\nBgmVolume=5\r\nSeVolume=0\r\nLanguage=Japanese\r\n"
                        "ButtonGuide=2\r\nControllerPause=4\r\n"),
        std::string::npos);
    EXPECT_EQ(text.find("ControllerUp="), std::string::npos);
    EXPECT_EQ(text.find("ControllerLightUp="), std::string::npos);
    EXPECT_NE(text.find("\r\nButtonA=12\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nRightTrigger=1\r\n"), std::string::npos);

    // Moved away from the saved value, so that the final check proves the load set it again.
    g_language = 0;
    SettingsData back = load();
    EXPECT_EQ(back.ResolutionWidth, 1600);
    EXPECT_EQ(back.ResolutionHeight, 900);
    EXPECT_EQ(back.WindowMode, 1);
    EXPECT_EQ(back.VSync, 0);
    EXPECT_EQ(back.BgmVolume, 5);
    EXPECT_EQ(back.SeVolume, 0);
    EXPECT_EQ(back.Language, 1);
    EXPECT_EQ(back.ButtonGuide, 2);
    for (i32 a = 0; a < kActionCount; ++a) {
        EXPECT_EQ(back.padBindings[a], original.padBindings[a]) << actionName(a);
        EXPECT_EQ(back.keyBindings[a], 100 + a) << actionName(a);
    }
    for (i32 b = 0; b < 12; ++b)
        EXPECT_EQ(back.padMasks[b], 1u << (11 - b));
    EXPECT_EQ(g_language, 1);
}

TEST_F(Settings, ValuesAreReadAsTheFileSpellsThem)
{
    struct Case {
        const char* body;
        bool japanese;
        u8 language, vsync;
        u32 maskX;
        i32 padUp;
    };
    // The last two rows have no Vsync line and expect 0, although a missing file gives 1. In the
    // last row "japanese" is not recognised and gives English even under a Japanese locale,
    // ButtonX=1 becomes mask 1 << 0, and ControllerUp is ignored, leaving the default 12.
    const Case cases[] = {
        {"Vsync=true\r\n", true, 1, 1, 4, 12}, // no Language key: the locale's
        {"Language=English\r\nVSYNC=true\r\n", true, 0, 1, 4, 12}, // key names ignore case
        {"Language=Default\r\nVsync=TRUE\r\n", false, 0, 0, 4, 12}, // values do not
        {"Language=Japanese\r\nButtonX=3\r\n", false, 1, 0, 4, 12},
        {"Language=japanese\r\nButtonX=1\r\nControllerUp=3\r\n", true, 0, 0, 1, 12},
    };
    for (const Case& c : cases) {
        setJapaneseLocale(c.japanese);
        writeIni(c.body);
        SettingsData s = load();
        EXPECT_EQ(s.Language, c.language) << c.body;
        EXPECT_EQ(s.VSync, c.vsync) << c.body;
        EXPECT_EQ(s.padMasks[2], c.maskX) << c.body;
        EXPECT_EQ(s.padBindings[kActionUp], c.padUp) << c.body;
    }
}

// A key written with nothing after its "=" is as good as missing.
TEST_F(Settings, AKeyWithAnEmptyValueKeepsItsDefault)
{
    struct Case {
        const char* line;
        // A reader per row lets one loop check fields of different types; i64 holds the signed
        // positions and the unsigned masks alike.
        std::function<i64(const SettingsData&)> field;
        i64 expected;
    };
    // Blanks and tabs after the "=" count as empty too, as the SeVolume row shows.
    const Case cases[] = {
        {"BgmVolume=", [](const SettingsData& s) { return i64(s.BgmVolume); }, 3},
        {"SeVolume= \t", [](const SettingsData& s) { return i64(s.SeVolume); }, 3},
        {"ResolutionWidth=", [](const SettingsData& s) { return i64(s.ResolutionWidth); }, 1280},
        {"WindowPosX=", [](const SettingsData& s) { return i64(s.WindowPosX); }, 320},
        {"KeyboardDecide=", [](const SettingsData& s) { return i64(s.keyBindings[kActionDecide]); }, 44},
        {"ButtonX=", [](const SettingsData& s) { return i64(s.padMasks[2]); }, 4},
    };
    for (const Case& c : cases) {
        writeIni(std::string(c.line) + "\r\n");
        EXPECT_EQ(c.field(load()), c.expected) << c.line;
    }
}

// The window mode is kept as the file writes it (as a byte); only 1 and 2
// are full-screen modes, every other value starts a plain window.
TEST_F(Settings, TheWindowModeIsStoredAsWrittenAndOnlyOneAndTwoAreFullScreen)
{
    CAppWindow window(nullptr);
    // Loading applies the mode to the window behind this pointer, so it has to be set before the
    // first load.
    g_appWindow = &window;
    struct Case {
        const char* line;
        u8 stored, fullscreen, borderless;
    };
    // The low byte is what counts: -1 becomes 255, a plain window, while 258 becomes 258 - 256 = 2
    // and so starts borderless. The section text then carries the stored byte, not the number
    // first read.
    for (const Case& c : {Case{"WindowMode=1", 1, 1, 0}, Case{"WindowMode=2", 2, 0, 1}, Case{"WindowMode=7", 7, 0, 0},
             Case{"WindowMode=-1", 255, 0, 0}, Case{"WindowMode=258", 2, 0, 1}}) {
        SCOPED_TRACE(c.line);
        writeIni(std::string(c.line) + "\r\n");
        SettingsData s = load();
        EXPECT_EQ(s.WindowMode, c.stored);
        EXPECT_EQ(window.fullscreen, c.fullscreen);
        EXPECT_EQ(window.borderless, c.borderless);
        EXPECT_NE(settingsSectionText(s).find("\r\nWindowMode=" + std::to_string(c.stored) + "\r\n"), std::string::npos);
    }
    // The window is a local object, so the global pointer must be cleared before it goes out of
    // scope.
    g_appWindow = nullptr;
}

TEST_F(Settings, OutOfRangeValuesAreBroughtBackAndNeverWritten)
{
    struct Case {
        const char* line;
        std::function<i64(const SettingsData&)> field;
        i64 expected;
    };
    // These build readers for one array entry. The index is captured by value because the reader
    // outlives the call that made it.
    auto pad = [](i32 a) { return [a](const SettingsData& s) { return i64(s.padBindings[a]); }; };
    auto key = [](i32 a) { return [a](const SettingsData& s) { return i64(s.keyBindings[a]); }; };
    auto mask = [](i32 b) { return [b](const SettingsData& s) { return i64(s.padMasks[b]); }; };
    // Volumes and the guide are clamped, and the resolution has a floor of 640 by 360. Pad
    // bindings outside 0 to 15 become none, while bad keys and button numbers fall back to the
    // default. The clamp has to come before narrowing to a byte: -2 would otherwise turn into 254
    // and end at 5 instead of 0. Button numbers run from 1 to 16, so 16 gives 1 << 15 = 0x8000,
    // and 40 must be rejected before it is used as a shift count.
    const Case cases[] = {
        {"ControllerDecide=-1", pad(kActionDecide), kNoPadBinding},
        {"ControllerDecide=16", pad(kActionDecide), kNoPadBinding},
        {"ControllerDecide=15", pad(kActionDecide), 15},
        {"KeyboardDecide=300", key(kActionDecide), 44},
        {"KeyboardDecide=-3", key(kActionDecide), 44},
        {"KeyboardDecide=255", key(kActionDecide), 255},
        {"BgmVolume=9", [](const SettingsData& s) { return i64(s.BgmVolume); }, 5},
        {"SeVolume=300", [](const SettingsData& s) { return i64(s.SeVolume); }, 5},
        {"SeVolume=-2", [](const SettingsData& s) { return i64(s.SeVolume); }, 0},
        {"ButtonGuide=3", [](const SettingsData& s) { return i64(s.ButtonGuide); }, 2},
        {"ButtonA=0", mask(0), 1},
        {"ButtonA=17", mask(0), 1},
        {"ButtonA=40", mask(0), 1},
        {"ButtonA=16", mask(0), 0x8000},
        {"ResolutionWidth=0", [](const SettingsData& s) { return i64(s.ResolutionWidth); }, 640},
        {"ResolutionHeight=-5", [](const SettingsData& s) { return i64(s.ResolutionHeight); }, 360},
    };
    for (const Case& c : cases) {
        writeIni(std::string(c.line) + "\r\n");
        SettingsData s = load();
        EXPECT_EQ(c.field(s), c.expected) << c.line;
    }

    // A live binding out of range is written as none.
    SettingsData s = load();
    // These bypass the checks made on loading, so saving has to do its own: -4 comes out as 26 and
    // 999 as 45.
    getInputConfig().padBinding[kActionCancel] = -4;
    getInputConfig().keyBinding[kActionCancel] = 999;
    ASSERT_TRUE(settingsSave(s));
    const std::string text = readFile("settings.ini");
    EXPECT_NE(text.find("\r\nControllerCancel=26\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nKeyboardCancel=45\r\n"), std::string::npos);
}

TEST_F(Settings, OtherSectionsSurviveAndAFailedWriteKeepsTheOldFile)
{
    // Placing [Settings] second shows that loading finds its section anywhere and that saving
    // leaves the text before it untouched.
    dir.write("settings.ini", "[Other]\r\nkeep=1\r\n[Settings]\r\nBgmVolume=1\r\n");
    SettingsData s = load();
    ASSERT_EQ(s.BgmVolume, 1);
    s.BgmVolume = 4;
    ASSERT_TRUE(settingsSave(s));
    std::string text = readFile("settings.ini");
    EXPECT_EQ(text.rfind("[Other]\r\nkeep=1\r\n[Settings]\r\n", 0), 0u);
    EXPECT_NE(text.find("BgmVolume=4"), std::string::npos);

    // Makes just the next profile write fail. The file must then still match the text of the
    // earlier successful save, with volume 4 and not 2.
    host::test::failNextProfileWrites(1);
    s.BgmVolume = 2;
    EXPECT_FALSE(settingsSave(s));
    EXPECT_EQ(readFile("settings.ini"), text);
}

// The start-up's read and the exit's write go through the game's hooks, and
// the sound manager changes the steps in the record they use.
TEST_F(Settings, StartUpAndExitUseTheLiveRecordThatHoldsTheSoundSteps)
{
    writeIni("ResolutionWidth=1600\r\nBgmVolume=2\r\nSeVolume=4\r\n");
    // A reference to the global record, so what the load hook stores and what the sound manager
    // changes are both visible here.
    SettingsData& live = getSettingsData();
    ASSERT_NE(g_systemHooks.settingsLoad, nullptr);
    ASSERT_TRUE(g_systemHooks.settingsLoad());
    EXPECT_EQ(live.ResolutionWidth, 1600);
    CGameSoundMgr sound;
    EXPECT_EQ(sound.getBgmLevel(), 2);
    EXPECT_EQ(sound.getSeLevel(), 4);
    // Setting a level changes the live record, which is how the save hook comes to write 5 and 0
    // without being handed any values.
    sound.setBgmLevel(5);
    sound.setSeLevel(0);
    ASSERT_NE(g_systemHooks.settingsSave, nullptr);
    g_systemHooks.settingsSave();
    const std::string text = readFile("settings.ini");
    EXPECT_NE(text.find("\r\nBgmVolume=5\r\nSeVolume=0\r\n"), std::string::npos);
    // The record outlives this test, so the defaults are put back for whatever runs next.
    settingsSetDefault(live);
}

} // namespace
