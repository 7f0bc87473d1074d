/*
 * Moves the user's settings between the SettingsData record, the "Settings" section of
 * settings.ini and the live window, input, display and language state. Loading starts from the
 * defaults, lays the file's values over them within their limits, and applies the result. Saving
 * goes the other way: the live state is captured into the record, a sanitized copy becomes
 * key=value lines, and the section is written in one call. The volume steps are not captured,
 * because the record itself is their live store. Reader and writer spell most key names
 * separately, so a renamed key has to change in both.
 */
#include "framework/Settings/SettingsFile.h"

#include "Core/App/CAppWindow.h"
#include "Core/Memory/juniper/base/jnLog.h"
#include "framework/Data/Language.h"
#include "framework/Display/DisplaySettings.h"
#include "framework/Input/CInputConfig.h"
#include "framework/Settings/DefaultBindings.h"
#include "Graphics/CGraMgrWin.h"
#include "Host/host/ProfileReadScope.h"
#include "Host/win32/InputMetrics.h"
#include "Host/win32/Locale.h"
#include "Host/win32/PrivateProfile.h"
#include "Host/win32/Window.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>

namespace {

constexpr const char* kSection = "Settings";
// Stands for an absent key, so that a 0 in the file can still be told from no entry.
constexpr i32 kMissing = INT_MIN;

constexpr const char* kButtonKeys[SettingsData::kMaskedButtons] = {"ButtonA", "ButtonB", "ButtonX", "ButtonY",
    "LeftButton", "RightButton", "BackButton", "StartButton", "LeftStick", "RightStick", "LeftTrigger",
    "RightTrigger"};

// The direction and light-direction actions have no pad key in the file.
bool hasControllerKey(i32 action)
{
    // Depends on the order of the action enum: the directions come first, up to kActionRight, and
    // the light directions form one unbroken run.
    return !(action <= kActionRight || (action >= kActionLightUp && action <= kActionLightRight));
}

i32 readInt(const std::string& path, const char* key, i32 current)
{
    // An absent key gives back current. The cast restores negative values, such as the position of
    // a window left of the primary screen.
    return static_cast<i32>(win32::GetPrivateProfileIntA(kSection, key, current, path.c_str()));
}

u8 clampByte(i32 v, u8 max) { return static_cast<u8>(std::clamp<i32>(v, 0, max)); }

// An out-of-range number unbinds the action instead of restoring its default button.
i32 validPadBinding(i32 binding) { return binding >= 0 && binding < CInputConfig::kPadButtons ? binding : kNoPadBinding; }

// Anything outside 0 to 255 falls back to the key of the first keyboard layout.
i32 validKey(i32 key, i32 action) { return key >= 0 && key <= 255 ? key : getDefaultKeyBinding(0, action); }

// The number n of a one-bit mask 2^(n - 1), 0 when the mask is not one.
i32 buttonNumber(u32 mask)
{
    // Mask 8 gives 4; masks 0 and 6 match no single bit and give 0.
    for (i32 n = 1; n <= settingslimits::kMaxButtonNumber; ++n)
        if (mask == (1u << (n - 1)))
            return n;
    return 0;
}

u32 maskOfButtonNumber(i32 n, u32 fallback)
{
    // The inverse of buttonNumber: 4 gives 1 << 3 = 8. The range test also keeps the shift within
    // 0 to 15.
    return n >= 1 && n <= settingslimits::kMaxButtonNumber ? 1u << (n - 1) : fallback;
}

} // namespace

std::string settingsPath()
{
    // The error_code overload reports a failure instead of throwing; the bare file name is used
    // then.
    std::error_code error;
    std::filesystem::path dir = std::filesystem::current_path(error);
    if (error)
        return "settings.ini";
    return (dir / "settings.ini").string();
}

void settingsSetDefault(SettingsData& s)
{
    // Centres the default window: on a 1920 by 1080 screen this gives 320 and 180.
    s.WindowPosX = (win32::GetSystemMetrics(win32::SM_CXSCREEN) - 1280) / 2;
    s.WindowPosY = (win32::GetSystemMetrics(win32::SM_CYSCREEN) - 720) / 2;
    s.ResolutionWidth = 1280;
    s.ResolutionHeight = 720;
    s.WindowMode = 0;
    s.VSync = 1;
    s.BgmVolume = 3;
    s.SeVolume = 3;
    s.Language = win32::GetUserDefaultLCID() == win32::LCID_JAPANESE ? 1 : 0;
    // The guide here and the pad masks below follow the pad layout detected at the time of the
    // call, so the defaults can differ from one call to another.
    s.ButtonGuide = getInputConfig().secondPadLayout ? 1 : 0;
    for (i32 a = 0; a < kActionCount; ++a) {
        s.padBindings[a] = getDefaultPadBinding(a);
        s.keyBindings[a] = getDefaultKeyBinding(0, a);
    }
    for (i32 b = 0; b < SettingsData::kMaskedButtons; ++b)
        s.padMasks[b] = getDefaultPadMask(b);
}

void settingsSanitize(SettingsData& s)
{
    using namespace settingslimits;
    s.ResolutionWidth = std::max(s.ResolutionWidth, kMinWidth);
    s.ResolutionHeight = std::max(s.ResolutionHeight, kMinHeight);
    s.VSync = s.VSync ? 1 : 0;
    // The volumes are unsigned, so only the upper limit needs a test.
    s.BgmVolume = std::min(s.BgmVolume, kMaxVolume);
    s.SeVolume = std::min(s.SeVolume, kMaxVolume);
    s.Language = s.Language == 1 ? 1 : 0;
    s.ButtonGuide = std::min(s.ButtonGuide, kMaxButtonGuide);
    for (i32 a = 0; a < kActionCount; ++a) {
        s.padBindings[a] = validPadBinding(s.padBindings[a]);
        s.keyBindings[a] = validKey(s.keyBindings[a], a);
    }
    // Replaces a mask that is zero, has several bits or lies above the sixteenth button, since the
    // file can only store a single button number.
    for (i32 b = 0; b < SettingsData::kMaskedButtons; ++b)
        if (buttonNumber(s.padMasks[b]) == 0)
            s.padMasks[b] = getDefaultPadMask(b);
}

bool settingsLoad(SettingsData& s)
{
    using namespace settingslimits;
    // Every key the file lacks falls back to these values, so whatever the caller had in the
    // record is lost.
    settingsSetDefault(s);
    const std::string path = settingsPath();
    // Some sixty lookups follow: the file is read once for all of them.
    const host::ProfileReadScope file(path.c_str());
    const bool exists = file.exists();

    if (exists) {
        s.ResolutionWidth = std::max(readInt(path, "ResolutionWidth", s.ResolutionWidth), kMinWidth);
        s.ResolutionHeight = std::max(readInt(path, "ResolutionHeight", s.ResolutionHeight), kMinHeight);
        s.WindowPosX = readInt(path, "WindowPosX", s.WindowPosX);
        s.WindowPosY = readInt(path, "WindowPosY", s.WindowPosY);
        // Stored as written: 1 and 2 are the full-screen modes, every other
        // value a plain window.
        s.WindowMode = static_cast<u8>(readInt(path, "WindowMode", s.WindowMode));

        char text[128];
        // An absent key reads as off, so the default of 1 lasts only when there is no file. The
        // comparison is exact: "True" and "1" count as off too.
        win32::GetPrivateProfileStringA(kSection, "Vsync", "false", text, sizeof(text), path.c_str());
        s.VSync = std::strcmp(text, "true") == 0 ? 1 : 0;

        s.BgmVolume = clampByte(readInt(path, "BgmVolume", s.BgmVolume), kMaxVolume);
        s.SeVolume = clampByte(readInt(path, "SeVolume", s.SeVolume), kMaxVolume);

        win32::GetPrivateProfileStringA(kSection, "Language", "Default", text, sizeof(text), path.c_str());
        // "Default", or no key at all, keeps the language chosen from the system locale; any other
        // name than "Japanese" selects 0.
        if (std::strcmp(text, "Japanese") == 0)
            s.Language = 1;
        else if (std::strcmp(text, "Default") != 0)
            s.Language = 0;

        s.ButtonGuide = clampByte(readInt(path, "ButtonGuide", s.ButtonGuide), kMaxButtonGuide);

        // Actions without a pad key keep the default binding set above.
        for (i32 a = 0; a < kActionCount; ++a) {
            if (!hasControllerKey(a))
                continue;
            const std::string key = std::string("Controller") + actionName(a);
            s.padBindings[a] = validPadBinding(readInt(path, key.c_str(), s.padBindings[a]));
        }
        for (i32 a = 0; a < kActionCount; ++a) {
            const std::string key = std::string("Keyboard") + actionName(a);
            s.keyBindings[a] = validKey(readInt(path, key.c_str(), s.keyBindings[a]), a);
        }
        for (i32 b = 0; b < SettingsData::kMaskedButtons; ++b) {
            // The file stores button numbers, not masks: 4 becomes mask 8, while 0 or 17 leaves
            // the default mask in place.
            const i32 n = readInt(path, kButtonKeys[b], kMissing);
            if (n != kMissing)
                s.padMasks[b] = maskOfButtonNumber(n, s.padMasks[b]);
        }
    }
    // Runs without a file too, so that the live state then receives the defaults.
    settingsApply(s);
    return exists;
}

void settingsApply(const SettingsData& s)
{
    if (g_appWindow) {
        g_appWindow->fullscreen = s.WindowMode == 1 ? 1 : 0;
        g_appWindow->borderless = s.WindowMode == 2 ? 1 : 0;
        g_appWindow->vsync = s.VSync;
    }

    CInputConfig& config = getInputConfig();
    std::copy(std::begin(s.padBindings), std::end(s.padBindings), config.padBinding);
    std::copy(std::begin(s.keyBindings), std::end(s.keyBindings), config.keyBinding);
    // The record holds only the first twelve masks; the remaining buttons take the default of the
    // current pad layout.
    for (i32 b = 0; b < CInputConfig::kPadButtons; ++b)
        config.padMasks[b] = b < SettingsData::kMaskedButtons ? s.padMasks[b] : getDefaultPadMask(b);
    config.buttonGuide = s.ButtonGuide;
    g_language = s.Language == 1 ? 1 : 0;
}

void settingsCapture(SettingsData& s)
{
    win32::RECT rect{};
    // Without a window, or when the query fails, the record keeps its earlier position.
    if (g_appWindow && g_appWindow->window && win32::GetWindowRect(g_appWindow->window, &rect)) {
        s.WindowPosX = rect.left;
        s.WindowPosY = rect.top;
    }
    DisplaySettings& ds = getDisplaySettings();
    // Mode 2 records the full-screen size, every other mode the client size.
    if (ds.windowMode.load() == 2) {
        s.ResolutionWidth = ds.fullWidth.load();
        s.ResolutionHeight = ds.fullHeight.load();
    } else {
        s.ResolutionWidth = ds.clientWidth.load();
        s.ResolutionHeight = ds.clientHeight.load();
    }
    s.WindowMode = static_cast<u8>(std::clamp<i32>(ds.windowMode.load(), 0, 255));
    if (g_graMgr)
        s.VSync = g_graMgr->vsync;
    s.Language = g_language;
    const CInputConfig& config = getInputConfig();
    s.ButtonGuide = static_cast<u8>(std::min<u32>(config.buttonGuide, 255));
    std::copy(std::begin(config.padBinding), std::end(config.padBinding), s.padBindings);
    std::copy(std::begin(config.keyBinding), std::end(config.keyBinding), s.keyBindings);
    std::copy(config.padMasks, config.padMasks + SettingsData::kMaskedButtons, s.padMasks);
}

std::string settingsSectionText(const SettingsData& in)
{
    // Works on a copy, so the caller's record stays as it was. After sanitizing, each mask is a
    // single bit, and the button numbers written below lie between 1 and 16.
    SettingsData s = in;
    settingsSanitize(s);
    std::string text;
    // The line breaks are part of the text because settingsSave hands all the lines over as one
    // string.
    auto line = [&](const std::string& key, const std::string& value) { text += key + "=" + value + "\r\n"; };
    line("ResolutionWidth", std::to_string(s.ResolutionWidth));
    line("ResolutionHeight", std::to_string(s.ResolutionHeight));
    line("WindowPosX", std::to_string(s.WindowPosX));
    line("WindowPosY", std::to_string(s.WindowPosY));
    line("WindowMode", std::to_string(s.WindowMode));
    line("Vsync", s.VSync ? "true" : "false");
    line("BgmVolume", std::to_string(s.BgmVolume));
    line("SeVolume", std::to_string(s.SeVolume));
    line("Language", s.Language == 1 ? "Japanese" : "English");
    line("ButtonGuide", std::to_string(s.ButtonGuide));
    for (i32 a = 0; a < kActionCount; ++a)
        if (hasControllerKey(a))
            line(std::string("Controller") + actionName(a), std::to_string(s.padBindings[a]));
    for (i32 a = 0; a < kActionCount; ++a)
        line(std::string("Keyboard") + actionName(a), std::to_string(s.keyBindings[a]));
    for (i32 b = 0; b < SettingsData::kMaskedButtons; ++b)
        line(kButtonKeys[b], std::to_string(buttonNumber(s.padMasks[b])));
    return text;
}

bool settingsSave(SettingsData& s)
{
    // The caller's record is brought up to date even if the write below fails.
    settingsCapture(s);
    std::string data = settingsSectionText(s);
    // One string holding every line, then the empty string that ends the list.
    data.push_back('\0');
    data.push_back('\0');
    const std::string path = settingsPath();
    // Replaces the whole section, so a key that settingsSectionText does not write disappears from
    // it.
    if (!win32::WritePrivateProfileSectionA(kSection, data.c_str(), path.c_str())) {
        JN_LOG(2, path + ": settings not written; the previous file is kept");
        return false;
    }
    return true;
}
