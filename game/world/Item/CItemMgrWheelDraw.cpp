// The item wheel's ring of five slots with counts and selection frame, and
// the gain popup's icon with its count, on the logical screen.

#include "world/Item/CItemMgr.h"

#include "Core/File/CFileHandle.h"
#include "framework/ResourceFiles/CTextureFile.h"
#include "framework/Screen/CScreenView.h"
#include "framework/WorldInterface/CItemWheel.h"
#include "world/Map/MapZoom.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr i32 kBlend = 1;
constexpr i32 kSlots = 5;
// Degrees from the top of the ring, positive to the right. Slots 1 and 2 follow the selection;
// slots 4 and 3 precede it.
constexpr i32 kSlotAngles[kSlots] = {0, 36, 72, -72, -36};
constexpr i32 kVisibleAngle = 64;
constexpr f32 kRadius = 84.0f;
constexpr f32 kDegree = 0.017453292f;
constexpr f32 kCell = 32.0f;
// Counts past two digits show as 99: the sheet has digits 0 to 9 only.
constexpr i32 kShownCountLimit = 99;

u32 white(i32 alpha) { return u32(std::clamp(alpha, 0, 255)) << 24 | 0x00FFFFFFu; }

// Gives null both for an unknown key and for an entry without a texture, so callers need a single
// test before drawing.
const CTextureFile* iconFor(const CItemMgr& mgr, i32 key)
{
    auto it = mgr.iconTextures.find(key);
    if (it == mgr.iconTextures.end() || !it->second->texture)
        return nullptr;
    return it->second;
}

void quad(const CTextureFile& t, f32 x, f32 y, f32 z, f32 w, f32 h, f32 u, f32 v, f32 uw, f32 vh, i32 alpha)
{
    g_screenView->drawSpriteQuad(x, y, z, w, h, t.texture, u, v, uw, vh, white(alpha), kBlend);
}

// The sheet has four 32-pixel cells to a row: digit 7 is column 3, row 1, so it is read at 96, 32.
void digit(const CTextureFile& sheet, i32 d, f32 x, f32 y, f32 z, f32 size, i32 alpha)
{
    quad(sheet, x, y, z, size, size, kCell * f32(d % 4), kCell * f32(d / 4), kCell, kCell, alpha);
}

// Changes the shared view about the middle of the 960 x 544 screen. Zoom 0.5 gives margins of 240
// and 136, hence offsets 0.25 and -0.25 and a scale of 960 / 1440. Zoom 1 gives the identity view.
// The caller has to put the view back afterwards.
void setZoomView(f32 zoom)
{
    const f32 ox = (960.0f - 960.0f * zoom) * 0.5f;
    const f32 oy = (544.0f - 544.0f * zoom) * 0.5f;
    g_screenView->offsetX = ox / 960.0f;
    g_screenView->offsetY = oy / -544.0f;
    g_screenView->scaleX = 960.0f / (2.0f * ox + 960.0f);
    g_screenView->scaleY = 544.0f / (2.0f * oy + 544.0f);
    g_screenView->rectX = -ox;
    g_screenView->rectY = -oy;
    g_screenView->rectWidth = ox + 960.0f;
    g_screenView->rectHeight = oy + 544.0f;
}

void setIdentityView()
{
    g_screenView->offsetX = 0.0f;
    g_screenView->offsetY = 0.0f;
    g_screenView->scaleX = 1.0f;
    g_screenView->scaleY = 1.0f;
    g_screenView->rectX = 0.0f;
    g_screenView->rectY = 0.0f;
    g_screenView->rectWidth = 960.0f;
    g_screenView->rectHeight = 544.0f;
}

} // namespace

void CItemMgr::drawWheel(const CItemWheel& w) const
{
    // This return comes before the view is touched; the two exits further down both restore it.
    // The test compares states as a range, so it depends on the order of the enumerators.
    if (!g_screenView || w.state < CItemWheel::kOpening || w.state > CItemWheel::kGainPopup)
        return;
    f32 zoom = 1.0f;
    if (currentMapZoom(&zoom))
        setZoomView(zoom);
    const CTextureFile* sheet = iconFor(*this, kDigitSheetIcon);
    const f32 x = w.position.x;
    const f32 y = w.position.y;
    const f32 z = w.position.z;

    if (w.state == CItemWheel::kGainPopup) {
        const ItemRecord* record = getItemRecordByIndex(w.itemIndex);
        const CTextureFile* icon = record ? iconFor(*this, record->number()) : nullptr;
        if (icon) {
            const i32 iw = i32(icon->width);
            const i32 ih = i32(icon->height);
            quad(*icon, x - f32(iw / 2), y - f32(ih / 2), z, f32(iw), f32(ih), 0, 0, f32(iw), f32(ih), w.alpha);
        }
        // Consumables alone show a count. A count of 1 or more draws the cell at 64, 64 and then
        // the digits; anything lower draws the cell at 96, 64 by itself.
        if (record && record->attribute() == ItemRecord::kConsume && sheet) {
            if (w.count >= 1) {
                const i32 c = std::min(w.count, kShownCountLimit);
                quad(*sheet, x - 12.0f, y, z, kCell, kCell, 64, 64, kCell, kCell, w.alpha);
                // No leading zero: 7 is one digit at x + 12, 42 is a 4 at x + 12 and a 2 at x +
                // 36, and 120 shows as 99.
                if (c / 10 != 0) {
                    digit(*sheet, c / 10, x + 12.0f, y, z, kCell, w.alpha);
                    digit(*sheet, c % 10, x + 36.0f, y, z, kCell, w.alpha);
                } else {
                    digit(*sheet, c, x + 12.0f, y, z, kCell, w.alpha);
                }
            } else {
                quad(*sheet, x - 12.0f, y, z, kCell, kCell, 96, 64, kCell, kCell, w.alpha);
            }
        }
        setIdentityView();
        return;
    }

    // The array size and the limit passed to the walk must stay equal.
    i32 rows[kCountedRows + 1];
    i32 n = 0;
    collectWheelRows(w, kCountedRows + 1, rows, &n);
    if (n > 0) {
        // Short lists repeat items around the ring. Five rows give 0, 1, 2, 3, 4; three give 0, 1,
        // 2, 1, 2; two give 0, 1, 0, 0, 1; a single row fills the five slots.
        i32 slot[kSlots];
        slot[0] = 0;
        slot[1] = n > 1 ? 1 : 0;
        slot[2] = (slot[1] + 1) % n;
        slot[3] = (slot[2] + 1) % n;
        slot[4] = n - 1;
        if (n >= 2)
            slot[3] = n - 2;
        for (i32 k = 0; k < kSlots; ++k) {
            const i32 a = kSlotAngles[k] + w.rotation;
            // At rest the slots at 72 and -72 are hidden. During a roll one of them comes into
            // view as the slot at the other end leaves.
            if (a < -kVisibleAngle || a > kVisibleAngle)
                continue;
            const i32 row = rows[slot[k]];
            const ItemRecord* record = getItemRecordByIndex(row);
            const CTextureFile* icon = record ? iconFor(*this, record->number()) : nullptr;
            if (!icon)
                continue;
            // Past 40 degrees the angle alone sets the alpha, whatever the wheel's own alpha is:
            // 48 degrees gives 160, and 64 gives 0.
            i32 alpha = w.alpha;
            if (a > 40)
                alpha = (64 - a) * 10;
            else if (a < -40)
                alpha = (a + 64) * 10;
            // Icons are drawn square and shrink away from the top. A 64-pixel icon at 36 degrees
            // loses 27 and is drawn at 37. The variable g shrinks alike from 128 and sizes the
            // digits below.
            i32 size = (i32(icon->width) + i32(icon->height)) / 2;
            i32 g = 128;
            if (a >= 1 && a <= 36) {
                const i32 d = 3 * a / 4;
                size -= d;
                g = 128 - d;
            } else if (a >= -36 && a <= -1) {
                const i32 d = 3 * a / 4;
                size += d;
                g = 128 + d;
            } else if (a > 36) {
                size -= a;
                g -= a;
            } else if (a < -36) {
                size += a;
                g += a;
            }
            const f32 r = f32(a) * kDegree;
            const f32 cx = x + std::sin(r) * kRadius;
            const f32 cy = y - std::cos(r) * kRadius;
            quad(*icon, cx - f32(size / 2), cy - f32(size / 2), z, f32(size), f32(size), 0, 0, f32(icon->width),
                f32(icon->height), alpha);
            // Counts appear on the wheel of consumables alone, not on one that mixes attributes.
            if (wheelAttribute == 0 && sheet) {
                const i32 c = std::min(getNum(record->number()), kShownCountLimit);
                const i32 q = g / 4;
                // Digits are g / 4 wide and step by three quarters of that: at the top 32 wide,
                // starting 24 left of the icon's centre. A single digit starts half a step further
                // right.
                f32 x0 = cx + f32(-3 * q / 4);
                const i32 t = c / 10;
                if (t != 0) {
                    digit(*sheet, t, x0, cy, z, f32(q), w.alpha);
                    x0 += f32(3 * q / 4);
                } else {
                    x0 += f32((3 * q / 4) / 2);
                }
                digit(*sheet, c - 10 * t, x0, cy, z, f32(q), w.alpha);
            }
        }
        // The selection frame is drawn after the icons, stays put while they roll, and is left out
        // while the wheel opens.
        if (w.state != CItemWheel::kOpening)
            if (const CTextureFile* frame = iconFor(*this, kSelectionFrameIcon))
                quad(*frame, x - 32.0f, y - 132.0f + f32(w.blinkState), z, 64, 80, 0, 0, 64, 80, w.alpha);
    }
    setIdentityView();
}
