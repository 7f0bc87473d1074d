// The script manager's item wheel and item-gain popups.

#include "framework/ScriptMgr/CScriptMgr.h"

#include "framework/Data/CPlayerDataBase.h"
#include "framework/Sound/CGameSoundMgr.h"
#include "framework/WorldInterface/CCharacterMgrServices.h"
#include "framework/WorldInterface/CItemMgrServices.h"
#include "framework/WorldInterface/WorldServices.h"

namespace {

constexpr i32 kGainSoundItem = 3002;
constexpr i32 kGainSound = 68;
constexpr f32 kPopupRise = -80.0f;

// The main player's view, when there is a main player.
bool mainPlayerView(CharacterView& out)
{
    CCharacterMgrServices* mgr = g_worldServices.characterMgr;
    if (!mgr)
        return false;
    std::shared_ptr<CCharacter> player = mgr->getMainPlayer().lock();
    if (!player)
        return false;
    out = mgr->view(*player);
    return true;
}

// Gives -1 while the item table is missing or not loaded, so popups made in that time all carry
// the same index.
i32 itemRecordIndex(i32 itemNumber)
{
    const CPlayerDataBase* table = g_worldServices.itemMgr ? g_worldServices.itemMgr->itemTable() : nullptr;
    if (!table || !table->loaded || !table->index)
        return -1;
    return table->index->find(u32(itemNumber));
}

} // namespace

void CScriptMgr::openItemWheel()
{
    CharacterView player;
    if (itemWheel || !mainPlayerView(player))
        return;
    // The position is taken relative to the player's origin values: x 500 with originX 300 gives
    // 200. It is read once here, when the wheel is made.
    itemWheel = std::make_unique<CItemWheel>(player.x - player.originX, player.y - player.originY, 0.0f);
}

void CScriptMgr::addItemGain(i32 itemNumber, i32 count)
{
    CharacterView player;
    if (!mainPlayerView(player))
        return;
    const i32 record = itemRecordIndex(itemNumber);
    // A count of zero or less adds nothing while a popup with the same record is still listed,
    // whatever that popup's count. Positive gains are not merged: two gains of 3 queue two popups,
    // not one of 6.
    if (count <= 0) {
        for (const CItemWheel& popup : itemGains)
            if (popup.itemIndex == record)
                return;
    }
    CItemWheel popup(player.x - player.originX, player.y - player.originY, 0.0f);
    popup.state = CItemWheel::kGainPopup;
    popup.offset = {0.0f, kPopupRise, 0.0f};
    popup.alpha = 255;
    popup.itemIndex = record;
    popup.count = count;
    if (itemNumber == kGainSoundItem && count > 0 && g_gameSoundMgr)
        g_gameSoundMgr->playSe(kGainSound, 255);
    itemGains.push_back(popup);
}

void CScriptMgr::updateUi()
{
    CharacterView player;
    // Death drops the wheel and the whole popup queue at once; having no main player leaves them
    // running.
    if (mainPlayerView(player) && player.state == VW_CHARACTER_STATE_DEATH) {
        itemWheel.reset();
        itemGains.clear();
    }
    if (itemWheel) {
        itemWheel->update();
        if (itemWheel->state == CItemWheel::kFinished)
            itemWheel.reset();
    }
    // Removal comes before the update, so a popup that finishes below stays listed until the next
    // call, and its successor starts moving then. The wheel, in contrast, goes in the same call in
    // which it finishes.
    itemGains.remove_if([](const CItemWheel& popup) { return popup.state == CItemWheel::kFinished; });
    // Only the front popup moves, so popups show one after another.
    if (!itemGains.empty())
        itemGains.front().update();
}
