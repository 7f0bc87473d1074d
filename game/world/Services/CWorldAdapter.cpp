/*
 * Passes calls from the framework's service interfaces on to whichever managers are attached. Each
 * kind of manager has a pointer here and a slot in g_worldServices, and the attach and detach
 * overloads change the two together. While a manager is absent, the calls that need it do nothing
 * or return an empty or neutral value. The view, colour and event field functions work on the
 * object they are given and need no manager.
 */
#include "world/Services/CWorldAdapter.h"

#include "framework/WorldInterface/CItemWheel.h"
#include "framework/WorldInterface/WorldServices.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Event/CEventMgr.h"
#include "world/Item/CItemMgr.h"
#include "world/Map/CMap.h"
#include "world/Map/CMapHolder.h"

// Built at the first call and kept until the program exits, so the slots in g_worldServices can
// point at it without owning it.
CWorldAdapter& CWorldAdapter::instance()
{
    static CWorldAdapter adapter;
    return adapter;
}

void CWorldAdapter::attach(CCharacterMgr* mgr)
{
    m_charMgr = mgr;
    g_worldServices.characterMgr = this;
}

void CWorldAdapter::detach(CCharacterMgr* mgr)
{
    // A replacement may attach before the old manager is deleted: after attach(A), attach(B),
    // detach(A), B must stay in place. The other detach overloads keep the same rule.
    if (m_charMgr != mgr)
        return;
    m_charMgr = nullptr;
    g_worldServices.characterMgr = nullptr;
}

void CWorldAdapter::attach(CMapHolder* holder)
{
    m_mapHolder = holder;
    g_worldServices.mapHolder = this;
}

void CWorldAdapter::detach(CMapHolder* holder)
{
    if (m_mapHolder != holder)
        return;
    m_mapHolder = nullptr;
    g_worldServices.mapHolder = nullptr;
}

void CWorldAdapter::attach(CItemMgr* mgr)
{
    m_itemMgr = mgr;
    g_worldServices.itemMgr = this;
}

void CWorldAdapter::detach(CItemMgr* mgr)
{
    if (m_itemMgr != mgr)
        return;
    m_itemMgr = nullptr;
    g_worldServices.itemMgr = nullptr;
}

void CWorldAdapter::attach(CEventMgr* mgr)
{
    m_eventMgr = mgr;
    g_worldServices.eventMgr = this;
}

void CWorldAdapter::detach(CEventMgr* mgr)
{
    if (m_eventMgr != mgr)
        return;
    m_eventMgr = nullptr;
    g_worldServices.eventMgr = nullptr;
}

std::weak_ptr<CCharacter> CWorldAdapter::getMainPlayer()
{
    return m_charMgr ? m_charMgr->getMainPlayer() : std::weak_ptr<CCharacter>();
}

void CWorldAdapter::clearPlayerAutoDirection()
{
    if (m_charMgr)
        m_charMgr->clearPlayerAutoDirection();
}

void CWorldAdapter::clearPlayerBooting()
{
    if (m_charMgr)
        m_charMgr->clearPlayerBooting();
}

std::weak_ptr<CCharacter> CWorldAdapter::get(CharacterType type, i32 id)
{
    // The manager's shared reference becomes a weak one on return, so the caller must lock it and
    // may find the character gone.
    return m_charMgr ? m_charMgr->get(type, id) : nullptr;
}

void CWorldAdapter::remove(CharacterType type, i32 id)
{
    if (m_charMgr)
        m_charMgr->remove(type, id);
}

i32 CWorldAdapter::playerVariant() { return m_charMgr ? m_charMgr->playerGroup : 0; }

CharacterView CWorldAdapter::view(const CCharacter& c)
{
    return {c.type, c.state, c.id, c.x, c.y, c.z, c.scrollX, c.scrollY};
}

std::weak_ptr<CMap> CWorldAdapter::getMap()
{
    return m_mapHolder ? m_mapHolder->getMap() : std::weak_ptr<CMap>();
}

// The scene darkens by the camera's filter colour as the area file stores it.
u32 CWorldAdapter::darknessColour(const CMap& map) { return map.camera.filterColor; }

// Null without an item manager, so callers have to test it.
const CPlayerDataBase* CWorldAdapter::itemTable() { return m_itemMgr ? m_itemMgr->itemTable : nullptr; }

void CWorldAdapter::updateItemWheel(CItemWheel& wheel)
{
    if (m_itemMgr)
        m_itemMgr->updateWheel(wheel);
}

void CWorldAdapter::drawItemWheel(const CItemWheel& wheel)
{
    if (m_itemMgr)
        m_itemMgr->drawWheel(wheel);
}

// Without an item manager the current selection comes back, so a caller that stores the result
// leaves the wheel where it was.
i32 CWorldAdapter::nextOwnedIndex(const CItemWheel& wheel)
{
    return m_itemMgr ? m_itemMgr->nextOwnedIndex(wheel) : wheel.selection;
}

i32 CWorldAdapter::previousOwnedIndex(const CItemWheel& wheel)
{
    return m_itemMgr ? m_itemMgr->previousOwnedIndex(wheel) : wheel.selection;
}

i32 CWorldAdapter::eventId(const CEventDecision& event) { return event.id; }
i32 CWorldAdapter::eventState(const CEventDecision& event) { return event.state; }
void CWorldAdapter::setEventState(CEventDecision& event, i32 state) { event.state = state; }
u8 CWorldAdapter::eventRepeat(const CEventDecision& event) { return event.repeat; }
void CWorldAdapter::setEventRepeat(CEventDecision& event, u8 repeat) { event.repeat = repeat; }

void CWorldAdapter::eraseEvent(i32 id)
{
    if (m_eventMgr)
        m_eventMgr->erase(id);
}
