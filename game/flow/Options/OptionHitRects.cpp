/*
 * Turns a language into the complete set of mouse rectangles for the options pages. Most come from
 * a fixed table with one x range per language; the pad buttons' boxes are computed from the pad
 * picture, once for the action page and once, shifted, for the button page. The same picture table
 * tells the cursor where each direction leads. Nothing is cached here, so the caller has to build
 * the set again after a language change.
 */
#include "flow/Options/OptionHitRects.h"

namespace {

using namespace optionrect;

// The band of the guides at the bottom of the screen; its top equals kGuideY, the height at which
// drawGuideIcon() draws.
constexpr i32 kGuideTop = 507;
constexpr i32 kGuideBottom = 537;

// A rectangle whose x range depends on the language.
struct ByLanguage {
    // The two x ranges come first and the shared y range last, unlike OptionRect, which goes left,
    // top, right, bottom.
    i32 enLeft, enRight, jaLeft, jaRight, top, bottom;
    OptionRect pick(bool english) const
    {
        // Reorders the values: kYes {398, 433, 395, 440, 292, 317} gives {398, 292, 433, 317} in
        // English and {395, 292, 440, 317} in Japanese.
        return english ? OptionRect{enLeft, top, enRight, bottom} : OptionRect{jaLeft, top, jaRight, bottom};
    }
};

constexpr ByLanguage guide(i32 enLeft, i32 enRight, i32 jaLeft, i32 jaRight)
{
    return {enLeft, enRight, jaLeft, jaRight, kGuideTop, kGuideBottom};
}

struct Entry {
    i32 index;
    ByLanguage rect;
};

// Each entry carries its own index, so the order of the lines is free. The pad buttons' indices,
// 47 to 58 and 60 to 71, are absent because buildOptionHitRects() derives them from kPadPicture.
constexpr Entry kEntries[] = {
    {kBack, guide(830, 915, 830, 925)},
    {kYes, {398, 433, 395, 440, 292, 317}},
    {kNo, {528, 558, 510, 577, 292, 317}},
    {kTopRow0 + 0, {380, 585, 420, 540, 157, 197}},
    {kTopRow0 + 1, {185, 725, 185, 725, 212, 252}},
    {kTopRow0 + 2, {435, 530, 400, 555, 277, 312}},
    {kTopRow0 + 3, {395, 585, 370, 625, 347, 377}},
    {kTopRow0 + 4, {415, 555, 415, 575, 412, 442}},
    {kTopDecide, guide(660, 727, 650, 730)},
    {kJapanese, {405, 495, 405, 495, 212, 252}},
    {kEnglish, {615, 715, 615, 715, 212, 252}},
    {kDisplayRow0 + 0, {260, 780, 225, 780, 127, 167}},
    {kDisplayRow0 + 1, {405, 440, 405, 440, 127, 167}},
    {kDisplayRow0 + 2, {740, 775, 740, 775, 127, 167}},
    {kDisplayRow0 + 3, {220, 780, 265, 780, 235, 275}},
    {kDisplayRow0 + 4, {405, 440, 405, 440, 235, 275}},
    {kDisplayRow0 + 5, {740, 775, 740, 775, 235, 275}},
    {kDisplayRow0 + 6, {265, 780, 260, 780, 332, 372}},
    {kDisplayRow0 + 7, {405, 440, 405, 440, 332, 372}},
    {kDisplayRow0 + 8, {740, 775, 740, 775, 332, 372}},
    {kDisplayApply, guide(650, 765, 650, 730)},
    {kControlsRow0 + 0, {55, 945, 80, 830, 157, 197}},
    {kControlsRow0 + 1, {350, 610, 340, 625, 252, 292}},
    {kControlsRow0 + 2, {345, 615, 305, 655, 350, 390}},
    {kControlsDecide, guide(650, 765, 650, 730)},
    {kStyle0 + 0, {360, 495, 340, 545, 157, 197}},
    {kStyle0 + 1, {590, 720, 615, 685, 157, 197}},
    {kStyle0 + 2, {795, 930, 755, 820, 157, 197}},
    {kLayoutLeft, {15, 45, 15, 45, 12, 44}},
    {kLayoutRight, {242, 272, 242, 272, 12, 44}},
    {kScrollUp, {141, 163, 141, 163, 88, 110}},
    {kScrollDown, {141, 163, 141, 163, 425, 447}},
    {kSoundBack, {780, 855, 780, 870, 487, 517}},
    {kMusicRow, {165, 325, 165, 325, 157, 282}},
    {kMusicBox0 + 0, {355, 415, 355, 415, 217, 277}},
    {kMusicBox0 + 1, {455, 485, 455, 485, 247, 277}},
    {kMusicBox0 + 2, {535, 565, 535, 565, 262, 292}},
    {kMusicBox0 + 3, {620, 650, 620, 650, 272, 302}},
    {kMusicBox0 + 4, {705, 735, 705, 735, 282, 312}},
    {kMusicBox0 + 5, {770, 830, 770, 830, 272, 332}},
    {kEffectRow, {165, 325, 165, 325, 287, 412}},
    {kEffectBox0 + 0, {345, 405, 345, 405, 337, 397}},
    {kEffectBox0 + 1, {445, 475, 445, 475, 367, 397}},
    {kEffectBox0 + 2, {525, 555, 525, 555, 382, 412}},
    {kEffectBox0 + 3, {610, 640, 610, 640, 392, 422}},
    {kEffectBox0 + 4, {695, 725, 695, 725, 402, 432}},
    {kEffectBox0 + 5, {760, 820, 760, 820, 392, 452}},
    {kActionList, {391, 566, 391, 566, 86, 458}},
    {kPadActionMenu, guide(58, 232, 77, 212)},
    {kPadActionRevert, guide(569, 652, 490, 584)},
    {kPadActionApply, guide(701, 776, 615, 759)},
    {kPadActionCancel, guide(820, 900, 790, 880)},
    {kPadActionDecide, guide(423, 544, 386, 464)},
    {kPadButtonPause, guide(49, 230, 66, 230)},
    {kPadButtonApply, guide(567, 646, 537, 622)},
    {kPadButtonRevert, guide(686, 770, 659, 758)},
    {kPadButtonCancel, guide(820, 900, 793, 884)},
    {kPadButtonDecide, guide(423, 534, 412, 488)},
    {kKeyPageLeft, guide(136, 167, 153, 184)},
    {kKeyPageRight, guide(166, 307, 183, 322)},
    {kKeyApply, guide(352, 464, 386, 462)},
    {kKeyRevert, guide(526, 608, 552, 655)},
    {kKeyCancel, guide(723, 815, 728, 820)},
};

// The position in this table is the logical button, and the neighbours are positions in it too, so
// moving a line means renumbering the links. Button 0 leads Left to 2, Right to 1, Up to 3 and
// Down to 9. Links need not run both ways: Up from 9 goes to 7, not back to 0.
constexpr PadPictureButton kPadPicture[kPadButtonsEdited] = {
    {453, 237, {2, 1, 3, 9}, 666, 358},
    {473, 217, {2, 6, 3, 0}, 558, 233},
    {433, 217, {7, 1, 3, 0}, 469, 404},
    {453, 197, {2, 1, 5, 0}, 755, 255},
    {300, 158, {5, 5, 10, 6}, 32, 213},
    {445, 158, {4, 4, 11, 7}, 728, 120},
    {343, 199, {1, 7, 4, 8}, 311, 20},
    {393, 199, {6, 2, 5, 9}, 512, 20},
    {332, 330, {9, 9, 6, 10}, 60, 404},
    {405, 330, {8, 8, 7, 11}, 274, 404},
    {305, 128, {11, 11, 8, 4}, 32, 112},
    {440, 128, {10, 10, 9, 5}, 707, 20},
};

// A button's hit box: the 30 x 30 square with its icon position at the top left.
OptionRect buttonBox(i32 x, i32 y) { return {x, y, x + 29, y + 29}; }

} // namespace

void buildOptionHitRects(u8 language, OptionRect (&rects)[kCount])
{
    const bool english = language == 0;
    // Emptied first, so an index that neither source below fills cannot be hit; with bounds
    // included, a right edge of -1 lies before the left edge of 0.
    for (OptionRect& r : rects)
        r = {0, 0, -1, -1}; // holds no point
    for (const Entry& e : kEntries)
        rects[e.index] = e.rect.pick(english);
    // Button 0 has its icon at 453, 237, so its action page box is {453, 237, 482, 266}; shifted
    // by -64, -6, its button page box is {389, 231, 418, 260}.
    for (i32 b = 0; b < kPadButtonsEdited; ++b) {
        const PadPictureButton& p = kPadPicture[b];
        rects[kPadActionButton0 + b] = buttonBox(p.x, p.y);
        rects[kPadButtonButton0 + b] = buttonBox(p.x + kPadButtonPageDx, p.y + kPadButtonPageDy);
    }
}

const PadPictureButton& padPictureButton(i32 button)
{
    // An index outside 0 to 11 yields button 0, so the returned reference is valid for any input,
    // and it stays valid because the table is constant.
    return kPadPicture[button >= 0 && button < kPadButtonsEdited ? button : 0];
}
