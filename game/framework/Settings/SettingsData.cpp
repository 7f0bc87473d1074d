/*
 * Keeps the one settings record, built on the first call.
 */
#include "framework/Settings/SettingsData.h"

SettingsData& getSettingsData()
{
    static SettingsData settings;
    return settings;
}
