// The current object against the darkness: the mask it cuts out of it,
// whether it is drawn, and whether it is drawn again above it. And three
// nearness tests that report the first character of a kind, by id, that
// passes: always three results, found (0 or 1), its id and its number.
#include "script_api/CharacterVisibilityFunctions.h"

#include "framework/Resource/CResourceMgr.h"
#include "Core/File/CFileHandle.h"
#include "framework/ResourceFiles/CTextureFile.h"
#include "script_api/CharacterDistance.h"
#include "script_api/ScriptArgs.h"
#include "world/CharacterMgr/CCharacterMgr.h"

#include <array>

namespace {

// The first character of the type, by id, whose number is `number` (any for
// 0 or less) and that passes `test`; pushes the three results.
template <class Test>
int pushFirstNear(lua_State* L, i32 type, i32 number, Test&& test)
{
    const CCharacter* found = nullptr;
    if (g_charMgr && u32(type) < u32(CCharacterMgr::kTypeCount))
        for (const auto& [id, c] : g_charMgr->characters[size_t(type)])
            if ((number <= 0 || c->resourceId == number) && test(*c)) {
                found = c.get();
                break;
            }
    pushFlag(L, found != nullptr);
    pushNumber(L, found ? found->id : -1);
    pushNumber(L, found ? found->resourceId : 0);
    return 3;
}

// Corners in order around the area, as whole map pixels.
struct Corner {
    f32 x, y;
};

// Inside when the point lies on the same side of all four edges, or on one:
// the corners may go either way round.
bool insideArea(const CCharacter& c, const std::array<Corner, 4>& corners)
{
    bool allAtLeastZero = true, allAtMostZero = true;
    for (size_t i = 0; i < corners.size(); ++i) {
        const Corner& a = corners[i];
        const Corner& b = corners[(i + 1) % corners.size()];
        const f32 side = (c.y - a.y) * (b.x - a.x) - (c.x - a.x) * (b.y - a.y);
        allAtLeastZero = allAtLeastZero && side >= 0.0f;
        allAtMostZero = allAtMostZero && side <= 0.0f;
    }
    return allAtLeastZero || allAtMostZero;
}

int VwCharacterSetVicinityMask(lua_State* L) noexcept
{
    const std::optional<std::string> name = argText(L, 1);
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    if (!c)
        return 0;
    // Only a texture already there under exactly that name: nothing is loaded.
    CTextureFile* file = nullptr;
    if (name && g_resourceMgr)
        file = dynamic_cast<CTextureFile*>(g_resourceMgr->find(name->c_str()));
    c->setVicinityMask(file);
    return 0;
}

int VwCharacterSetVisible(lua_State* L) noexcept
{
    // The number itself: 0.5 shows the character.
    const bool set = argNumberAboveZero(L, 1);
    lua_settop(L, 0);
    if (const std::shared_ptr<CCharacter> c = lockCurrentObject())
        c->visible = set ? 1 : 0;
    return 0;
}

int VwCharacterSetRefuseVisible(lua_State* L) noexcept
{
    const bool set = argNumberAboveZero(L, 1);
    lua_settop(L, 0);
    if (const std::shared_ptr<CCharacter> c = lockCurrentObject())
        c->refuseVisible = set ? 1 : 0;
    return 0;
}

int VwCharacterGetRefuseVisible(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    pushNumber(L, c ? c->refuseVisible : 0);
    return 1;
}

int VwCharacterIsNear(lua_State* L) noexcept
{
    const i32 type = argInt(L, 1);
    const f32 distance = f32(argInt(L, 2));
    const i32 number = argInt(L, 3);
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> self = lockCurrentObject();
    if (!self)
        return pushFirstNear(L, type, number, [](const CCharacter&) { return false; });
    return pushFirstNear(L, type, number, [&](const CCharacter& c) {
        return &c != self.get() && planarDistance(c, self->x, self->y) <= distance;
    });
}

int VwCharacterIsNearPoint(lua_State* L) noexcept
{
    const i32 type = argInt(L, 1);
    const f32 distance = f32(argInt(L, 2));
    const i32 number = argInt(L, 3);
    const f32 x = f32(argInt(L, 4));
    const f32 y = f32(argInt(L, 5));
    lua_settop(L, 0);
    return pushFirstNear(L, type, number, [&](const CCharacter& c) { return planarDistance(c, x, y) <= distance; });
}

int VwCharacterIsNearArea(lua_State* L) noexcept
{
    const i32 type = argInt(L, 1);
    const i32 number = argInt(L, 2);
    std::array<Corner, 4> corners{};
    for (int i = 0; i < 4; ++i)
        corners[size_t(i)] = {f32(argInt(L, 3 + 2 * i)), f32(argInt(L, 4 + 2 * i))};
    lua_settop(L, 0);
    return pushFirstNear(L, type, number, [&](const CCharacter& c) { return insideArea(c, corners); });
}

constexpr ScriptFunctionEntry kCharacterVisibilityFunctions[] = {
    {"VwCharacterSetVicinityMask", &VwCharacterSetVicinityMask},
    {"VwCharacterSetVisible", &VwCharacterSetVisible},
    {"VwCharacterSetRefuseVisible", &VwCharacterSetRefuseVisible},
    {"VwCharacterGetRefuseVisible", &VwCharacterGetRefuseVisible},
    {"VwCharacterIsNear", &VwCharacterIsNear},
    {"VwCharacterIsNearPoint", &VwCharacterIsNearPoint},
    {"VwCharacterIsNearArea", &VwCharacterIsNearArea},
};

} // namespace

ScriptFunctionTable characterVisibilityFunctions() { return kCharacterVisibilityFunctions; }
