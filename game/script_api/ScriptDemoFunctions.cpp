// Cut-scenes for scripts. The script manager owns the demo list, the call
// stack and the run state; these functions make demos for event records,
// make the newest one current for the calls that follow, and read and write
// the current demo's links and variables. Nothing here runs a demo's script
// except VwScriptDemoCallDemo, which starts one at once.
#include "script_api/ScriptDemoFunctions.h"

#include "flow/Menu/CMenuMgr.h"
#include "framework/ScriptMgr/CScriptMgr.h"
#include "script_api/CharacterKeyArgs.h"
#include "script_api/ScriptArgs.h"
#include "world/Character/CCharacter.h"
#include "world/Event/CEventMgr.h"

namespace {

using DemoRef = CScriptMgr::DemoRef;

// Asked for anew by each function and not stored, since a make or a reset between two script calls
// changes which demo is current. Null without a script manager, so callers test it first.
DemoRef currentDemo() { return g_scriptMgr ? g_scriptMgr->getCurrentDemo() : nullptr; }

// The body of both makes: nothing without a record of the event id.
void makeDemo(lua_State* L, bool repeat)
{
    const i32 number = argInt(L, 1);
    const i32 eventId = argInt(L, 2);
    lua_settop(L, 0);
    // Both managers are needed: one finds the event record, the other makes the demo from it.
    if (!g_scriptMgr || !g_eventMgr)
        return;
    std::shared_ptr<CEventDecision> event = g_eventMgr->findEvent(eventId);
    // Nothing is pushed on this path, so the calls that follow still act on whichever demo was
    // current before.
    if (!event)
        return;
    DemoRef demo = g_scriptMgr->makeDemo(number, event);
    if (repeat)
        demo->setRepeatFlag(1);
    // Comes last, when the repeat flag is already set. From here on the functions that work on the
    // current demo reach this one.
    g_scriptMgr->pushDemo(demo);
}

int VwScriptDemoMake(lua_State* L) noexcept
{
    makeDemo(L, false);
    return 0;
}

int VwScriptDemoMakeRepeat(lua_State* L) noexcept
{
    makeDemo(L, true);
    return 0;
}

// Makes no call of its own for the demo's linked characters; VwScriptDeleteDemoAndLinkedCharacter
// is the one that removes them too.
int VwScriptDeleteDemo(lua_State* L) noexcept
{
    const i32 number = argInt(L, 1);
    lua_settop(L, 0);
    if (g_scriptMgr)
        g_scriptMgr->deleteDemo(number);
    return 0;
}

int VwScriptDeleteDemoAndLinkedCharacter(lua_State* L) noexcept
{
    const i32 number = argInt(L, 1);
    lua_settop(L, 0);
    if (!g_scriptMgr)
        return 0;
    // Held here: removing a character stops its script, which may delete demos.
    if (DemoRef demo = g_scriptMgr->findDemo(number)) {
        // The characters go first, because the links that lead to them belong to the demo that the
        // next line deletes.
        demo->deleteLinkedCharacters();
        g_scriptMgr->deleteDemo(number);
    }
    return 0;
}

int VwScriptDemoAddCharacterId(lua_State* L) noexcept
{
    const std::shared_ptr<CCharacter> c = argCharacter(L, 1);
    // The key is the third argument, not the second. Both reads have to happen before the stack is
    // cleared.
    const i32 key = argInt(L, 3);
    lua_settop(L, 0);
    if (DemoRef demo = currentDemo(); demo && c)
        demo->addCharacterId(key, c);
    return 0;
}

int VwScriptDemoGetCharacterId(lua_State* L) noexcept
{
    const i32 key = argInt(L, 1);
    lua_settop(L, 0);
    const DemoRef demo = currentDemo();
    const std::shared_ptr<CCharacter> c = demo ? demo->getCharacterId(key) : nullptr;
    // -1 means no current demo or no character under the key. It is also the id that
    // lockCharacterOrCurrent takes as the current object, so a script should test it before
    // passing it on.
    pushNumber(L, c ? c->id : -1);
    return 1;
}

int VwScriptDemoIsExistCharacter(lua_State* L) noexcept
{
    const i32 key = argInt(L, 1);
    lua_settop(L, 0);
    const DemoRef demo = currentDemo();
    // Tests only whether the key is linked and does not look at the character behind it, unlike
    // VwScriptDemoGetCharacterId.
    pushFlag(L, demo && demo->characters.count(key) != 0);
    return 1;
}

int VwScriptDemoGetPosition(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const DemoRef demo = currentDemo();
    // Only an area's placement gives a position; a demo made by script reads (0, 0).
    pushNumber(L, demo ? demo->position.x : 0.0);
    // Pushed second, so the script receives x and then y; both are pushed even without a demo,
    // which keeps the result count at 2.
    pushNumber(L, demo ? demo->position.y : 0.0);
    return 2;
}

int VwScriptDemoIsCharacterActive(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const DemoRef demo = currentDemo();
    // Without a current demo the answer is 1, so a 1 does not prove that there is a demo.
    pushFlag(L, !demo || demo->isCharacterActive());
    return 1;
}

int VwScriptDemoResetCurrent(lua_State* L) noexcept
{
    lua_settop(L, 0);
    // Takes off only what a make pushed: a running demo stays on the stack.
    if (g_scriptMgr)
        g_scriptMgr->popDemo();
    return 0;
}

int VwScriptDemoCallDemo(lua_State* L) noexcept
{
    const i32 number = argInt(L, 1);
    lua_settop(L, 0);
    if (g_scriptMgr)
        g_scriptMgr->callDemo(number);
    return 0;
}

int VwScriptDemoGetIsPlayingDemo(lua_State* L) noexcept
{
    lua_settop(L, 0);
    // Reads the manager's run state, not the current demo, so it cannot tell which demo is
    // running.
    pushFlag(L, g_scriptMgr && g_scriptMgr->demoState == CScriptMgr::kDemoRunning);
    return 1;
}

int VwScriptDemoSetRepeatFlag(lua_State* L) noexcept
{
    const i32 number = argInt(L, 1);
    lua_settop(L, 0);
    if (!g_scriptMgr)
        return 0;
    // -1 selects the current demo, and the return below keeps it from being searched for as a
    // number.
    if (number == -1) {
        if (DemoRef demo = currentDemo())
            demo->setRepeatFlag(1);
        return 0;
    }
    // Does not stop at the first match, as several demos may share a number: with demos 5, 8 and 5
    // in the list, a 5 sets the flag on the first and the third.
    for (const DemoRef& demo : g_scriptMgr->demoList)
        if (demo->number == number)
            demo->setRepeatFlag(1);
    return 0;
}

// Reaches the current demo only; it takes no number, unlike VwScriptDemoSetRepeatFlag.
int VwScriptDemoResetRepeatFlag(lua_State* L) noexcept
{
    lua_settop(L, 0);
    if (DemoRef demo = currentDemo())
        demo->setRepeatFlag(0);
    return 0;
}

// To change a stored value a script has to call VwScriptDemoDeleteVariable first: setting key 4 to
// 10 and then to 20 leaves 10.
int VwScriptDemoSetVariable(lua_State* L) noexcept
{
    const i32 key = argInt(L, 1);
    const i32 value = argInt(L, 2);
    lua_settop(L, 0);
    // A key already there keeps its first value.
    if (DemoRef demo = currentDemo())
        demo->variables.emplace(key, value);
    return 0;
}

int VwScriptDemoGetVariable(lua_State* L) noexcept
{
    const i32 key = argInt(L, 1);
    lua_settop(L, 0);
    const DemoRef demo = currentDemo();
    // The -1 for a missing demo can also be a stored value, so the script cannot tell the two
    // apart.
    pushNumber(L, demo ? demo->getVariable(key) : -1);
    return 1;
}

int VwScriptDemoDeleteVariable(lua_State* L) noexcept
{
    const i32 key = argInt(L, 1);
    lua_settop(L, 0);
    if (DemoRef demo = currentDemo())
        demo->variables.erase(key);
    return 0;
}

// Temporary variables are held by the script manager and not by a demo, so they work without a
// current one.
int VwScriptSetTempVariable(lua_State* L) noexcept
{
    const i32 key = argInt(L, 1);
    const i32 value = argInt(L, 2);
    lua_settop(L, 0);
    if (g_scriptMgr)
        g_scriptMgr->setTempVariable(key, value);
    return 0;
}

int VwScriptGetTempVariable(lua_State* L) noexcept
{
    const i32 key = argInt(L, 1);
    lua_settop(L, 0);
    // Without a manager the script gets the invalid marker and not 0, which could be a real value.
    pushNumber(L, g_scriptMgr ? g_scriptMgr->getTempVariable(key) : CScriptMgr::kInvalidTempVariable);
    return 1;
}

int VwScriptOpenDiary(lua_State* L) noexcept
{
    const i32 page = argInt(L, 1);
    lua_settop(L, 0);
    // Only leaves a request for the menu. The page is stored without a range check, and a second
    // request replaces one that has not been taken up yet.
    if (g_menuMgr)
        g_menuMgr->diaryPageRequest = page;
    return 0;
}

int VwScriptSetFakeItemGuide(lua_State* L) noexcept
{
    // The number is truncated before the test, so 0.5 hides the guide just as 0 and negative
    // numbers do.
    const bool shown = argFlagAboveZero(L, 1);
    lua_settop(L, 0);
    if (g_menuMgr)
        g_menuMgr->fakeItemGuide = shown ? 1 : 0;
    return 0;
}

// Pairs the name a script calls with its function; a function added above also needs a row here to
// be part of the returned table.
constexpr ScriptFunctionEntry kScriptDemoFunctions[] = {
    {"VwScriptDemoMake", &VwScriptDemoMake},
    {"VwScriptDemoMakeRepeat", &VwScriptDemoMakeRepeat},
    {"VwScriptDeleteDemo", &VwScriptDeleteDemo},
    {"VwScriptDeleteDemoAndLinkedCharacter", &VwScriptDeleteDemoAndLinkedCharacter},
    {"VwScriptDemoAddCharacterId", &VwScriptDemoAddCharacterId},
    {"VwScriptDemoGetCharacterId", &VwScriptDemoGetCharacterId},
    {"VwScriptDemoIsExistCharacter", &VwScriptDemoIsExistCharacter},
    {"VwScriptDemoGetPosition", &VwScriptDemoGetPosition},
    {"VwScriptDemoIsCharacterActive", &VwScriptDemoIsCharacterActive},
    {"VwScriptDemoResetCurrent", &VwScriptDemoResetCurrent},
    {"VwScriptDemoCallDemo", &VwScriptDemoCallDemo},
    {"VwScriptDemoGetIsPlayingDemo", &VwScriptDemoGetIsPlayingDemo},
    {"VwScriptDemoSetRepeatFlag", &VwScriptDemoSetRepeatFlag},
    {"VwScriptDemoResetRepeatFlag", &VwScriptDemoResetRepeatFlag},
    {"VwScriptDemoSetVariable", &VwScriptDemoSetVariable},
    {"VwScriptDemoGetVariable", &VwScriptDemoGetVariable},
    {"VwScriptDemoDeleteVariable", &VwScriptDemoDeleteVariable},
    {"VwScriptSetTempVariable", &VwScriptSetTempVariable},
    {"VwScriptGetTempVariable", &VwScriptGetTempVariable},
    {"VwScriptOpenDiary", &VwScriptOpenDiary},
    {"VwScriptSetFakeItemGuide", &VwScriptSetFakeItemGuide},
};

} // namespace

// The span points at the static table and copies nothing, so it stays valid for the whole run.
ScriptFunctionTable scriptDemoFunctions() { return kScriptDemoFunctions; }
