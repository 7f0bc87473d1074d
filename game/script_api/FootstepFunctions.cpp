// Footsteps: a sound per ground kind, or for plain ground per area, with
// one of three recordings of each step.
#include "script_api/FootstepFunctions.h"

#include "Core/Timer/VirtualVBlank.h"
#include "framework/GameData/CGameData.h"
#include "framework/ScriptMgr/CScriptMgr.h"
#include "framework/Sound/CGameSoundMgr.h"
#include "script_api/RandomChoice.h"
#include "script_api/ScriptArgs.h"
#include "script_api/SoundMute.h"
#include "world/Character/CCharaMotion.h"
#include "world/Character/CCharacter.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Map/CMap.h"
#include "world/Map/CMapMgr.h"
#include "world/Map/MapTables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>

namespace {

constexpr i32 kStoneItem = 3001;
constexpr i32 kStoneDemo = 8432;
constexpr i32 kStoneSilentFlag = 10075;
constexpr i32 kStoneSoundFlag = 10074;
constexpr i32 kHomeQuietGround = 17;
constexpr i32 kWaterGround = 18;
constexpr i32 kStepCounter = 10; // in the trophy block
constexpr i32 kStepsForTrophy = 1000;
constexpr i32 kTrophyWalking = 31;

enum class Area { Town, OldTown, Ruins, Home, Library, Cave, Train, Sewer, Other };

// Tried in this order; the first whose map id is the current one decides.
constexpr std::array<std::pair<const char*, Area>, 8> kAreaFiles = {{
    {"town.vlwk", Area::Town},
    {"oldtown.vlwk", Area::OldTown},
    {"ruins.vlwk", Area::Ruins},
    {"home.vlwk", Area::Home},
    {"library.vlwk", Area::Library},
    {"cave.vlwk", Area::Cave},
    {"train.vlwk", Area::Train},
    {"sewer.vlwk", Area::Sewer},
}};

Area currentArea()
{
    const i32 current = g_mapMgr ? g_mapMgr->mapId : -1;
    for (const auto& [file, area] : kAreaFiles)
        if (current == findMapIdByFile(file))
            return area;
    return Area::Other;
}

u8 flag(i32 id) { return g_gameData && g_gameData->flags ? g_gameData->flags->get(id) : 0; }

// The base of plain ground's sounds in an area; none outside the table.
std::optional<i64> plainGroundBase(Area area)
{
    switch (area) {
    case Area::Town:
    case Area::OldTown: return 800;
    case Area::Ruins:
    case Area::Home:
    case Area::Library: return 842;
    case Area::Cave: return 812;
    case Area::Train: return 869;
    case Area::Sewer: return 854;
    case Area::Other: break;
    }
    return std::nullopt;
}

// The footstep of ground kind `ground` in `area` with variant `v`, in 64 bits
// (a script's variant is used as it comes); none on plain ground outside the
// table.
std::optional<i64> footstepSound(i32 ground, Area area, i64 v)
{
    if (ground >= 1)
        return 797 + 3 * i64(ground) + v;
    const std::optional<i64> base = plainGroundBase(area);
    if (!base)
        return std::nullopt;
    return *base + v;
}

std::shared_ptr<CCharacter> lockMainPlayer() { return g_charMgr ? g_charMgr->getMainPlayer().lock() : nullptr; }

int VwSoundPlayFootSe(lua_State* L) noexcept
{
    const i32 variant = argInt(L, 1);
    const i32 volume = argInt(L, 2);
    lua_settop(L, 0);
    if (soundEffectsMuted())
        return 0;
    const std::shared_ptr<CCharacter> player = lockMainPlayer();
    const std::shared_ptr<CMap> map = lockCurrentMap();
    if (!player || !map || !g_gameSoundMgr)
        return 0;
    const std::optional<i64> id = footstepSound(map->getSurfaceType(player->x, player->y), currentArea(), variant);
    if (id)
        g_gameSoundMgr->playSe(fitI32(*id), volume);
    return 0;
}

// The thrown stone has sounds of its own in some places and scenes.
std::optional<i64> stoneSound(const CCharacter& stone, const CMap& map, i32 v)
{
    if (flag(kStoneSilentFlag) == 0 && flag(kStoneSoundFlag) == 1)
        return 1 + v;
    const CScriptMgr::DemoRef demo = g_scriptMgr ? g_scriptMgr->getCurrentDemo() : nullptr;
    if (demo && demo->number == kStoneDemo)
        return 1 + v;
    const i32 ground = map.getSurfaceType(stone.x, stone.y);
    const Area area = currentArea();
    const bool firstFive = area == Area::Town || area == Area::OldTown || area == Area::Ruins || area == Area::Home
        || area == Area::Library;
    if (ground == 0 && firstFive)
        return 1 + v;
    return footstepSound(ground, area, v);
}

int VwSoundPlay3dFootSeFromCharacter(lua_State* L) noexcept
{
    const i32 volume = argInt(L, 1);
    const i32 attenuation = argInt(L, 2);
    lua_settop(L, 0);
    if (soundEffectsMuted())
        return 0;
    const i32 v = randomOfThree(); // drawn whether or not a step is played
    const std::shared_ptr<CCharacter> object = lockCurrentObject();
    const std::shared_ptr<CMap> map = lockCurrentMap();
    if (!object || !map || !g_gameSoundMgr)
        return 0;
    const std::optional<i64> id = object->resourceId == kStoneItem
        ? stoneSound(*object, *map, v)
        : footstepSound(map->getSurfaceType(object->x, object->y), currentArea(), v);
    if (id)
        g_gameSoundMgr->play3dSeFromCharacter(fitI32(*id), volume, 0, 0, object, attenuation);
    return 0;
}

struct Gait {
    std::array<i32, 4> moments;
    i32 count;
    i32 cycle;
};

// Step moments and cycle lengths in script frames, per gait.
constexpr std::array<Gait, 3> kGaits = {{
    {{2, 14, 26, 38}, 4, 47},
    {{2, 10, 18, 26}, 4, 31},
    {{18, 30, 0, 0}, 2, 36},
}};

// One step of the main player: its sound, then the count toward the walking
// achievement, which is held back while a cut-scene runs.
void playerStep(i32 volume)
{
    const i32 v = randomOfThree();
    const std::shared_ptr<CCharacter> player = lockMainPlayer();
    if (!player)
        return;
    if (const std::shared_ptr<CMap> map = lockCurrentMap()) {
        const i32 ground = map->getSurfaceType(player->x, player->y);
        const Area area = currentArea();
        const i64 id = footstepSound(ground, area, v).value_or(800 + v);
        if (area == Area::Home && ground == kHomeQuietGround)
            volume = i32(2 * i64(volume) / 3);
        if (g_gameSoundMgr)
            g_gameSoundMgr->playSe(fitI32(id), volume);
    }
    CTrophyBlock* trophies = g_gameData ? g_gameData->achievements : nullptr;
    if (!trophies)
        return;
    const i32 steps = i32(std::min<i64>(i64(trophies->counter(kStepCounter)) + 1, kStepsForTrophy));
    trophies->setCounter(kStepCounter, steps);
    const bool demoRunning = g_scriptMgr && g_scriptMgr->demoState == CScriptMgr::kDemoRunning;
    if (!demoRunning && steps == kStepsForTrophy)
        trophies->unlockOnce(kTrophyWalking);
}

int VwSoundPlayerControlMoveSePlay(lua_State* L) noexcept
{
    const i32 gait = argInt(L, 1);
    const i32 volume = argInt(L, 2);
    const f32 counter = argFloat(L, 3);
    lua_settop(L, 0);
    if (gait < 0 || gait >= i32(kGaits.size())) {
        pushNumber(L, counter);
        return 1;
    }
    const f32 rate = f32(g_frameRate.load()) / 30.0f;
    const Gait& g = kGaits[size_t(gait)];
    // Exact comparisons: the caller counts whole frames.
    for (i32 i = 0; i < g.count; ++i) {
        if (counter == rate * f32(g.moments[size_t(i)])) {
            playerStep(volume);
            break;
        }
    }
    pushNumber(L, counter >= rate * f32(g.cycle) ? 0.0f : counter);
    return 1;
}

// Hands the character a footstep task of `frames` script frames, truncated
// to whole scaled frames first; the task then lasts that many script frames
// scaled once more, as the caller's step animations expect.
void addFootstepTask(lua_State* L, const std::shared_ptr<CCharacter>& character)
{
    const i32 volume = argInt(L, 1);
    const f32 frames = argFloat(L, 2);
    lua_settop(L, 0);
    if (!character)
        return;
    const f32 t = std::trunc(frames * (f32(g_frameRate.load()) / 30.0f));
    auto task = std::make_unique<CCharaMotion>(character);
    if (task->setFootsteps(t, volume))
        character->addMotion(std::move(task));
}

int VwSoundPlayerMoveSePlay(lua_State* L) noexcept
{
    addFootstepTask(L, lockMainPlayer());
    return 0;
}

int VwSoundCharacterMoveSePlay(lua_State* L) noexcept
{
    addFootstepTask(L, lockCurrentObject());
    return 0;
}

int VwSoundIsWaterSurfaceSoundPosition(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> object = lockCurrentObject();
    const std::shared_ptr<CMap> map = lockCurrentMap();
    bool water = false;
    if (object && map) {
        const bool pond = object->x >= 48512.0f && object->x <= 49152.0f && object->y >= 33088.0f
            && object->y <= 33408.0f;
        water = pond || map->getSurfaceType(object->x, object->y) == kWaterGround;
    }
    pushFlag(L, water);
    return 1;
}

constexpr ScriptFunctionEntry kFootstepFunctions[] = {
    {"VwSoundPlayFootSe", &VwSoundPlayFootSe},
    {"VwSoundPlay3dFootSeFromCharacter", &VwSoundPlay3dFootSeFromCharacter},
    {"VwSoundPlayerControlMoveSePlay", &VwSoundPlayerControlMoveSePlay},
    {"VwSoundPlayerMoveSePlay", &VwSoundPlayerMoveSePlay},
    {"VwSoundCharacterMoveSePlay", &VwSoundCharacterMoveSePlay},
    {"VwSoundIsWaterSurfaceSoundPosition", &VwSoundIsWaterSurfaceSoundPosition},
};

} // namespace

ScriptFunctionTable footstepFunctions() { return kFootstepFunctions; }
