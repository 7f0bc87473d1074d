// Event records for scripts. The event manager tests the records and steps
// their state each frame; these functions make a record, fill in its
// condition, and read or move its state. An id without a record changes
// nothing and reads as not called.
#include "script_api/EventFunctions.h"

#include "Graphics/CGraFrameArena.h"
#include "script_api/CharacterKeyArgs.h"
#include "script_api/ScriptArgs.h"
#include "world/Event/CEventMgr.h"

#include <vector>

namespace {

// The scratch points are gathered 32-byte aligned, as the arena's index
// memory hands out.
constexpr u64 kScratchAlignment = 32;

std::shared_ptr<CEventDecision> findEvent(i32 id) { return g_eventMgr ? g_eventMgr->findEvent(id) : nullptr; }

std::shared_ptr<CEventDecision> argEvent(lua_State* L) { return findEvent(argInt(L, 1)); }

int VwEventPut(lua_State* L) noexcept
{
    lua_settop(L, 0);
    pushNumber(L, g_eventMgr ? g_eventMgr->putEvent() : -1);
    return 1;
}

int VwEventSetDecigionType(lua_State* L) noexcept
{
    const std::shared_ptr<CEventDecision> e = argEvent(L);
    const i32 type = argInt(L, 2);
    lua_settop(L, 0);
    if (!e)
        return 0;
    e->type = type;
    e->state = kEventArmed;
    // Once voluntary, a record stays so whatever type follows.
    if (type == kEventCheckPoint)
        e->voluntary = 1;
    return 0;
}

// Room for `count` points in the index memory of the arena's current slot,
// or null when they do not fit in what is left of it. The size is checked
// here in 64 bits: a request the arena refuses still moves its fill mark
// past the slot, and every later index request of the frame then fails.
EventPoint* scratchPoints(i32 count)
{
    CGraFrameArena* arena = g_graFrameArena;
    if (!arena)
        return nullptr;
    const u64 size = u64(count) * sizeof(EventPoint);
    const u64 offset = (u64(arena->indexUsed) + kScratchAlignment - 1) / kScratchAlignment * kScratchAlignment;
    if (offset > arena->indexSlotSize || size > arena->indexSlotSize - offset)
        return nullptr;
    return static_cast<EventPoint*>(arena->allocIndex(u32(size), u32(kScratchAlignment)));
}

int VwEventSetDecigionRegion(lua_State* L) noexcept
{
    const std::shared_ptr<CEventDecision> e = argEvent(L);
    const i32 count = argInt(L, 2);
    if (!e || count <= 0) {
        lua_settop(L, 0);
        return 0;
    }
    // A count that does not fit in the frame's scratch memory adds nothing.
    EventPoint* points = scratchPoints(count);
    if (!points) {
        lua_settop(L, 0);
        return 0;
    }
    for (i32 k = 0; k < count; ++k) {
        // Point k + 1 at positions 2k + 3 and 2k + 4; missing ones read 0.
        const int at = 2 * k + 3;
        points[k] = {argFloat(L, at), argFloat(L, at + 1), 0.0f};
    }
    lua_settop(L, 0);
    std::vector<EventPoint>& region = e->region;
    if (region.size() < size_t(count))
        region.reserve(size_t(count));
    for (i32 k = 0; k < count; ++k)
        region.push_back(points[k]);
    return 0;
}

int VwEventSetDecigionTargetCharacter(lua_State* L) noexcept
{
    const std::shared_ptr<CEventDecision> e = argEvent(L);
    const i32 type = argInt(L, 2);
    const i32 id = argInt(L, 3);
    lua_settop(L, 0);
    if (!e)
        return 0;
    // Either half -1 names the current object; a key naming nothing leaves no target.
    e->setTargetCharacter(type == -1 || id == -1 ? lockCurrentObject() : findCharacter(type, id));
    return 0;
}

int VwEventSetDecigionCheckPosition(lua_State* L) noexcept
{
    const std::shared_ptr<CEventDecision> e = argEvent(L);
    const i32 x = argInt(L, 2);
    const i32 y = argInt(L, 3);
    lua_settop(L, 0);
    if (e)
        e->checkPosition = {f32(x), f32(y), 0.0f};
    return 0;
}

int VwEventSetDecigionCheckRadius(lua_State* L) noexcept
{
    const std::shared_ptr<CEventDecision> e = argEvent(L);
    const f32 radius = argFloat(L, 2);
    lua_settop(L, 0);
    if (e)
        e->radius = radius;
    return 0;
}

int VwEventSetDecigionFlag(lua_State* L) noexcept
{
    const std::shared_ptr<CEventDecision> e = argEvent(L);
    const i32 flag = argInt(L, 2);
    lua_settop(L, 0);
    if (e)
        e->flagOrItem = flag;
    return 0;
}

int VwEventConfirm(lua_State* L) noexcept
{
    const std::shared_ptr<CEventDecision> e = argEvent(L);
    lua_settop(L, 0);
    const bool called = e && e->state == kEventFired;
    if (called)
        e->state = e->repeat ? kEventRearmed : kEventConsumed;
    pushFlag(L, called);
    return 1;
}

int VwEventReset(lua_State* L) noexcept
{
    const std::shared_ptr<CEventDecision> e = argEvent(L);
    lua_settop(L, 0);
    if (e && e->state == kEventConsumed)
        e->state = kEventArmed;
    return 0;
}

int VwEventIsCalled(lua_State* L) noexcept
{
    const std::shared_ptr<CEventDecision> e = argEvent(L);
    lua_settop(L, 0);
    pushFlag(L, e && (e->state == kEventFired || e->state == kEventConsumed || e->state == kEventRearmed));
    return 1;
}

int VwEventDelete(lua_State* L) noexcept
{
    const i32 id = argInt(L, 1);
    lua_settop(L, 0);
    if (g_eventMgr)
        g_eventMgr->erase(id);
    return 0;
}

constexpr ScriptFunctionEntry kEventFunctions[] = {
    {"VwEventPut", &VwEventPut},
    {"VwEventSetDecigionType", &VwEventSetDecigionType},
    {"VwEventSetDecigionRegion", &VwEventSetDecigionRegion},
    {"VwEventSetDecigionTargetCharacter", &VwEventSetDecigionTargetCharacter},
    {"VwEventSetDecigionCheckPosition", &VwEventSetDecigionCheckPosition},
    {"VwEventSetDecigionCheckRadius", &VwEventSetDecigionCheckRadius},
    {"VwEventSetDecigionFlag", &VwEventSetDecigionFlag},
    {"VwEventConfirm", &VwEventConfirm},
    {"VwEventReset", &VwEventReset},
    {"VwEventIsCalled", &VwEventIsCalled},
    {"VwEventDelete", &VwEventDelete},
};

} // namespace

ScriptFunctionTable eventFunctions() { return kEventFunctions; }
