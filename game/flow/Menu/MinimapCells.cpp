/*
 * Draws the visited part of a 64 by 64 cell map picture as one textured quad per cell. Pixel
 * positions in the picture give both the screen place and the texture place of a cell, so
 * scrolling only changes viewX, viewY and shift. The visited test for a cell and its neighbours
 * then picks between a flat quad and one with four corner colours.
 */
#include "flow/Menu/MinimapCells.h"

#include "Core/File/CFileHandle.h"
#include "flow/Menu/MenuAnim.h"
#include "framework/ResourceFiles/CTextureFile.h"
#include "framework/Screen/CScreenView.h"
#include "world/Map/Minimap.h"

namespace {

constexpr i32 kCells = 64;
constexpr u32 kClearWhite = 0x00FFFFFFu;

// Neighbours outside the grid count as unexplored.
bool explored(i32 c, i32 r) { return c >= 0 && r >= 0 && c < kCells && r < kCells && isMinimapCellVisited(c, r); }

} // namespace

MinimapArea minimapArea(bool ownGrid)
{
    return ownGrid ? MinimapArea{2048, 22528, 32768, 32768} : MinimapArea{35995, 3766, 39296, 39296};
}

void drawMinimapCells(const CTextureFile& picture, f32 viewX, f32 viewY, f32 shift)
{
    if (!g_screenView)
        return;
    const i32 tw = static_cast<i32>(picture.width), th = static_cast<i32>(picture.height);
    const i32 mx = tw / 16, my = th / 16;
    // Whole pixels only: a picture 1024 wide has a border of 64 and cells of (1024 - 128) / 64 =
    // 14. A remainder of the division stays undrawn at the right and bottom.
    const i32 cw = (tw - 2 * mx) / kCells, ch = (th - 2 * my) / kCells;
    // Without a cell of at least a pixel the rows would never reach the screen's edge.
    if (cw <= 0 || ch <= 0)
        return;
    const f32 fcw = static_cast<f32>(cw), fch = static_cast<f32>(ch);
    for (i32 r = 0; r < kCells; ++r) {
        const i32 cy = my + r * ch;
        const f32 sy = viewY + static_cast<f32>(cy);
        if (sy < -fch)
            continue;
        // Rows run downwards, so the first one below the screen ends the loop, while rows above it
        // are merely skipped.
        if (sy > CScreenView::kScreenHeight)
            break;
        for (i32 c = 0; c < kCells; ++c) {
            const i32 cx = mx + c * cw;
            const f32 sx = viewX + static_cast<f32>(cx);
            if (sx < -fcw)
                continue;
            if (sx > CScreenView::kScreenWidth)
                break;
            const f32 u = static_cast<f32>(cx), v = static_cast<f32>(cy) - shift;
            if (explored(c, r)) {
                g_screenView->drawSpriteQuad(sx, sy, 0.998f, fcw, fch, picture.texture, u, v, fcw, fch,
                    menuanim::kOpaqueWhite, 1);
                continue;
            }
            // Tests the three other cells that meet at the corner. Two unexplored neighbours get
            // the same colour there, so no seam shows between them.
            auto corner = [&](i32 ox, i32 oy) {
                return explored(c + ox, r) || explored(c + ox, r + oy) || explored(c, r + oy) ? menuanim::kOpaqueWhite
                                                                                               : kClearWhite;
            };
            g_screenView->drawSpriteQuadEx(sx, sy, 0.998f, fcw, fch, picture.texture, u, v, fcw, fch, corner(-1, -1),
                corner(1, -1), corner(-1, 1), corner(1, 1));
        }
    }
}
