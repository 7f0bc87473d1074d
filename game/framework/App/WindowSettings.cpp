/*
 * Keeps one shared WindowSettings, built on the first call.
 */
#include "framework/App/WindowSettings.h"

WindowSettings& windowSettings()
{
    static WindowSettings settings;
    return settings;
}
