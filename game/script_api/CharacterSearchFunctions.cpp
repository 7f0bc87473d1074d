// Finding characters and reading where they stand, and changing how the
// current object looks. Searches walk the manager's maps in id order, so the
// first match is the lowest id; hidden characters count except for the
// player search. Timed changes go to the character as motion tasks, one of
// each kind at a time: a second fade or turn while one runs is dropped.
#include "script_api/CharacterSearchFunctions.h"

#include "script_api/CharacterDistance.h"
#include "script_api/CharacterKeyArgs.h"
#include "script_api/ScriptArgs.h"
#include "world/Character/CCharaMotion.h"
#include "world/CharacterMgr/CCharacterMgr.h"

namespace {

// Degrees to the radians a character's rotation holds: pi / 180 as a float.
constexpr f32 kRadiansPerDegree = 0.017453292f;

const CCharacterMgr::CharacterMap* charactersOf(i32 type)
{
    if (!g_charMgr || u32(type) >= u32(CCharacterMgr::kTypeCount))
        return nullptr;
    return &g_charMgr->characters[size_t(type)];
}

void pushPosition(lua_State* L, f32 x, f32 y)
{
    pushNumber(L, x);
    pushNumber(L, y);
}

// A task that has an end to reach goes to the character; one that applied
// its end at once (0 frames) is dropped.
void addRunningMotion(const std::shared_ptr<CCharacter>& c, std::unique_ptr<CCharaMotion> task)
{
    if (task->type != kMotionFinished)
        c->addMotion(std::move(task));
}

int VwCharacterSearchPlayer(lua_State* L) noexcept
{
    const f32 radius = argFloat(L, 1);
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> self = lockCurrentObject();
    bool found = false;
    if (self && g_charMgr)
        for (const auto& [id, player] : g_charMgr->characters[VW_CHARACTER_TYPE_PLAYER])
            if (!player->hidden && planarDistance(*player, self->x, self->y) < radius) {
                found = true;
                break;
            }
    pushFlag(L, found);
    return 1;
}

int VwCharacterSearch(lua_State* L) noexcept
{
    const i32 type = argInt(L, 1);
    const i32 number = argInt(L, 2);
    lua_settop(L, 0);
    i32 found = -1;
    if (const CCharacterMgr::CharacterMap* map = charactersOf(type))
        for (const auto& [id, c] : *map)
            if (c->resourceId == number) {
                found = id;
                break;
            }
    pushNumber(L, found);
    return 1;
}

int VwCharacterSearchGhostLight(lua_State* L) noexcept
{
    const f32 radius = argFloat(L, 1);
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> self = lockCurrentObject();
    i32 found = -1;
    // The last match of the walk, the highest id; the own light counts.
    if (self && g_charMgr)
        for (const auto& [id, light] : g_charMgr->lights) {
            const std::shared_ptr<CCharacter> carrier = light ? light->getCharacter().lock() : nullptr;
            if (carrier && planarDistance(*carrier, self->x, self->y) < radius)
                found = id;
        }
    pushNumber(L, found);
    return 1;
}

int VwCharacterGetDirection(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    pushNumber(L, c ? c->direction : -1);
    return 1;
}

int VwCharacterGetPosition(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    pushPosition(L, c ? c->x : 0.0f, c ? c->y : 0.0f);
    return 2;
}

int VwCharacterGetPlayerPosition(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> player = lockMainPlayer();
    pushPosition(L, player ? player->x : 0.0f, player ? player->y : 0.0f);
    return 2;
}

int VwCharacterGetAttackTargetPosition(lua_State* L) noexcept
{
    lua_settop(L, 0);
    // A doll on the map draws the attack wherever it lies.
    if (g_charMgr)
        for (const auto& [id, item] : g_charMgr->characters[VW_CHARACTER_TYPE_ITEM])
            if (item->resourceId == CCharacterMgr::kItemDoll) {
                pushPosition(L, item->x, item->y);
                return 2;
            }
    const std::shared_ptr<CCharacter> player = lockMainPlayer();
    pushPosition(L, player ? player->x : -1.0f, player ? player->y : -1.0f);
    return 2;
}

int VwCharacterColorFade(lua_State* L) noexcept
{
    const f32 red = argFloat(L, 1);
    const f32 green = argFloat(L, 2);
    const f32 blue = argFloat(L, 3);
    const f32 alpha = argFloat(L, 4);
    const f32 frames = argFloat(L, 5);
    lua_settop(L, 0);
    if (const std::shared_ptr<CCharacter> c = lockCurrentObject()) {
        auto task = std::make_unique<CCharaMotion>(c);
        task->setColorFade(alpha, red, green, blue, frames);
        addRunningMotion(c, std::move(task));
    }
    return 0;
}

int VwCharacterAlphaFade(lua_State* L) noexcept
{
    const f32 alpha = argFloat(L, 1);
    const f32 frames = argFloat(L, 2);
    const f32 base = argFloat(L, 3);
    lua_settop(L, 0);
    // A base below -1 is passed on: the task keeps its eased alpha a number.
    if (const std::shared_ptr<CCharacter> c = lockCurrentObject()) {
        auto task = std::make_unique<CCharaMotion>(c);
        task->setAlphaFade(alpha, frames, base);
        addRunningMotion(c, std::move(task));
    }
    return 0;
}

int VwCharacterSetScale(lua_State* L) noexcept
{
    const f32 x = argFloat(L, 1);
    const f32 y = argFloat(L, 2);
    lua_settop(L, 0);
    if (const std::shared_ptr<CCharacter> c = lockCurrentObject()) {
        c->scaleX = x;
        c->scaleY = y;
    }
    return 0;
}

// Turns the current object to `target` radians, or by `degrees` from where it stands.
int turn(lua_State* L, bool relative)
{
    const f32 degrees = argFloat(L, 1);
    const f32 frames = argFloat(L, 2);
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    if (!c)
        return 0;
    const f32 target = (relative ? c->rotation : 0.0f) + degrees * kRadiansPerDegree;
    auto task = std::make_unique<CCharaMotion>(c);
    task->setRotation(target, frames);
    addRunningMotion(c, std::move(task));
    return 0;
}

int VwCharacterSetRotation(lua_State* L) noexcept { return turn(L, true); }

int VwCharacterSetRotationAbsolute(lua_State* L) noexcept { return turn(L, false); }

int VwCharacterSearchUniqueByPosition(lua_State* L) noexcept
{
    const i32 type = argInt(L, 1);
    const i32 number = argInt(L, 2);
    const RoutePoint point{argFloat(L, 3), argFloat(L, 4), 0.0f};
    const f32 radius = argFloat(L, 5);
    lua_settop(L, 0);
    // 0 for no match, as for a match of id 0.
    pushNumber(L, g_charMgr ? g_charMgr->searchByPosition(CharacterType(type), number, point, radius) : 0);
    return 1;
}

int VwCharacterSearchUniqueByPositionAndDirect(lua_State* L) noexcept
{
    const i32 type = argInt(L, 1);
    const i32 number = argInt(L, 2);
    const RoutePoint point{argFloat(L, 3), argFloat(L, 4), 0.0f};
    const f32 radius = argFloat(L, 5);
    const i32 direction = argInt(L, 6);
    lua_settop(L, 0);
    pushNumber(L, g_charMgr ? g_charMgr->searchByPositionAndDirect(CharacterType(type), number, point, radius,
                                  direction)
                            : 0);
    return 1;
}

constexpr ScriptFunctionEntry kCharacterSearchFunctions[] = {
    {"VwCharacterSearchPlayer", &VwCharacterSearchPlayer},
    {"VwCharacterSearch", &VwCharacterSearch},
    {"VwCharacterSearchGhostLight", &VwCharacterSearchGhostLight},
    {"VwCharacterGetDirection", &VwCharacterGetDirection},
    {"VwCharacterGetPosition", &VwCharacterGetPosition},
    {"VwCharacterGetPlayerPosition", &VwCharacterGetPlayerPosition},
    {"VwCharacterGetAttackTargetPosition", &VwCharacterGetAttackTargetPosition},
    {"VwCharacterColorFade", &VwCharacterColorFade},
    {"VwCharacterAlphaFade", &VwCharacterAlphaFade},
    {"VwCharacterSetScale", &VwCharacterSetScale},
    {"VwCharacterSetRotation", &VwCharacterSetRotation},
    {"VwCharacterSetRotationAbsolute", &VwCharacterSetRotationAbsolute},
    {"VwCharacterSearchUniqueByPosition", &VwCharacterSearchUniqueByPosition},
    {"VwCharacterSearchUniqueByPositionAndDirect", &VwCharacterSearchUniqueByPositionAndDirect},
};

} // namespace

ScriptFunctionTable characterSearchFunctions() { return kCharacterSearchFunctions; }
