#pragma once
// Puts settings.ini into the game's start-up (read) and shut-down (write).

struct SystemHooks;

void installSettingsHooks(SystemHooks& hooks);
