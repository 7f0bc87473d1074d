#pragma once
// Whether the working folder holds the game's data. Started anywhere else
// the game would open a black window and wait for ever on a start-up script
// that never loads, so the game's main asks first and says what is missing.

#include <string>

// Empty when gamedata/ (spelt in any case) holds the script bundle; otherwise
// the text for the player: the folder looked in and what is not there.
std::string missingGameDataMessage();
