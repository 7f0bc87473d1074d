#pragma once
// One cut-scene ("demo"): the function "demo_%04d" of the bundle chunk of the
// same name, started when its event record fires or called by another
// script. Always made as one shared allocation and held by shared reference;
// the script manager drives it through its list and call stack.

#include "Core/Types.h"
#include "framework/Script/ScriptContext.h"

#include <map>
#include <memory>

class CCharacter;
class CEventDecision;
struct MapObjectRecord;

class CScriptDemo {
public:
    enum State : i32 {
        kMade = 0,
        kSet = 1,     // number and event given
        kRunning = 2, // script started
        kEnded = 3,
    };
    static constexpr u32 kRecordSlots = 8;

    struct Position {
        f32 x = 0.0f;
        f32 y = 0.0f;
        f32 z = 0.0f;
    };

    CScriptDemo() = default;
    // Lets go of the links (the characters stay in the world) and erases the
    // demo's event record from the event map when it still exists.
    ~CScriptDemo();
    CScriptDemo(const CScriptDemo&) = delete;
    CScriptDemo& operator=(const CScriptDemo&) = delete;

    void set(i32 demoNumber, std::weak_ptr<CEventDecision> trigger);
    // True when the event still exists and has fired; the event is then
    // consumed (or re-armed when it repeats).
    bool takeTrigger();
    // Runs "demo_%04d" in a new context (replacing any earlier one); nothing
    // for number -1.
    void start();

    // A key keeps the first character linked under it.
    void addCharacterId(i32 key, std::shared_ptr<CCharacter> character);
    std::shared_ptr<CCharacter> getCharacterId(i32 key) const;
    // Removes every linked character from the world, then forgets the links.
    void deleteLinkedCharacters();
    // Also copies the flag into the event and moves it between consumed and
    // re-armed (set: 3 to 4, cleared: 4 to 3).
    void setRepeatFlag(u8 flag);
    // True when every linked character runs its update script (state 2 or
    // more), so also with no links.
    bool isCharacterActive() const;
    // -1 for a key that is not there.
    i32 getVariable(i32 key) const;
    std::weak_ptr<CEventDecision> getEvent() const { return event; }

    // The chunk and function name of a demo number: at least four digits.
    static void formatName(i32 demoNumber, char (&out)[32]);

    i32 number = -1;
    i32 state = kMade;
    Position position;
    std::weak_ptr<CEventDecision> event;
    std::map<i32, std::shared_ptr<CCharacter>> characters;
    std::shared_ptr<ScriptContext> context;
    // The map's demo placement keeps its records here.
    const MapObjectRecord* records[kRecordSlots] = {};
    // Key of the linked character that the placement makes the event's target.
    i32 targetKey = -1;
    u8 repeat = 0;
    std::map<i32, i32> variables;
};
