// The map's frame update and its camera: how the scroll follows, chases,
// moves on a timer or scrolls on its own, the zoom, the scripted position
// offset and the sway and shake; and the area to change to next.
#include "world/Map/CMap.h"

#include "Core/Timer/VirtualVBlank.h"
#include "framework/Data/DirectionCodes.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Map/CMapMgr.h"
#include "world/Map/MapTables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The scroll is the screen's top left corner; the followed character sits
// at the centre of the 960 x 544 logical screen.
constexpr f32 kScreenCentreX = 480.0f;
constexpr f32 kScreenCentreY = 272.0f;
// The share of the remaining gap closed per frame, for scroll and zoom alike: a gap of 100 shrinks
// by 25, then by 18.75, so the motion slows as it nears the target.
constexpr f32 kChaseRate = 0.25f;
constexpr i32 kConstantScroll = 2;
// A vertical-movement offset left backwards returns over this many frames.
constexpr i32 kOffsetReturnFrames = 30;

enum ShakeMode : i32 {
    kShakeNone = 0,
    kShakeSquareSway = 1,
    kShakeVerticalSway = 2,
    kShakeStrokes = 3,
};

// One turning point of a sway: where the offset sits, where it goes next.
struct SwayTurn {
    f32 atX, atY, toX, toY;
    i32 frames;
};

// The first row leaves the rest position, the others go round the four corners without end. A
// row's destination must equal another row's position exactly, or turnSway finds no next stroke
// and the sway stops there.
constexpr SwayTurn kSquareSway[] = {
    {0, 0, -5, -5, 120},
    {-5, -5, -5, 5, 240},
    {-5, 5, 5, 5, 240},
    {5, 5, 5, -5, 240},
    {5, -5, -5, -5, 240},
};
constexpr SwayTurn kVerticalSway[] = {
    {0, 0, 0, -5, 120},
    {0, -5, 0, 5, 240},
    {0, 5, 0, -5, 240},
};

// A code without a vector gives no look-ahead instead of a null dereference.
DirVector leadDirection(i32 code)
{
    const DirVector* d = getDirVector(code);
    return d ? *d : DirVector{0.0f, 0.0f};
}

f32 between(f32 from, f32 to, f32 f) { return from + (to - from) * f; }

// The followed character's look-ahead target.
void aimLead(MapCamera& c, const CCharacter& target)
{
    const DirVector d = leadDirection(target.direction);
    c.leadTargetX = d.x * f32(c.leadDistance);
    c.leadTargetY = d.y * f32(c.leadDistance);
}

// A bound of 0 or less is switched off. The maximum is applied after the minimum, so it wins if
// the two cross: with a minimum of 300 and a maximum of 200 the target becomes 200.
void applyBounds(MapCamera& c)
{
    if (c.boundsMin.x > 0.0f)
        c.targetX = std::max(c.targetX, c.boundsMin.x);
    if (c.boundsMin.y > 0.0f)
        c.targetY = std::max(c.targetY, c.boundsMin.y);
    if (c.boundsMax.x > 0.0f)
        c.targetX = std::min(c.targetX, c.boundsMax.x);
    if (c.boundsMax.y > 0.0f)
        c.targetY = std::min(c.targetY, c.boundsMax.y);
}

bool playerIsOut()
{
    if (!g_charMgr)
        return false;
    const auto player = g_charMgr->getMainPlayer().lock();
    return player && player->refugeLevel == 0;
}

// Mode 0 chases the target by a fraction of the gap; the other modes that reach this point run
// from the start position to the target over moveFrames.
void moveScroll(MapCamera& c)
{
    if (c.moveMode == 0) {
        f32 dx = (c.targetX - c.scrollX) * kChaseRate;
        f32 dy = (c.targetY - c.scrollY) * kChaseRate;
        const f32 length = std::sqrt(dx * dx + dy * dy);
        // Both parts are scaled by the same factor, so the limit shortens the step but keeps its
        // direction: a gap of 400 to the right asks for 100, and a limit of 10 makes it 10.
        if (c.speedLimit > 0.0f && length > c.speedLimit) {
            dx *= c.speedLimit / length;
            dy *= c.speedLimit / length;
        }
        c.scrollX += dx;
        c.scrollY += dy;
        return;
    }
    // No duration means arriving at once, which also keeps the division below away from zero.
    if (c.moveFrames <= 0) {
        c.scrollX = c.targetX;
        c.scrollY = c.targetY;
        return;
    }
    // The counter stops at moveFrames, so the fraction stays at 1 and the scroll stays on the
    // target after the move has ended.
    c.moveCounter = std::min(c.moveCounter + 1, c.moveFrames);
    const f32 f = f32(c.moveCounter) / f32(c.moveFrames);
    c.scrollX = between(c.startX, c.targetX, f);
    c.scrollY = between(c.startY, c.targetY, f);
}

void stepZoom(MapCamera& c)
{
    if (c.zoomMode == 0) {
        c.zoom += (c.zoomTarget - c.zoom) * kChaseRate;
        return;
    }
    if (c.zoomFrames <= 0) {
        c.zoom = c.zoomTarget;
        return;
    }
    c.zoomCounter = std::min(c.zoomCounter + 1, c.zoomFrames);
    c.zoom = between(c.zoomStart, c.zoomTarget, f32(c.zoomCounter) / f32(c.zoomFrames));
}

void offsetToward(MapCamera& c, f32 f)
{
    c.offsetX = between(c.offsetStartX, c.offsetTargetX, f);
    c.offsetY = between(c.offsetStartY, c.offsetTargetY, f);
}

// p lies on the side of 0 that `toward` points to.
bool movedToward(f32 p, f32 toward) { return p != 0.0f && (p > 0.0f) == (toward > 0.0f); }

// One source drives the offset per frame, tested in this order: the timer, the horizontal scroll,
// the vertical scroll, then rest. A positive offsetFrames therefore hides both scroll-driven
// changes, and it stays positive after arrival, holding the offset at its target.
void stepOffset(MapCamera& c)
{
    if (c.offsetFrames > 0) {
        if (c.offsetCounter < c.offsetFrames)
            ++c.offsetCounter;
        // Runs once, on arrival. startOffsetByMove seeds offsetNotified from cameraScroll, so a
        // change begun while that was already 1 does not restart the layers.
        if (c.offsetCounter == c.offsetFrames && !c.offsetNotified && g_mapMgr && g_mapMgr->cameraScroll == 1) {
            g_mapMgr->restartScrollLayers();
            c.offsetNotified = 1;
        }
        offsetToward(c, f32(c.offsetCounter) / f32(c.offsetFrames));
        return;
    }
    if (c.offsetMoveX != 0.0f) {
        const f32 p = c.scrollX - c.offsetBaseX;
        // The progress is the distance scrolled since the change began: with a movement of 200 and
        // a base of 1000, a scroll of 1050 gives 0.25. Scrolling back undoes the offset, since
        // offsetMoveX stays set until endCameraOffsetByMove or a new request clears it.
        const f32 f = movedToward(p, c.offsetMoveX) ? std::min(std::fabs(p / c.offsetMoveX), 1.0f) : 0.0f;
        offsetToward(c, f);
        return;
    }
    if (c.offsetMoveY != 0.0f) {
        const f32 p = c.scrollY - c.offsetBaseY;
        if (!movedToward(p, c.offsetMoveY)) {
            // Left backwards: the offset goes back where it was, on a timer.
            c.offsetTargetX = c.offsetReturnX;
            c.offsetTargetY = c.offsetReturnY;
            c.offsetFrames = kOffsetReturnFrames;
            c.offsetCounter = 0;
            c.offsetMoveY = 0.0f;
            return;
        }
        const f32 f = std::fabs(p / c.offsetMoveY);
        if (f < 1.0f) {
            offsetToward(c, f);
            return;
        }
        c.offsetX = c.offsetTargetX;
        c.offsetY = c.offsetTargetY;
        c.offsetStartX = c.offsetReturnX;
        c.offsetStartY = c.offsetReturnY;
        // Unlike the horizontal case, a completed vertical change lets go of the scroll here; from
        // the next frame the rest case holds the offset at its target.
        c.offsetMoveY = 0.0f;
        return;
    }
    c.offsetX = c.offsetTargetX;
    c.offsetY = c.offsetTargetY;
    if (g_mapMgr && g_mapMgr->cameraScroll == 0 && g_mapMgr->scrollUse)
        g_mapMgr->cameraScroll = 1;
}

// The stroke starts from wherever the shake stands now, so a turn causes no jump; stepShake moves
// it from the next frame on.
void beginStroke(MapCamera& c, f32 toX, f32 toY, i32 frames)
{
    c.shakeStartX = c.shakeX;
    c.shakeStartY = c.shakeY;
    c.shakeTargetX = toX;
    c.shakeTargetY = toY;
    c.shakeFrames = frames;
    c.shakeCounter = 0;
}

// Exact comparison works because a finished stroke has a fraction of 1, which lands on these small
// whole numbers without rounding. Without a matching row nothing changes.
template <size_t N>
void turnSway(MapCamera& c, const SwayTurn (&turns)[N])
{
    for (const SwayTurn& t : turns)
        if (c.shakeX == t.atX && c.shakeY == t.atY) {
            beginStroke(c, t.toX, t.toY, t.frames);
            return;
        }
}

} // namespace

// The camera moves last, so streaming and loading see the scroll as it stood before this frame's
// step.
void CMap::update()
{
    streamBlocks(false, false);
    loadStep();
    stepDarknessFilters();
    stepCamera();
}

// Constant scrolling returns early, so zoom, offset and shake stand still in that mode. Otherwise
// the target is settled first, then the scroll moves, and only then the offset, because stepOffset
// measures the new scroll.
void CMap::stepCamera()
{
    MapCamera& c = camera;
    if (c.moveMode == kConstantScroll) {
        // Scripts give any interval: one too long for 32 bits of game frames
        // never comes round, and the count stops short of overflowing.
        if (c.autoScrollCounter < INT32_MAX)
            ++c.autoScrollCounter;
        // The interval is given in frames at 30 per second and converted to the running rate: 10
        // becomes 20 at 60 frames per second. The f64 comparison copes with periods beyond the
        // range of i32.
        const f64 period = std::trunc(f64(f32(g_frameRate.load()) / 30.0f * f32(c.autoScrollPeriod)));
        if (f64(c.autoScrollCounter) == period) {
            // Scripts set the speed freely: one that is not positive (or not
            // a number) steps by 0 rather than turning the scroll into NaN.
            const f32 s = c.autoScrollSpeed > 0.0f ? std::sqrt(c.autoScrollSpeed) : 0.0f;
            // The codes lie as on a numeric keypad, 7 being up and left. The root is applied to
            // each axis, so a speed of 4 moves the scroll by 2 across and 2 down or up.
            switch (c.autoScrollDirection) {
            case 1: c.scrollX -= s, c.scrollY += s; break;
            case 3: c.scrollX += s, c.scrollY += s; break;
            case 7: c.scrollX -= s, c.scrollY -= s; break;
            case 9: c.scrollX += s, c.scrollY -= s; break;
            default: break;
            }
            c.autoScrollCounter = 0;
        }
        return;
    }

    // Set when the followed character no longer exists: the scroll then stays put, while zoom,
    // offset and shake go on.
    bool frozen = false;
    if (c.followTarget) {
        if (const auto target = c.viewTarget.lock()) {
            aimLead(c, *target);
            // A leadTime of 0 takes the look-ahead over at once and avoids dividing by zero.
            // Otherwise it closes 1/leadTime of the gap per frame: from 0 towards 80 with a time
            // of 8 it goes to 10, then 18.75.
            if (c.leadTime == 0) {
                c.leadX = c.leadTargetX;
                c.leadY = c.leadTargetY;
            } else {
                c.leadX += (c.leadTargetX - c.leadX) / f32(c.leadTime);
                c.leadY += (c.leadTargetY - c.leadY) / f32(c.leadTime);
            }
            c.targetX = target->x - kScreenCentreX;
            c.targetY = target->y - kScreenCentreY;
            if (c.leadEnable) {
                // Only whole pixels of the look-ahead reach the target, so 7.9 adds 7.
                c.targetX += std::trunc(c.leadX);
                c.targetY += std::trunc(c.leadY);
            }
        } else {
            frozen = true;
        }
        // The clamp comes after the look-ahead, which therefore cannot push the target past a
        // bound. Targets set while no character is followed are not clamped.
        if (playerIsOut())
            applyBounds(c);
    }
    if (!frozen)
        moveScroll(c);
    stepZoom(c);
    stepOffset(c);
    stepShake();
}

// Moves the current stroke one frame on, then picks the next one if it has arrived. After
// setShakeMode there are no stroke frames, which counts as arrived at (0, 0), so the first stroke
// is chosen in the next call.
void CMap::stepShake()
{
    MapCamera& c = camera;
    if (c.shakeMode <= kShakeNone)
        return;
    if (c.shakeFrames <= 0) {
        c.shakeX = c.shakeTargetX;
        c.shakeY = c.shakeTargetY;
    } else {
        c.shakeCounter = std::min(c.shakeCounter + 1, c.shakeFrames);
        const f32 f = f32(c.shakeCounter) / f32(c.shakeFrames);
        c.shakeX = between(c.shakeStartX, c.shakeTargetX, f);
        c.shakeY = between(c.shakeStartY, c.shakeTargetY, f);
    }
    // A stroke turns only once it has arrived: a sway from -5 to 5 passes
    // exactly through (0, 0), which would otherwise start it over.
    const bool arrived = c.shakeFrames <= 0 || c.shakeCounter >= c.shakeFrames;
    if (c.shakeMode == kShakeSquareSway) {
        if (arrived)
            turnSway(c, kSquareSway);
        return;
    }
    if (c.shakeMode == kShakeVerticalSway) {
        if (arrived)
            turnSway(c, kVerticalSway);
        return;
    }
    if (c.shakeMode != kShakeStrokes)
        return;

    // Strokes swing along one axis between -a and a. With an amplitude of 6 and a period of 40,
    // the first runs from 0 to -6 in 10 frames, and the following ones cross to the other side in
    // 20.
    const f32 a = std::trunc(c.shakeAmplitude);
    const i32 h = c.shakePeriod / 2;
    const bool onX = c.shakeAxis == 0;
    const f32 v = onX ? c.shakeX : c.shakeY;
    f32 to = 0.0f;
    i32 frames = 0;
    bool turns = false;
    if (arrived) {
        turns = true;
        if (c.shakeX == 0.0f && c.shakeY == 0.0f) {
            to = -a;
            frames = h / 2;
        } else if (v <= -a) {
            // The tests accept values beyond the amplitude because decay may have shrunk it since
            // the stroke began: standing at -6 with an amplitude now 5 still turns towards 5.
            to = a;
            frames = h;
        } else if (v >= a) {
            to = -a;
            frames = h;
        } else {
            turns = false;
        }
    }
    if (turns) {
        // The axis that is not shaken keeps its target.
        beginStroke(c, onX ? to : c.shakeTargetX, onX ? c.shakeTargetY : to, frames);
        const f32 n = f32(c.shakeCount++);
        if (c.shakeDecay > 0.0f) {
            // The loss grows with the square of the stroke number. From amplitude 10, decay 0.5
            // and a count of 0, the strokes leave 10, 9.5, 7.5 and 3; the fifth falls below 1 and
            // ends the shake, putting the offset back to 0.
            c.shakeAmplitude -= c.shakeDecay * n * n;
            if (c.shakeAmplitude < 1.0f)
                setShakeMode(kShakeNone);
        }
    }
    if (c.shakeTime > 0)
        --c.shakeTime;
}

// Skips the easing of look-ahead, scroll and zoom. Without a followed character that still exists
// it changes nothing.
void CMap::reset()
{
    MapCamera& c = camera;
    if (!c.followTarget)
        return;
    const auto target = c.viewTarget.lock();
    if (!target)
        return;
    aimLead(c, *target);
    c.leadX = c.leadTargetX;
    c.leadY = c.leadTargetY;
    c.targetX = target->x - kScreenCentreX;
    c.targetY = target->y - kScreenCentreY;
    if (c.leadEnable) {
        c.targetX += c.leadX;
        c.targetY += c.leadY;
    }
    c.scrollX = c.targetX;
    c.scrollY = c.targetY;
    c.zoom = c.zoomTarget;
    // A leftover timed move would pull the scroll back towards its old start position on the next
    // frame.
    c.moveCounter = 0;
    c.moveFrames = 0;
}

// The duration must be in moveFrames before the call: at 0 the scroll jumps here, whatever the
// mode. While a living character is followed, stepCamera replaces this target on its next pass,
// except in constant scrolling.
void CMap::setCameraTarget(f32 x, f32 y)
{
    MapCamera& c = camera;
    c.startX = c.scrollX;
    c.startY = c.scrollY;
    c.moveCounter = 0;
    c.targetX = x;
    c.targetY = y;
    if (c.moveFrames == 0) {
        c.scrollX = x;
        c.scrollY = y;
    }
}

void CMap::setCameraMoveMode(i32 mode)
{
    MapCamera& c = camera;
    c.moveMode = mode;
    // Start and target both become the present scroll, so a change of mode moves nothing by
    // itself.
    c.startX = c.targetX = c.scrollX;
    c.startY = c.targetY = c.scrollY;
    c.moveCounter = 0;
}

void CMap::setZoomTargetByType(i32 preset)
{
    MapCamera& c = camera;
    // Scripts pass any number; only the five presets exist.
    if (preset < 0 || u32(preset) >= MapCamera::kZoomPresetCount)
        return;
    // Asking again for the current target must not reset the counter, or a request repeated each
    // frame would hold a timed zoom at its beginning.
    if (c.zoomFixed || c.zoomTarget == c.zoomPresets[preset])
        return;
    c.zoomStart = c.zoom;
    c.zoomTarget = c.zoomPresets[preset];
    c.zoomCounter = 0;
}

// Clears amplitude and decay as well, so a caller sets those after this call. It also serves to
// stop a shake, with the offset back at 0 at once.
void CMap::setShakeMode(i32 mode)
{
    MapCamera& c = camera;
    c.shakeMode = mode;
    c.shakeX = c.shakeY = 0.0f;
    c.shakeTargetX = c.shakeTargetY = 0.0f;
    c.shakeStartX = c.shakeStartY = 0.0f;
    c.shakeFrames = 0;
    c.shakeCounter = 0;
    c.shakeAmplitude = 0.0f;
    c.shakeDecay = 0.0f;
}

void CMap::setViewTargetCharacter(std::weak_ptr<CCharacter> character) { camera.viewTarget = std::move(character); }

void CMap::setCameraOffsetYByMoveX(i32 y, i32 frames, i32 moveX) { startOffsetByMove(y, frames, moveX, true); }

void CMap::setCameraOffsetYByMoveY(i32 y, i32 frames, i32 moveY) { startOffsetByMove(y, frames, moveY, false); }

// Shared by both axes; `running` is the movement field of the axis chosen. A nonzero move ties the
// offset to the scroll, a zero move uses the frame count, and zero for both sets the offset
// directly.
void CMap::startOffsetByMove(i32 y, i32 frames, i32 move, bool horizontal)
{
    MapCamera& c = camera;
    f32& running = horizontal ? c.offsetMoveX : c.offsetMoveY;
    // A scroll-driven change in progress on this axis is not restarted by another such request,
    // which would move its base along with the scroll. A request with a move of 0 does replace it.
    if (running != 0.0f && move != 0)
        return;
    c.offsetStartY = c.offsetY;
    c.offsetReturnX = c.offsetX;
    c.offsetReturnY = c.offsetY;
    c.offsetCounter = 0;
    c.offsetTargetY = f32(y);
    running = f32(move);
    c.offsetNotified = g_mapMgr ? g_mapMgr->cameraScroll : 0;
    if (move != 0) {
        // stepOffset looks at the timer first, so an old one must be cleared for the scroll to
        // take effect.
        c.offsetFrames = 0;
        if (horizontal)
            c.offsetBaseX = c.scrollX;
        else
            c.offsetBaseY = c.scrollY;
    } else if (frames == 0) {
        c.offsetY = f32(y);
    } else {
        c.offsetFrames = frames;
    }
}

// Ends a scroll-driven change only if the offset equals y exactly, as it does once a whole-number
// target is reached; the horizontal one is tested first. Afterwards scrolling back no longer
// undoes the offset.
void CMap::endCameraOffsetByMove(f32 y)
{
    MapCamera& c = camera;
    f32* running = nullptr;
    if (c.offsetMoveX != 0.0f && c.offsetY == y)
        running = &c.offsetMoveX;
    else if (c.offsetMoveY != 0.0f && c.offsetY == y)
        running = &c.offsetMoveY;
    if (!running)
        return;
    *running = 0.0f;
    // The target is set too, because the rest case of stepOffset copies it into the offset each
    // frame.
    c.offsetY = c.offsetTargetY = y;
}

// Names longer than 31 characters are cut to fit. An entry "gate" with number 2 is stored as
// "gate_2", and with a number below 1 as "gate".
void CMap::setNextMap(const char* name, const char* entry, i32 number)
{
    if (!name) {
        nextMapName[0] = '\0';
    } else {
        const i32 current = g_mapMgr ? g_mapMgr->mapId : -1;
        // Becomes 0 when the named file belongs to the map already running; a null name leaves the
        // flag as it was.
        mapChanges = current != findMapIdByFile(name);
        std::snprintf(nextMapName, sizeof nextMapName, "%s", name);
    }
    if (!entry)
        nextMapEntry[0] = '\0';
    else if (number < 1)
        std::snprintf(nextMapEntry, sizeof nextMapEntry, "%s", entry);
    else
        std::snprintf(nextMapEntry, sizeof nextMapEntry, "%s_%d", entry, number);
}

// True means that a load was begun, even if setFile then refuses the file and goes on with an
// empty area. The stored name is not cleared, so another call would load the area again.
bool CMap::changeToNextMap()
{
    if (nextMapName[0] == '\0')
        return false;
    std::memcpy(fileName, nextMapName, sizeof fileName);
    setFile(fileName);
    return true;
}
