#pragma once
// Puts settings.ini into the game's start-up (read) and shut-down (write),
// and the language byte where the window procedure asks for it.

void installSettingsHooks();
