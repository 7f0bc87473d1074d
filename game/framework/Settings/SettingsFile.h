#pragma once
// Reading, applying, capturing and writing settings.ini in the current
// directory.

#include "framework/Settings/SettingsData.h"

#include <string>

// The defaults: a 1280x720 window centred on the primary screen, vsync on,
// volume steps 3, the language of the user's locale, the button guide and
// pad masks of the detected pad layout, the default bindings.
void settingsSetDefault(SettingsData& settings);

// Defaults, then the file's values (out-of-range ones brought back into
// range), then applied to the window start-up, the input configuration and
// the language. True when settings.ini exists.
bool settingsLoad(SettingsData& settings);

// Copies the live window, display, vsync, language and input state into the
// record.
void settingsCapture(SettingsData& settings);

// Captures, then replaces the file's "Settings" section (other sections
// kept) through a temporary file. False, with one log line, when the write
// failed; the old file is then intact.
bool settingsSave(SettingsData& settings);

// Gives the record to the window start-up, the input configuration and the
// language byte.
void settingsApply(const SettingsData& settings);

// Brings every value into the range the game can use.
void settingsSanitize(SettingsData& settings);

// The section text as written: one "key=value" line per setting, CR LF each.
std::string settingsSectionText(const SettingsData& settings);

// "<current directory>/settings.ini".
std::string settingsPath();
