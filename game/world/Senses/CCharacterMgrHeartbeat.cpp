// The heartbeat: how near the nearest danger is, as a level with a direction,
// its loop sound, the screen's beat and the pulse rings that, while the player
// hides, mark the enemies their front passes.

#include "world/CharacterMgr/CCharacterMgr.h"

#include "framework/ResourceFiles/CCharaAnimFile.h"
#include "framework/Sound/CGameSoundMgr.h"
#include "Pixie/PixieMgr.h"
#include "Pixie/PixieNameKey.h"
#include "Pixie/PixieSystem.h"
#include "world/Character/FrameScale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr f32 kScreenCentreX = 480.0f;
constexpr f32 kScreenCentreY = 272.0f;
constexpr u16 kRingAnimation = 101;
constexpr u16 kMarkerAnimation = 100;
constexpr size_t kMarkerLimit = 16;
// The ring's front moves this far each frame whatever the frame rate.
constexpr f32 kRingStep = 48.0f;
constexpr i32 kTopLevel = 3;
constexpr i32 kLoopSoundBase = 3;
constexpr i32 kLoopVolume = 255;
constexpr i32 kSwitchFadeFrames = 3;
constexpr i32 kStopFadeFrames = 15;
constexpr f32 kBeatAlpha = 0.75f;
constexpr f32 kPeakAlpha = 0.86f;

struct BeatRow {
    f32 periodFrames; // 30-per-second frames between beats, less one
    f32 firstScale;
    i32 peakFrame;
    f32 peakScale;
};

// Levels 1 to 3.
constexpr BeatRow kBeatRows[] = {
    {30.0f, 0.9756098f, 6, 1.0057832f},
    {22.0f, 0.9756098f, 6, 1.0075567f},
    {12.0f, 0.9638554f, 5, 1.0075567f},
};
constexpr f32 kThirdFrameScale = 0.9803922f;

// A ring or mark of the pulse animation's object at a screen point; null when
// there is no file or no free instance, so no record stands without a picture.
std::unique_ptr<PulseRecord> makePulse(CCharaAnimFile* file, u16 animation, f32 x, f32 y)
{
    if (!file || !g_pixieMgr)
        return nullptr;
    auto record = std::make_unique<PulseRecord>();
    g_pixieMgr->createInstance(&record->instance, file->id, makeNameKey("6100"));
    PixieInstance* p = record->instance.get();
    if (!p)
        return nullptr;
    p->x = x;
    p->y = y;
    p->depth = 0.0f;
    p->setAnimation(animation, false);
    return record;
}

// 6 right, 4 left when the offset is mostly sideways; else 8 up, 2 down.
i32 dangerDirection(f32 dx, f32 dy)
{
    if (std::fabs(dx) > std::fabs(dy))
        return dx > 0.0f ? 6 : 4;
    return dy < 0.0f ? 8 : 2;
}

// Every player with every enemy that counts as a danger, by ascending ids,
// with the enemy's offset from the player.
template <class Characters, class Fn>
void forEachDanger(const Characters& characters, Fn&& fn)
{
    for (const auto& [pid, player] : characters[VW_CHARACTER_TYPE_PLAYER])
        for (const auto& [eid, enemy] : characters[VW_CHARACTER_TYPE_ENEMY])
            if (enemy->hidden == 0 && enemy->heartBeatFlag == 1)
                fn(*enemy, enemy->x - player->x, enemy->y - player->y);
}

template <class Records>
void ageAndDrop(Records& records, i32 limit)
{
    for (auto it = records.begin(); it != records.end();) {
        (*it)->frames += 1;
        it = (*it)->frames > limit ? records.erase(it) : std::next(it);
    }
}

} // namespace

void CCharacterMgr::addPulseRing()
{
    if (auto ring = makePulse(pulseAnimFile, kRingAnimation, kScreenCentreX, kScreenCentreY))
        pulseRings.push_back(std::move(ring));
}

void CCharacterMgr::addSensedMarker(f32 dx, f32 dy)
{
    if (auto marker = makePulse(pulseAnimFile, kMarkerAnimation, kScreenCentreX + 2.0f * dx, kScreenCentreY + 2.0f * dy))
        sensedMarkers.push_back(std::move(marker));
}

void CCharacterMgr::updateSensing()
{
    if (sensingActive != 1) {
        sensedMarkers.clear();
        pulseRings.clear();
        return;
    }
    ageAndDrop(sensedMarkers, charaFrameLimit(42.0f));
    ageAndDrop(pulseRings, charaFrameLimit(12.0f));
    for (const auto& ring : pulseRings) {
        const f32 inner = f32(ring->frames - 1) * kRingStep;
        const f32 outer = f32(ring->frames) * kRingStep;
        forEachDanger(characters, [&](const CCharacter&, f32 dx, f32 dy) {
            const f32 d2 = dx * dx + dy * dy;
            if (inner * inner <= d2 && d2 < outer * outer && sensedMarkers.size() < kMarkerLimit)
                addSensedMarker(dx, dy);
        });
    }
}

void CCharacterMgr::measureDanger(i32* level, i32* direction) const
{
    *level = 0;
    *direction = 2;
    forEachDanger(characters, [&](const CCharacter& enemy, f32 dx, f32 dy) {
        const f32 d = std::sqrt(dx * dx + dy * dy);
        const f32 r = enemy.hitRadius;
        const i32 toward = dangerDirection(dx, dy);
        // The nearest band always takes over (the last enemy in it names the
        // direction); the outer ones only raise the level.
        if (d < r + 150.0f) {
            *level = 3;
            *direction = toward;
        } else if (d < r + 300.0f) {
            if (*level < 2) {
                *level = 2;
                *direction = toward;
            }
        } else if (std::fabs(dx) - r < 800.0f && std::fabs(dy) - r < 450.0f) {
            if (*level < 1) {
                *level = 1;
                *direction = toward;
            }
        }
    });
}

void CCharacterMgr::updateHeartbeat()
{
    updateSensing();

    i32 level = heartBeatLevel;
    i32 direction = heartBeatDirection;
    if (heartBeatFixLevel >= 0 && heartBeatFixFrames != 0) {
        // Scripts may force any level; above the top one there is no beat to
        // play, so it beats as the top level.
        level = std::min(heartBeatFixLevel, kTopLevel);
        direction = heartBeatFixDirection;
        if (heartBeatFixFrames > 0)
            heartBeatFixFrames -= 1;
    } else if (heartBeatLevelFrames > charaFrameLimit(15.0f)) {
        measureDanger(&level, &direction);
    }

    if (level != heartBeatLevel || direction != heartBeatDirection) {
        if (level > heartBeatLevel)
            heartBeatFrame = 0;
        heartBeatDirection = direction;
        heartBeatLevel = level;
        heartBeatLevelFrames = 0;
        const bool sounding = heartBeatSeFlag && level != 0;
        if (g_gameSoundMgr)
            g_gameSoundMgr->fadeOutLoopSe(heartBeatSe, sounding ? kSwitchFadeFrames : kStopFadeFrames);
        heartBeatSe = sounding && g_gameSoundMgr ? g_gameSoundMgr->playLoopSe(level + kLoopSoundBase, kLoopVolume) : -1;
    }

    heartBeatFrame += 1;
    heartBeatLevelFrames += 1;
    beatScale = -1.0f;
    beatAlpha = kBeatAlpha;
    if (heartBeatLevel < 1 || heartBeatLevel > kTopLevel)
        return;
    const BeatRow& row = kBeatRows[heartBeatLevel - 1];
    if (heartBeatFrame > charaFrameLimit(row.periodFrames))
        heartBeatFrame = 0;
    if (heartBeatFrame == 1) {
        addPulseRing();
        beatScale = row.firstScale;
    } else if (heartBeatFrame == 3) {
        beatScale = kThirdFrameScale;
    } else if (heartBeatFrame == row.peakFrame) {
        beatScale = row.peakScale;
        beatAlpha = kPeakAlpha;
    }
}
