#pragma once
// The explored cells of the 64 x 64 minimap grid over the explored map
// picture, as the pause menu and the statue map show them. The grid sits
// inside a border of 1/16 of the picture on each side; a picture pixel
// (u, v) shows at the screen point (viewX + u, viewY + v + shift). An
// explored cell shows opaque; an unexplored one shows with a colour per
// corner, opaque where an explored cell touches the corner, so the explored
// area has soft edges. Only cells that meet the 960 x 544 screen are drawn.

#include "Core/Types.h"

class CTextureFile;

// The map rectangle the minimap grid covers: area 1006's own grid, or the
// main grid of every other area.
struct MinimapArea {
    f32 left, top, width, height;
};
MinimapArea minimapArea(bool ownGrid);

// Records the cells' quads at depth 0.998 on the screen view. A picture too
// small for a cell of at least one pixel has no grid.
void drawMinimapCells(const CTextureFile& explored, f32 viewX, f32 viewY, f32 shift);
