/*
 * Constructing the world points three service pointers at it, so framework code that goes through
 * g_worldServices ends up in the maps and counters here. A test fills the maps with the add
 * methods, runs the code, then looks at the public fields or at holds to see what changed. The
 * maps share ownership with the pointers handed back, so a test can still inspect an object the
 * framework has removed.
 */
#pragma once
// A stand-in for the world: characters by kind and id, a main player, event
// records by id and an item table, registered in g_worldServices for the
// test's lifetime. The framework sees these only through the service
// interfaces, as it will see the world's own classes.

#include "framework/Data/CPlayerDataBase.h"
#include "framework/WorldInterface/CCharacterMgrServices.h"
#include "framework/WorldInterface/CEventMgrServices.h"
#include "framework/WorldInterface/CItemMgrServices.h"
#include "framework/WorldInterface/CItemWheel.h"
#include "framework/WorldInterface/WorldServices.h"

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class CCharacter {
public:
    CharacterView view;
};

class CEventDecision {
public:
    i32 id = -1;
    i32 state = kEventInactive;
    u8 repeat = 0;
};

namespace worldtest {

class TestWorld : public CCharacterMgrServices, public CEventMgrServices, public CItemMgrServices {
public:
    TestWorld()
    {
        g_worldServices.characterMgr = this;
        g_worldServices.eventMgr = this;
        g_worldServices.itemMgr = this;
    }
    // Resets the whole record, not just the three pointers set above. Two worlds alive at once
    // would clash: the later one takes over the pointers, and whichever dies first clears them for
    // both.
    ~TestWorld() override { g_worldServices = WorldServices(); }

    std::shared_ptr<CCharacter> addCharacter(CharacterType type, i32 state = VW_CHARACTER_STATE_ACTIVE)
    {
        auto c = std::make_shared<CCharacter>();
        c->view.type = type;
        // A type seen for the first time starts at 0, and each type counts separately, so a player
        // and another kind of character can both have id 0. Removing a character does not give its
        // id back.
        c->view.id = nextId[type]++;
        c->view.state = state;
        characters[{type, c->view.id}] = c;
        return c;
    }
    std::shared_ptr<CCharacter> addMainPlayer(f32 x, f32 y, f32 originX, f32 originY)
    {
        auto p = addCharacter(VW_CHARACTER_TYPE_PLAYER);
        p->view.x = x;
        p->view.y = y;
        p->view.originX = originX;
        p->view.originY = originY;
        // Held weakly: the map owns the player, so after remove the main player expires once the
        // test drops its own pointer.
        mainPlayer = p;
        return p;
    }
    std::shared_ptr<CEventDecision> addEvent(i32 state = kEventArmed)
    {
        auto e = std::make_shared<CEventDecision>();
        e->id = nextEventId++;
        e->state = state;
        events[e->id] = e;
        return e;
    }
    // Compares the pointer as well as the key, so another character stored under the same type and
    // id does not count. The argument must not be null.
    bool holds(const std::shared_ptr<CCharacter>& c) const
    {
        auto it = characters.find({c->view.type, c->view.id});
        return it != characters.end() && it->second == c;
    }

    // Character manager.
    std::weak_ptr<CCharacter> getMainPlayer() override { return mainPlayer; }
    void clearPlayerAutoDirection() override { ++autoDirectionClears; }
    void clearPlayerBooting() override { ++bootingClears; }
    // An unknown key gives an empty weak pointer, so lock() on it yields null.
    std::weak_ptr<CCharacter> get(CharacterType type, i32 id) override
    {
        auto it = characters.find({type, id});
        return it == characters.end() ? nullptr : it->second;
    }
    void remove(CharacterType type, i32 id) override { characters.erase({type, id}); }
    i32 playerVariant() override { return 0; }
    CharacterView view(const CCharacter& c) override { return c.view; }

    // Event manager.
    i32 eventId(const CEventDecision& e) override { return e.id; }
    i32 eventState(const CEventDecision& e) override { return e.state; }
    void setEventState(CEventDecision& e, i32 state) override { e.state = state; }
    u8 eventRepeat(const CEventDecision& e) override { return e.repeat; }
    void setEventRepeat(CEventDecision& e, u8 repeat) override { e.repeat = repeat; }
    void eraseEvent(i32 id) override { events.erase(id); }

    // Item manager.
    const CPlayerDataBase* itemTable() override { return table; }
    void updateItemWheel(CItemWheel& wheel) override
    {
        // Calling an empty std::function throws, so a test that sets no step gets a wheel update
        // that does nothing.
        if (wheelStep)
            wheelStep(wheel);
    }

    std::map<std::pair<i32, i32>, std::shared_ptr<CCharacter>> characters;
    std::map<i32, i32> nextId;
    std::weak_ptr<CCharacter> mainPlayer;
    std::map<i32, std::shared_ptr<CEventDecision>> events;
    i32 nextEventId = 0;
    int autoDirectionClears = 0;
    int bootingClears = 0;
    // Borrowed from the test, which must keep the table alive while the world can be asked for it.
    const CPlayerDataBase* table = nullptr;
    std::function<void(CItemWheel&)> wheelStep;
};

} // namespace worldtest
