// The pause menu's drawing: its instances, the minimap or the background
// picture, the inner screen and the button icons.
#include "flow/Pause/CPauseMenu.h"

#include "Core/File/CFileHandle.h"
#include "flow/Diary/CDiaryMenu.h"
#include "flow/ItemList/CItemListMenu.h"
#include "flow/Menu/MenuAnim.h"
#include "flow/Menu/MinimapCells.h"
#include "flow/Options/COptionMenu.h"
#include "flow/Pause/PauseShared.h"
#include "framework/Input/CInputConfig.h"
#include "framework/ResourceFiles/CTextureFile.h"
#include "framework/Screen/CScreenView.h"

using namespace pausemenu;

namespace {

constexpr f32 kIconY = 487.0f;
constexpr f32 kIconDepth = 0.1f;

// One entry of an icon row: the input action whose button is drawn, and its x on the screen. The
// height is the same for a whole row.
struct Icon {
    i32 action;
    f32 x;
};

// The top page's icons by language (Japanese, English) and protagonist (1,
// 2); action -1 ends a row.
constexpr Icon kTopIcons[2][2][4] = {
    {{{kActionMenu, 460}, {kActionRevert, 644}, {kActionCancel, 842}, {-1, 0}},
        {{kActionPageRight, 13}, {kActionMenu, 499}, {kActionRevert, 667}, {kActionCancel, 857}}},
    {{{kActionMenu, 497}, {kActionRevert, 686}, {kActionCancel, 838}, {-1, 0}},
        {{kActionPageRight, 56}, {kActionMenu, 497}, {kActionRevert, 657}, {kActionCancel, 780}}},
};
constexpr Icon kMenuIcons[4] = {{kActionDecide, 420}, {kActionCancel, 780}, {-1, 0}, {-1, 0}};

// Takes a reference to an array of exactly four, so shorter rows have to be padded. An entry with
// a negative action is skipped.
void drawIcons(const Icon (&icons)[4])
{
    const bool keyboard = getInputConfig().keyboardMode != 0;
    for (const Icon& i : icons)
        if (i.action >= 0)
            g_screenView->drawActionIcon(i.action, keyboard, i.x, kIconY, kIconDepth, menuanim::kOpaqueWhite);
}

// The inner screen gets the pause menu's context just before it draws. Null is accepted, so draw
// can pass all three screens without asking which one is open.
void drawInner(CMenuScreen* inner, CDrawContext* context)
{
    if (!inner)
        return;
    inner->drawContext = context;
    inner->draw();
}

} // namespace

void CPauseMenu::drawMinimap() const
{
    if (!g_screenView || !minimapTexture)
        return;
    const f32 x = static_cast<f32>(mapOffsetX), y = static_cast<f32>(mapOffsetY), m = static_cast<f32>(margin());
    const f32 tw = static_cast<f32>(minimapTexture->width), th = static_cast<f32>(minimapTexture->height);
    if (flagSet(kWholeMapFlag)) {
        g_screenView->drawSpriteQuad(x, y + m, 0.999f, tw, th, minimapTexture->texture, 0, 0, tw, th,
            menuanim::kOpaqueWhite, 1);
        return;
    }
    // The back picture fills the screen and keeps in step with the map by shifting its source area
    // the opposite way: an x of -100 starts reading at 100.
    if (minimapBackTexture)
        g_screenView->drawSpriteQuad(0, 0, 0.999f, CScreenView::kScreenWidth, CScreenView::kScreenHeight,
            minimapBackTexture->texture, -x, -y - m, CScreenView::kScreenWidth, CScreenView::kScreenHeight,
            menuanim::kOpaqueWhite, 1);
    drawMinimapCells(*minimapTexture, x, y, m);
}

void CPauseMenu::draw()
{
    for (const RefPtr<PixieInstance>& a : anims)
        menuanim::draw(a, drawContext);
    if (playerGroup != 1) {
        drawMinimap();
    } else if (g_screenView && backgroundTexture) {
        const f32 w = static_cast<f32>(backgroundTexture->width), h = static_cast<f32>(backgroundTexture->height);
        // Shown at half size and centred. If the screen is 960 wide, a picture of 1600 becomes 800
        // and starts at (960 - 800) / 2 = 80.
        g_screenView->drawSpriteQuad((CScreenView::kScreenWidth - w / 2) / 2, (CScreenView::kScreenHeight - h / 2) / 2,
            0.998f, w / 2, h / 2, backgroundTexture->texture, 0, 0, w, h, menuanim::kOpaqueWhite, 1);
    }
    drawInner(itemList, drawContext);
    drawInner(diary, drawContext);
    drawInner(optionMenu, drawContext);
    if (!g_screenView)
        return;
    // Player group 1 takes the row without the page-right icon: that button speeds up the minimap
    // scroll, which updateTop doesn't run for this group. The states of the inner screens get no
    // icons here.
    if (state == PAUSE_MENU_STATE_TOP)
        drawIcons(kTopIcons[english() ? 1 : 0][playerGroup == 1 ? 0 : 1]);
    else if (state == PAUSE_MENU_STATE_MENU)
        drawIcons(kMenuIcons);
}
