#pragma once
// The character manager as the framework calls it. Characters and their
// manager belong to the world, which sits above this library: the world's
// manager implements this and registers itself in g_worldServices.

#include "Core/Types.h"
#include "framework/WorldInterface/CharacterView.h"

#include <memory>

class CCharacter;

class CCharacterMgrServices {
public:
    virtual ~CCharacterMgrServices() = default;

    // The main player; empty when there is none.
    virtual std::weak_ptr<CCharacter> getMainPlayer() = 0;
    // Both do nothing when there is no main player.
    virtual void clearPlayerAutoDirection() = 0;
    virtual void clearPlayerBooting() = 0;
    // The character of that kind and id the world holds; empty when none.
    virtual std::weak_ptr<CCharacter> get(CharacterType type, i32 id) = 0;
    // Unless the character is marked as not deletable: stops its script (with
    // it pushed as the script manager's current object) and erases it. A key
    // that is not present does nothing.
    virtual void remove(CharacterType type, i32 id) = 0;
    // Which protagonist is played (1 selects the second one).
    virtual i32 playerVariant() = 0;

    // The character's key, state and position.
    virtual CharacterView view(const CCharacter& character) = 0;
};
