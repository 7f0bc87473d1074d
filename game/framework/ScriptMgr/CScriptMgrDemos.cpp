// The script manager's cut-scene steps.

#include "framework/ScriptMgr/CScriptMgr.h"

#include "framework/Script/CScriptHost.h"
#include "framework/WorldInterface/CCharacterMgrServices.h"
#include "framework/WorldInterface/CEventMgrServices.h"
#include "framework/WorldInterface/WorldServices.h"

#include <algorithm>

namespace {

// The demos that the map re-arms whenever it is replaced, reset or reloaded.
constexpr i32 kRepeatingDemos[] = {9500, 9501, 9502, 9510, 9520, 9530, 9550};

} // namespace

// Both demoList and lastMadeDemo hold the new demo, so taking it out of the list does not destroy
// it while it is still the last one made.
CScriptMgr::DemoRef CScriptMgr::makeDemo(i32 number, std::weak_ptr<CEventDecision> event)
{
    auto demo = std::make_shared<CScriptDemo>();
    demo->set(number, std::move(event));
    demoList.push_back(demo);
    lastMadeDemo = demo;
    return demo;
}

CScriptMgr::DemoRef CScriptMgr::findDemo(i32 number) const
{
    // makeDemo does not check for duplicates; when several demos share a number, the oldest in the
    // list is found.
    for (const DemoRef& demo : demoList)
        if (demo->number == number)
            return demo;
    return nullptr;
}

CScriptMgr::DemoRef CScriptMgr::getCurrentDemo() const
{
    return m_demoStack.empty() ? lastMadeDemo : m_demoStack.back().demo;
}

CScriptMgr::DemoRef CScriptMgr::getRunningDemo() const
{
    for (auto it = m_demoStack.rbegin(); it != m_demoStack.rend(); ++it)
        if (it->started)
            return it->demo;
    return nullptr;
}

void CScriptMgr::pushDemo(DemoRef demo)
{
    if (demo)
        m_demoStack.push_back({std::move(demo), false});
}

void CScriptMgr::popDemo()
{
    for (auto it = m_demoStack.rbegin(); it != m_demoStack.rend(); ++it) {
        if (!it->started) {
            // base() of a reverse iterator points one past its element, so the step by next gives
            // the element itself. With two entries and the last one matching, it.base() is end()
            // and std::next(it).base() is the entry at index 1.
            m_demoStack.erase(std::next(it).base());
            return;
        }
    }
}

void CScriptMgr::pushStarted(const DemoRef& demo) { m_demoStack.push_back({demo, true}); }

void CScriptMgr::callDemo(i32 number)
{
    // This demo never enters demoList: the call stack keeps it, and endDemo lets it go. It is
    // pushed before it starts so that getCurrentDemo already returns it to its own script.
    auto demo = std::make_shared<CScriptDemo>();
    demo->set(number, {});
    pushStarted(demo);
    demo->start();
    demoState = kDemoRunning;
}

void CScriptMgr::deleteDemo(i32 number)
{
    demoList.remove_if([number](const DemoRef& demo) { return demo->number == number; });
}

bool CScriptMgr::mainPlayerDead() const
{
    CCharacterMgrServices* mgr = g_worldServices.characterMgr;
    if (!mgr)
        return false;
    // A missing manager or player counts as not dead.
    std::shared_ptr<CCharacter> player = mgr->getMainPlayer().lock();
    return player && mgr->view(*player).state == VW_CHARACTER_STATE_DEATH;
}

bool CScriptMgr::tryStartDemo()
{
    // True does not mean that a demo was just started, only that none is to be looked for now.
    // Both tests come before the loop because takeTrigger consumes the event: one that fires while
    // a demo runs or the player is dead is left for a later call.
    if (demoState != kDemoIdle)
        return true;
    if (mainPlayerDead())
        return true;
    for (const DemoRef& demo : demoList) {
        if (!demo->takeTrigger())
            continue;
        // Held here: starting runs the chunk, whose script may change the list.
        DemoRef started = demo;
        pushStarted(started);
        started->start();
        demoState = kDemoRunning;
        return true;
    }
    return false;
}

void CScriptMgr::updateDemo()
{
    DemoRef demo = getRunningDemo();
    if (!demo)
        return;
    if (demo->state == CScriptDemo::kRunning && demo->context) {
        if (g_scriptHost)
            g_scriptHost->resume(demo->context);
        if (demo->context->state() == ScriptContext::kFinished)
            demo->state = CScriptDemo::kEnded;
    }
    if (demo->state != CScriptDemo::kEnded)
        return;
    // Ending takes two steps: the demo stays on the call stack in this state, which keeps
    // tryStartDemo from starting another, until endDemo pops it.
    demoState = kDemoEnded;
    // A repeating demo stays listed so that its re-armed event can start it again.
    if (!demo->repeat)
        demoList.remove(demo);
    if (CCharacterMgrServices* mgr = g_worldServices.characterMgr) {
        mgr->clearPlayerAutoDirection();
        mgr->clearPlayerBooting();
    }
}

void CScriptMgr::endDemo()
{
    for (auto it = m_demoStack.rbegin(); it != m_demoStack.rend(); ++it) {
        if (it->started) {
            m_demoStack.erase(std::next(it).base());
            break;
        }
    }
    // Idle is only the starting point: if demo 1 called demo 2, popping 2 leaves 1 as the running
    // demo and the state goes back to kDemoRunning.
    demoState = kDemoIdle;
    // A demo that called the one just ended goes on in the next frame.
    if (DemoRef caller = getRunningDemo(); caller && caller->state != CScriptDemo::kEnded)
        demoState = kDemoRunning;
}

void CScriptMgr::repeatResetDemos()
{
    CEventMgrServices* events = g_worldServices.eventMgr;
    for (const DemoRef& demo : demoList) {
        if (std::find(std::begin(kRepeatingDemos), std::end(kRepeatingDemos), demo->number) == std::end(kRepeatingDemos))
            continue;
        // Set even when the event is gone, since updateDemo reads this flag to decide whether the
        // demo stays in the list.
        demo->repeat = 1;
        std::shared_ptr<CEventDecision> trigger = demo->event.lock();
        if (!trigger || !events)
            continue;
        events->setEventRepeat(*trigger, 1);
        // An event in any other state keeps it; only a consumed one has to be armed again.
        if (events->eventState(*trigger) == kEventConsumed)
            events->setEventState(*trigger, kEventRearmed);
    }
}
