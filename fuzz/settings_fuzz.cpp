// The settings reader on arbitrary settings.ini files: whatever loads lies in
// the range the game can use, and writing it back then reading that again
// gives the same record.
#include "FuzzFolder.h"
#include "FuzzSeed.h"

#include "framework/Settings/SettingsFile.h"
#include "Host/win32/Display.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> bytesOf(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

void writeIni(const void* data, size_t size) { vwfuzz::FuzzFolder::write("settings.ini", data, size); }

// Tells whether a loaded record keeps the limits the reader must enforce on whatever the file
// says. The window position and window mode are not judged here.
bool inRange(const SettingsData& s)
{
    using namespace settingslimits;
    if (s.ResolutionWidth < kMinWidth || s.ResolutionHeight < kMinHeight || s.VSync > 1
        || s.BgmVolume > kMaxVolume || s.SeVolume > kMaxVolume || s.Language > 1
        || s.ButtonGuide > kMaxButtonGuide)
        return false;
    for (i32 a = 0; a < kActionCount; ++a) {
        const i32 pad = s.padBindings[a];
        // A pad binding is 0 to 15 or exactly 26, so 16 and 25 are refused; a key binding has to
        // fit 0 to 255.
        if (!((pad >= 0 && pad < 16) || pad == 26) || s.keyBindings[a] < 0 || s.keyBindings[a] > 255)
            return false;
    }
    // Each mask must be a single bit no higher than 0x8000. Clearing the lowest set bit has to
    // leave nothing: 0x0030 & 0x002F is 0x0020, so two bits fail. Zero would pass that test, hence
    // its own check.
    for (u32 mask : s.padMasks)
        if (mask == 0 || mask > 0x8000 || (mask & (mask - 1)) != 0)
            return false;
    return true;
}

bool same(const SettingsData& a, const SettingsData& b)
{
    // Compared field by field, so padding in the struct cannot make equal records differ. A new
    // setting has to be added here, or the round trip will not cover it.
    return a.WindowPosX == b.WindowPosX && a.WindowPosY == b.WindowPosY && a.ResolutionWidth == b.ResolutionWidth
        && a.ResolutionHeight == b.ResolutionHeight && a.WindowMode == b.WindowMode && a.VSync == b.VSync
        && a.BgmVolume == b.BgmVolume && a.SeVolume == b.SeVolume && a.Language == b.Language
        && a.ButtonGuide == b.ButtonGuide && std::memcmp(a.padBindings, b.padBindings, sizeof(a.padBindings)) == 0
        && std::memcmp(a.keyBindings, b.keyBindings, sizeof(a.keyBindings)) == 0
        && std::memcmp(a.padMasks, b.padMasks, sizeof(a.padMasks)) == 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The reader takes settings.ini from the current directory.
    vwfuzz::FuzzFolder::create(argc, argv);
    // A fixed primary screen for the default window position: the reader
    // needs no window system.
    host::test::setDisplays({host::test::makeDisplay("Primary", {0, 0, 1920, 1080}, {{1920, 1080, 60}})});
    if (!vwfuzz::seeding())
        return 0;
    SettingsData defaults;
    settingsSetDefault(defaults);
    // The section text comes without its header line, so the header is put in front, as in the
    // round trip below.
    vwfuzz::writeSeed("defaults.ini", bytesOf("[Settings]\r\n" + settingsSectionText(defaults)));
    // A foreign section first, the section name in another case, bindings outside the accepted
    // ranges (-1 and 300), and a number with letters after it.
    vwfuzz::writeSeed("odd.ini",
        bytesOf("[Other]\r\nkeep=1\r\n[settings]\r\nVSYNC=true\r\nLanguage=Japanese\r\nButtonX=3\r\n"
                "ControllerDecide=-1\r\nKeyboardDecide=300\r\nBgmVolume=9\r\nResolutionWidth=12abc\r\n"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vwfuzz::FuzzFolder folder;
    writeIni(data, size);
    SettingsData first;
    settingsLoad(first);
    if (!inRange(first))
        std::abort();

    // This replaces the input file, so the second load sees only what was written from the first
    // record. Records are compared, not text, because the input may hold anything else besides.
    const std::string again = "[Settings]\r\n" + settingsSectionText(first);
    writeIni(again.data(), again.size());
    SettingsData second;
    settingsLoad(second);
    if (!same(first, second))
        std::abort();
    return 0;
}
