/*
 * Connects settings loading and saving to the system hooks, both using one shared record.
 */
#include "framework/Settings/SettingsHooks.h"

#include "framework/App/SystemHooks.h"
#include "framework/Settings/SettingsFile.h"

void installSettingsHooks(SystemHooks& h)
{
    h.settingsLoad = [] { return settingsLoad(getSettingsData()); };
    h.settingsSave = [] { settingsSave(getSettingsData()); };
}
