#pragma once
// What the replay writes at a marked frame: the scene and its state, the
// area, the pause menu's page and the screen it runs inside, the player's
// position, state, facing, hiding and hand light, the stamina, the
// heartbeat, each enemy's place, facing and discovery, the map's scroll, the
// restart point once one is set, the equipped talisman, the thrown items on
// the map, the plain sound effects started and the last one, the chosen
// flags and item counts, and a hash over everything the game's course
// depends on (scene, every flag, every item count, each character's key,
// state and position, the screen's scroll, the camera and the random
// source), so two runs that drift apart anywhere give different hashes.
// Before the hash come what the frame's picture follows from: the camera,
// the player's height, the screen fade, the cut-scene's state and where the
// message windows' glyphs went.

#include "Core/Types.h"

#include <string>
#include <vector>

namespace replayreport {

// The report's lines, "name value..." each, ending with the hash's line.
std::string describe(u32 frame, const std::vector<i32>& flags, const std::vector<i32>& items);
// The hash alone, as 16 hex digits.
std::string stateHash();

} // namespace replayreport
