// The item-gain popup and the button guide of the menu manager.
#include "flow/Menu/CMenuMgr.h"

#include "Core/Timer/VirtualVBlank.h"
#include "Pixie/PixieInstance.h"
#include "flow/Menu/CMenuAnimFile.h"
#include "flow/Menu/MenuAnim.h"
#include "framework/Data/Language.h"
#include "framework/Input/CInputConfig.h"
#include "framework/Screen/CScreenView.h"
#include "world/Character/FrameScale.h"
#include "world/CharacterMgr/ScriptPlayState.h"
#include "world/Item/CItemMgr.h"

namespace {

constexpr i32 kPopupFile = 6110;
constexpr i32 kPopupJapanese = 1000;
constexpr i32 kPopupEnglish = 1001;

void drawIcon(i32 action, f32 x, f32 y, u32 colour)
{
    if (g_screenView)
        g_screenView->drawActionIcon(action, getInputConfig().keyboardMode != 0, x, y, 0.0f, colour);
}

} // namespace

// The timer is set before the file is looked up, so it counts down even when no instance can be
// made.
void CMenuMgr::startItemGain(i32 frames)
{
    // Scripts pass any int: a product past int's range is held at its end.
    itemGainTimer = charaFrameLimit(static_cast<f32>(frames));
    CMenuAnimFile file;
    // The result needs no check: without the file, createInstance returns an empty instance and
    // the test below leaves.
    file.take(kPopupFile);
    itemGainAnim = file.createInstance("6110");
    if (!itemGainAnim)
        return;
    itemGainAnim->scaleX = itemGainAnim->scaleY = 1.0f;
    menuanim::setAnimation(itemGainAnim, g_language == 1 ? kPopupJapanese : kPopupEnglish);
    menuanim::place(itemGainAnim, menuanim::kCentreX, menuanim::kCentreY, 0.0f);
    menuanim::setShown(itemGainAnim, !(demoRunning() && itemGainTimer > 0));
}

// The instance goes on the call after the timer runs out: a call that finds 1 counts it to 0 and
// keeps the popup, and the next call releases it. That release comes before the cut-scene test, so
// it also happens during a cut-scene.
void CMenuMgr::updateItemGain()
{
    if (itemGainTimer == 0)
        itemGainAnim.reset();
    if (demoRunning())
        return;
    // A popup that started hidden under a cut-scene appears on the first call after the cut-scene
    // ends.
    if (itemGainAnim && !itemGainAnim->enabled)
        itemGainAnim->enabled = 1;
    if (itemGainTimer > 0)
        --itemGainTimer;
}

void CMenuMgr::drawItemGain()
{
    if (!itemGainAnim)
        return;
    menuanim::draw(itemGainAnim, drawContext);
    // The button icon follows the instance's flag, so a hidden popup shows no stray icon.
    if (itemGainAnim->enabled)
        drawIcon(kActionPause, 855.0f, 451.0f, menuanim::kOpaqueWhite);
}

void CMenuMgr::selectItemKind()
{
    if (itemGainItem < 0 || !g_itemMgr || !g_itemMgr->itemTable || g_itemMgr->recordCount == 0)
        return;
    const ItemRecord* record = g_itemMgr->findItemRecord(itemGainItem);
    if (!record)
        return;
    itemPageRequest = record->attribute();
    // A zero timer makes the next updateItemGain release the popup. itemGainItem stays set, so
    // that createScreen can preselect it in an item list.
    itemGainTimer = 0;
}

void CMenuMgr::drawGuide()
{
    drawIcon(kActionPageLeft, 135.0f, 487.0f, menuanim::kGrey);
    drawIcon(kActionPageRight, 165.0f, 487.0f, menuanim::kGrey);
    drawIcon(kActionCancel, 770.0f, 487.0f, menuanim::kOpaqueWhite);
}
