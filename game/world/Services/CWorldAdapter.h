#pragma once
// The world as the framework sees it: forwards the framework's service
// interfaces to the character manager, the map holder, the item and event
// managers, and sits in
// g_worldServices for as long as each of them lives.

#include "framework/WorldInterface/CCharacterMgrServices.h"
#include "framework/WorldInterface/CEventMgrServices.h"
#include "framework/WorldInterface/CItemMgrServices.h"
#include "framework/WorldInterface/CMapHolderServices.h"

class CCharacterMgr;
class CEventMgr;
class CItemMgr;
class CMapHolder;

class CWorldAdapter final : public CCharacterMgrServices, public CMapHolderServices, public CItemMgrServices,
                                   public CEventMgrServices {
public:
    static CWorldAdapter& instance();

    // Each manager attaches itself when made and detaches when deleted.
    void attach(CCharacterMgr* mgr);
    void detach(CCharacterMgr* mgr);
    void attach(CMapHolder* holder);
    void detach(CMapHolder* holder);
    void attach(CItemMgr* mgr);
    void detach(CItemMgr* mgr);
    void attach(CEventMgr* mgr);
    void detach(CEventMgr* mgr);

    std::weak_ptr<CCharacter> getMainPlayer() override;
    void clearPlayerAutoDirection() override;
    void clearPlayerBooting() override;
    std::weak_ptr<CCharacter> get(CharacterType type, i32 id) override;
    void remove(CharacterType type, i32 id) override;
    i32 playerVariant() override;
    CharacterView view(const CCharacter& character) override;

    std::weak_ptr<CMap> getMap() override;
    u32 darknessColour(const CMap& map) override;

    const CPlayerDataBase* itemTable() override;
    void updateItemWheel(CItemWheel& wheel) override;
    void drawItemWheel(const CItemWheel& wheel) override;
    i32 nextOwnedIndex(const CItemWheel& wheel) override;
    i32 previousOwnedIndex(const CItemWheel& wheel) override;

    i32 eventId(const CEventDecision& event) override;
    i32 eventState(const CEventDecision& event) override;
    void setEventState(CEventDecision& event, i32 state) override;
    u8 eventRepeat(const CEventDecision& event) override;
    void setEventRepeat(CEventDecision& event, u8 repeat) override;
    void eraseEvent(i32 id) override;

private:
    CCharacterMgr* m_charMgr = nullptr;
    CMapHolder* m_mapHolder = nullptr;
    CItemMgr* m_itemMgr = nullptr;
    CEventMgr* m_eventMgr = nullptr;
};
