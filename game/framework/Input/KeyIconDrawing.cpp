// The screen view's icon draws: the cell lookups of KeyIcons, drawn from the
// atlas texture that the resource manager holds.
#include "Core/File/CFileHandle.h"
#include "framework/Input/CInputConfig.h"
#include "framework/Input/KeyIcons.h"
#include "framework/Resource/CResourceFile.h"
#include "framework/Resource/CResourceMgr.h"
#include "framework/ResourceFiles/CTextureFile.h"
#include "framework/Screen/CScreenView.h"
#include "Host/win32/InputMetrics.h"

#include <climits>

namespace {

constexpr u32 kWhite = 0xFFFFFFFFu;
constexpr i32 kAlphaBlend = 1;

// Draws the atlas rectangle; 0 when the atlas is not among the resources.
i32 drawAtlasIcon(CScreenView& view, const IconRect& source, f32 x, f32 y, f32 z, u32 colour)
{
    CResourceFile* atlas = g_resourceMgr ? g_resourceMgr->find(kKeyIconAtlas) : nullptr;
    if (!atlas)
        return 0;
    // Every draw holds the atlas once more, so it stays loaded for as long
    // as icons are shown; the count stops short of overflowing.
    if (atlas->refs < INT_MAX)
        ++atlas->refs;
    const auto* file = dynamic_cast<const CTextureFile*>(atlas);
    const TextureRef texture = file ? file->texture : TextureRef();
    view.drawSpriteQuad(x, y, z, kKeyIconDrawSize, kKeyIconDrawSize, texture, static_cast<f32>(source.x),
        static_cast<f32>(source.y), static_cast<f32>(source.w), static_cast<f32>(source.h), colour, kAlphaBlend);
    return kKeyIconDrawSize;
}

} // namespace

i32 CScreenView::drawKeyIcon(u32 codeOrMask, bool isKey, f32 x, f32 y, f32 z, u32 colour)
{
    IconRect source{};
    if (!keyIconRect(codeOrMask, isKey, getInputConfig().buttonGuide, source))
        return 0;
    return drawAtlasIcon(*this, source, x, y, z, colour);
}

i32 CScreenView::drawActionIcon(i32 action, bool keyboardMode, f32 x, f32 y, f32 z, u32 colour)
{
    if (action < 0 || action >= kActionCount)
        return 0;
    const CInputConfig& config = getInputConfig();
    if (keyboardMode)
        return drawKeyIcon(static_cast<u32>(config.keyBinding[action]), true, x, y, z, colour);
    return drawKeyIcon(actionPadIconBit(config, action), false, x, y, z, colour);
}

i32 CScreenView::drawMouseIcon(u32 mouseBit, f32 x, f32 y, f32 z)
{
    const i32 cell = mouseIconCell(mouseBit, win32::GetSystemMetrics(win32::SM_SWAPBUTTON) != 0);
    if (cell < 0)
        return 0;
    return drawAtlasIcon(*this, iconCellRect(cell), x, y, z, kWhite);
}
