#pragma once
// Characters that script functions name rather than take as the current
// object: by a key read from the arguments, or the main player.

#include "Core/Types.h"

#include <lua.hpp>
#include <memory>

class CCharacter;

// The character of the key (type, id), as CCharacterMgr::get finds it:
// empty without a character manager, for a type outside 0 to 7 and for a
// key that names nothing.
std::shared_ptr<CCharacter> findCharacter(i32 type, i32 id);

// The key of two integer arguments from `first` on, type first.
std::shared_ptr<CCharacter> argCharacter(lua_State* L, int first);

// The character manager's main player, locked for one call; empty when none
// was set, it is missing or it has been removed.
std::shared_ptr<CCharacter> lockMainPlayer();

// The character `carrier` carries while the manager still holds it: the
// carrier's reference can outlive the carried character's removal, and one
// the manager no longer holds is carried by nobody.
std::shared_ptr<CCharacter> carriedCharacter(const std::shared_ptr<CCharacter>& carrier);
