#include "framework/Settings/SettingsHooks.h"

#include "framework/App/SystemHooks.h"
#include "framework/Data/Language.h"
#include "framework/Settings/SettingsFile.h"

void installSettingsHooks()
{
    SystemHooks& h = g_systemHooks;
    h.settingsLoad = [] { return settingsLoad(getSettingsData()); };
    h.settingsSave = [] { settingsSave(getSettingsData()); };
    h.gameLanguage = [] { return g_language; };
}
