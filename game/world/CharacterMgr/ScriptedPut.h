#pragma once
// A character put into the world by a script or by the area's enemy list:
// made by the character manager with its character number and its
// initialize script prepared, its heartbeat flag taken from the number's
// character table record.

#include "Core/Types.h"
#include "framework/WorldInterface/CharacterType.h"

#include <memory>

class CCharacter;

// How the record's signed heartbeat value sets the flag.
enum class HeartbeatRule {
    NonZero,  // any value but 0
    Positive, // only a value above 0
};

// The new character; empty without a character manager and for a kind
// outside 0 to 7. A number of 0 leaves the new character's number as made.
// Without a table record the flag stays clear.
std::shared_ptr<CCharacter> putScriptedCharacter(CharacterType type, i32 number, HeartbeatRule rule);
