#pragma once
// The world as the framework sees it: forwards the framework's service
// interfaces to the character manager and the map holder, and sits in
// g_worldServices for as long as each of them lives.

#include "framework/WorldInterface/CCharacterMgrServices.h"
#include "framework/WorldInterface/CMapHolderServices.h"

class CCharacterMgr;
class CMapHolder;

class CWorldAdapter final : public CCharacterMgrServices, public CMapHolderServices {
public:
    static CWorldAdapter& instance();

    // Each manager attaches itself when made and detaches when deleted.
    void attach(CCharacterMgr* mgr);
    void detach(CCharacterMgr* mgr);
    void attach(CMapHolder* holder);
    void detach(CMapHolder* holder);

    std::weak_ptr<CCharacter> getMainPlayer() override;
    void clearPlayerAutoDirection() override;
    void clearPlayerBooting() override;
    std::weak_ptr<CCharacter> get(CharacterType type, i32 id) override;
    void remove(CharacterType type, i32 id) override;
    i32 playerVariant() override;
    CharacterView view(const CCharacter& character) override;

    std::weak_ptr<CMap> getMap() override;
    u32 darknessColour(const CMap& map) override;

private:
    CCharacterMgr* m_charMgr = nullptr;
    CMapHolder* m_mapHolder = nullptr;
};
