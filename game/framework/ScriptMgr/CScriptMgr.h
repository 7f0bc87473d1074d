#pragma once
// The broker between scripts and the world: registers the script API with the
// script host, and keeps what many script functions share: the current and
// booted objects, the current map, the occupation, the cut-scenes (demo list,
// call stack, run state), the item wheel and the item-gain popups, the
// temporary variables and the script bundle's resource. Main thread only.

#include "Core/Types.h"
#include "framework/ScriptMgr/CScriptDemo.h"
#include "framework/WorldInterface/CItemWheel.h"

#include <deque>
#include <list>
#include <map>
#include <memory>

class CCharacter;
class CEventDecision;
class CMap;
class CScriptResource;

class CScriptMgr {
public:
    using DemoRef = std::shared_ptr<CScriptDemo>;
    using CharacterRef = std::weak_ptr<CCharacter>;

    enum DemoState : i32 {
        kDemoIdle = 1,
        kDemoRunning = 2,
        kDemoEnded = 3,
    };

    static constexpr i32 kInvalidTempVariable = -99999999;

    // Has every script API module register its functions, in module order,
    // then the constants registered.
    CScriptMgr();
    ~CScriptMgr();
    CScriptMgr(const CScriptMgr&) = delete;
    CScriptMgr& operator=(const CScriptMgr&) = delete;

    // Drops this manager's reference to the previous bundle resource and
    // requests "script.lub" anew.
    void requestScriptFile();

    // Object stacks; an empty stack reads as an empty reference.
    void resetCurrentObject(CharacterRef character);
    void pushCurrentObject(CharacterRef character);
    // Nothing on an empty stack.
    void popCurrentObject();
    CharacterRef getCurrentObject() const;
    void resetBootObject(CharacterRef character);
    CharacterRef getBootObject() const;

    void setCurrentMap(std::weak_ptr<CMap> map) { currentMap = std::move(map); }
    std::weak_ptr<CMap> getCurrentMap() const { return currentMap; }

    // Occupation. The flag stands only while its occupier lives: a removed
    // occupier's script can no longer clear it.
    void setOccupied(bool flag) { m_occupied = flag ? 1 : 0; }
    bool isOccupied() const;
    void setOccupation(CharacterRef character) { occupier = std::move(character); }
    CharacterRef getOccupation() const { return occupier; }

    // Demos.
    DemoRef makeDemo(i32 number, std::weak_ptr<CEventDecision> event);
    DemoRef findDemo(i32 number) const;
    // The top of the call stack, or the last made demo when the stack is empty.
    DemoRef getCurrentDemo() const;
    // Makes a just-made demo current for the script calls that follow, until
    // popDemo takes it off again.
    void pushDemo(DemoRef demo);
    // Takes off the newest demo that pushDemo put on; nothing when none.
    void popDemo();
    void callDemo(i32 number);
    void deleteDemo(i32 number);
    bool tryStartDemo();
    void updateDemo();
    void endDemo();
    void repeatResetDemos();
    // The demo that the per-frame steps run: the newest started one on the
    // call stack; null when none.
    DemoRef getRunningDemo() const;
    size_t demoStackDepth() const { return m_demoStack.size(); }

    // Item wheel and popups.
    void openItemWheel();
    void closeItemWheel() { itemWheel.reset(); }
    void addItemGain(i32 itemNumber, i32 count);
    void clearItemGains() { itemGains.clear(); }
    void updateUi();

    // Temporary variables.
    void setTempVariable(i32 key, i32 value) { tempVariables[key] = value; }
    i32 getTempVariable(i32 key) const;
    void clearTempVariables() { tempVariables.clear(); }

    CScriptResource* scriptResource = nullptr;
    i32 demoState = kDemoIdle;
    std::list<DemoRef> demoList;
    std::deque<CharacterRef> currentObjects;
    std::deque<CharacterRef> bootObjects;
    DemoRef lastMadeDemo;
    std::weak_ptr<CMap> currentMap;
    std::unique_ptr<CItemWheel> itemWheel;
    std::list<CItemWheel> itemGains;
    // While set, the in-game scene skips the windows and all demo steps.
    u8 hold = 0;
    CharacterRef occupier;
    // Set while a character motion moves the player for a script.
    u8 scriptMove = 0;
    std::map<i32, i32> tempVariables;

private:
    // A call-stack entry remembers who pushed it: the per-frame steps run and
    // end only the demos they started, and a script's pop takes only what its
    // make pushed, so a demo made while another runs neither stalls it nor
    // gets popped in its place.
    struct DemoCall {
        DemoRef demo;
        bool started; // pushed to run (tryStartDemo, callDemo), not by pushDemo
    };

    void pushStarted(const DemoRef& demo);
    bool mainPlayerDead() const;

    std::deque<DemoCall> m_demoStack;
    u8 m_occupied = 0;
};

extern CScriptMgr* g_scriptMgr;
