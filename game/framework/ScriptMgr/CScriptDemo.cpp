/*
 * Ties a numbered demo to its trigger event, its script context and its linked characters. The
 * number and trigger are set first, a fired trigger can then be taken, and starting runs the
 * script on a context from the host. The trigger is held weakly, so each use locks it and copes
 * with its being gone.
 */
#include "framework/ScriptMgr/CScriptDemo.h"

#include "framework/Script/CScriptHost.h"
#include "framework/WorldInterface/CCharacterMgrServices.h"
#include "framework/WorldInterface/CEventMgrServices.h"
#include "framework/WorldInterface/WorldServices.h"

#include <cstdio>
#include <vector>

CScriptDemo::~CScriptDemo()
{
    characters.clear();
    CEventMgrServices* events = g_worldServices.eventMgr;
    if (std::shared_ptr<CEventDecision> trigger = event.lock(); trigger && events)
        events->eraseEvent(events->eventId(*trigger));
}

void CScriptDemo::set(i32 demoNumber, std::weak_ptr<CEventDecision> trigger)
{
    number = demoNumber;
    event = std::move(trigger);
    state = kSet;
}

bool CScriptDemo::takeTrigger()
{
    CEventMgrServices* events = g_worldServices.eventMgr;
    std::shared_ptr<CEventDecision> trigger = event.lock();
    // Only a fired event is taken, and taking it moves it out of the fired state, so one firing is
    // not taken twice.
    if (!trigger || !events || events->eventState(*trigger) != kEventFired)
        return false;
    events->setEventState(*trigger, events->eventRepeat(*trigger) ? kEventRearmed : kEventConsumed);
    return true;
}

void CScriptDemo::formatName(i32 demoNumber, char (&out)[32])
{
    // Number 7 gives demo_0007. The longest i32 needs 17 bytes with its terminator, so the buffer
    // is never cut short.
    std::snprintf(out, sizeof out, "demo_%04d", demoNumber);
}

void CScriptDemo::start()
{
    // -1 stands for no demo: nothing starts and the state stays as it was.
    if (number == -1 || !g_scriptHost)
        return;
    char name[32];
    formatName(number, name);
    context = g_scriptHost->createContext();
    context->start(name, name);
    state = kRunning;
}

void CScriptDemo::addCharacterId(i32 key, std::shared_ptr<CCharacter> character)
{
    // A key already linked keeps its first character; emplace does not replace it.
    characters.emplace(key, std::move(character));
}

std::shared_ptr<CCharacter> CScriptDemo::getCharacterId(i32 key) const
{
    auto it = characters.find(key);
    return it == characters.end() ? nullptr : it->second;
}

void CScriptDemo::deleteLinkedCharacters()
{
    // Removing a character stops its script, which may change this demo's
    // links: walk a copy.
    std::vector<std::shared_ptr<CCharacter>> linked;
    linked.reserve(characters.size());
    for (const auto& [key, character] : characters)
        linked.push_back(character);
    if (CCharacterMgrServices* mgr = g_worldServices.characterMgr) {
        for (const std::shared_ptr<CCharacter>& character : linked) {
            if (!character)
                continue;
            // A linked character already gone from the world may have left its
            // kind and id to another one, which is not this demo's to remove.
            const CharacterView v = mgr->view(*character);
            if (mgr->get(v.type, v.id).lock() == character)
                mgr->remove(v.type, v.id);
        }
    }
    characters.clear();
}

void CScriptDemo::setRepeatFlag(u8 flag)
{
    repeat = flag;
    CEventMgrServices* events = g_worldServices.eventMgr;
    std::shared_ptr<CEventDecision> trigger = event.lock();
    if (!trigger || !events)
        return;
    events->setEventRepeat(*trigger, flag);
    const i32 s = events->eventState(*trigger);
    // An event already taken is moved to match the new flag: consumed becomes rearmed when repeat
    // is turned on, and the reverse when it is turned off. A fired event is left for takeTrigger
    // to settle.
    if (flag && s == kEventConsumed)
        events->setEventState(*trigger, kEventRearmed);
    else if (!flag && s == kEventRearmed)
        events->setEventState(*trigger, kEventConsumed);
}

bool CScriptDemo::isCharacterActive() const
{
    CCharacterMgrServices* mgr = g_worldServices.characterMgr;
    for (const auto& [key, character] : characters) {
        // Null links are skipped, and with no links or no manager the answer is true.
        if (character && mgr && mgr->view(*character).state < VW_CHARACTER_STATE_ACTIVE)
            return false;
    }
    return true;
}

i32 CScriptDemo::getVariable(i32 key) const
{
    auto it = variables.find(key);
    // A key without a value reads as -1, the same as a stored -1.
    return it == variables.end() ? -1 : it->second;
}
