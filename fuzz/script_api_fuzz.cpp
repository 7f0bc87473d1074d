// Every script API function with arguments scripts could pass: nil,
// booleans, odd strings, fractions, numbers past 32 bits, NaN and infinities,
// and now and then a whole play frame in between, in a world of players,
// enemies, items, gimmicks and a loaded area, with character tables whose
// fields the input may choose; each input starts on a character of its
// choosing. A function must never raise a Lua error or read
// outside what it was given.
#include "FuzzCharacterTables.h"
#include "FuzzSeed.h"

#include "framework/Data/CCharacterDataBase.h"
#include "framework/Data/CHoldDataBase.h"
#include "framework/Data/CPlayerDataBase.h"
#include "framework/Data/TableStrides.h"
#include "framework/ResourceFiles/CTextureFile.h"
#include "script_api/HitBoxCharacters.h" // tests/script_api
#include "script_api/ScriptApiHarness.h" // tests/script_api
#include "world/Light/CGhostLight.h"
#include "writers/AreaWriter.h"
#include "writers/CharacterTableRows.h"
#include "writers/ImageWriters.h"
#include "writers/TableWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

// Characters an input may have made before they are taken away again.
constexpr size_t kMostMadeCharacters = 32;

// Two by two blocks with walls (two of no length, a corner of walls of
// every mover and one of walkers about the player), objects and a bank image.
tools::AreaDescription area()
{
    tools::AreaDescription a;
    a.width = 2;
    a.height = 2;
    a.blocks.resize(4);
    a.blocks[0].walls = {tools::AreaWall{}, tools::AreaWall{}, scriptapitest::areaWall(1, 1, 150, 0, 150, 250),
                         scriptapitest::areaWall(1, 2, 0, 200, 150, 200), scriptapitest::areaWall(0, 0, 60, 0, 60, 250)};
    a.blocks[0].cells[0].flags = 2;
    a.blocks[1].image.file = tools::solidBlockImage(0xFF00FF00, 4, 4);
    tools::AreaObject o;
    o.kind = 3;
    o.resourceId = 4007;
    // An enemy with wander points and a loop sound heard nowhere.
    tools::AreaObject enemy;
    enemy.resourceId = 1001;
    enemy.moveAbout.resize(8);
    enemy.loopSeId = 10;
    enemy.seRange = -4;
    a.objects = {o, enemy};
    a.bankImages = {{tools::solidBlockImage(0xFF0000FF, 4, 4), false}};
    return a;
}

// Records for the numbers the world's characters start with, so the table
// getters read real fields; a texture and an animation file that the lights'
// functions find by the names and numbers the arguments make.
void loadResources(scriptapitest::ScriptApiWorld& harness)
{
    std::vector<tools::TableRecord> characters, players, holds;
    for (std::uint32_t n : {102u, 103u}) {
        tools::CharacterRow row;
        row.number = n;
        row.aiType = {1, 2, 3};
        row.contactRadius = 20.0f;
        row.kinds[1].chargeFrames = 40;
        characters.push_back(row.record());
    }
    players.push_back(tools::PlayerRow{2000, 720, {1, 4, 8, 12}, 4.0f, 5.75f}.record());
    holds.push_back(tools::HoldRow{103, 3, 2.5f}.record()); // what the player carries
    harness.writeData("CharacterDataBase.dat", tools::writeTable(kCharacterTableStride, characters));
    harness.writeData("PlayerDataBase.dat", tools::writeTable(kPlayerTableStride, players));
    harness.writeData("HoldDataBase.dat", tools::writeTable(kHoldTableStride, holds));
    g_charMgr->loadCharacterDB();
    g_charMgr->loadPlayerDB();
    g_charMgr->loadHoldDB();
    harness.writeData("1.tga", tools::writeTga32(2, 2, std::vector<std::uint8_t>(16, 0x80)));
    auto* texture = new CTextureFile(i32(g_graResTable->nextTextureId++));
    if (!g_resourceMgr->request("1.tga", texture))
        delete texture;
    CCharaAnimFile* anim = harness.requestAnimationFile("103.lzs", {"103"}, {100, 110, 112});
    if (!harness.framesUntil([&] {
            return g_charMgr->characterDB->loaded && g_charMgr->playerDB->loaded && g_charMgr->holdDB->loaded &&
                   anim && anim->loaded;
        }))
        std::abort();
}

struct World {
    World()
    {
        if (!harness.loadArea("fuzz.vlwk", area()))
            std::abort();
        loadResources(harness);
        // Characters made by the puts wait in their initial state without a
        // script; each initialize walk would make every one a context again.
        g_charMgr->initScriptWalkLimit = 20;
        player = harness.putMainPlayer();
        player->makeGhostLight(CGhostLight::kAimed)->bindCharacter(player);
        player->x = 100.0f;
        player->y = 120.0f;
        characters.push_back(player);
        for (CharacterType type : {VW_CHARACTER_TYPE_PLAYER, VW_CHARACTER_TYPE_ENEMY, VW_CHARACTER_TYPE_ENEMY,
                                   VW_CHARACTER_TYPE_ITEM, VW_CHARACTER_TYPE_GIMMICK, VW_CHARACTER_TYPE_EFFECT})
            characters.push_back(harness.put(type, 100 + i32(characters.size()), VW_CHARACTER_STATE_ACTIVE));
        characters[2]->lifted = characters[4];
        // Lights of the other two kinds, on the two enemies.
        characters[2]->makeGhostLight(CGhostLight::kGlow)->bindCharacter(characters[2]);
        characters[3]->makeGhostLight(CGhostLight::kAnimated)->bindCharacter(characters[3]);
        player->lifted = characters[3];
        // An enemy and a gimmick beside the player with a solid box, a
        // contact circle and a containment area in their frames.
        CCharaAnimFile* boxes = scriptapitest::loadRegionFile(harness, "ch104.pxd", "104",
            {{1, 1, -20, -20, 40, 40}, {2, 0, 30, 0, 20, 20}, {1, 2, -60, -60, 120, 120}});
        if (!boxes)
            std::abort();
        for (size_t i : {2u, 5u}) {
            characters[i]->x = 100.0f + 30.0f * f32(i);
            characters[i]->y = 140.0f;
            characters[i]->hitRadius = 12.0f;
            if (!scriptapitest::poseRegions(*characters[i], *boxes, "104"))
                std::abort();
        }
        context = g_scriptHost->createContext();
        const std::vector<ScriptFunctionEntry>& list = g_scriptHost->functionList();
        // The host's seven first (Wait and Yield would yield), the tests' own
        // functions and the terminator last.
        for (size_t i = 7; i < list.size() && list[i].name; ++i)
            if (std::strncmp(list[i].name, "Test", 4) != 0)
                natives.push_back(list[i].function);
    }
    scriptapitest::ScriptApiWorld harness;
    std::shared_ptr<CCharacter> player;
    std::vector<std::shared_ptr<CCharacter>> characters;
    CScriptHost::ContextRef context;
    std::vector<lua_CFunction> natives;
};

World& world()
{
    static World* w = new World; // lives to the end of the process
    return *w;
}

void pushArgument(lua_State* L, u8 kind, u8 extra)
{
    const double inf = std::numeric_limits<double>::infinity();
    switch (kind % 20) {
    case 0: lua_pushnil(L); break;
    case 1: lua_pushboolean(L, 1); break;
    case 2: lua_pushboolean(L, 0); break;
    case 3: lua_pushstring(L, ""); break;
    case 4: lua_pushstring(L, " 0x1F "); break;
    case 5: lua_pushstring(L, "\xE3\x81\x82\xFF\xFE"); break;
    case 6: lua_pushstring(L, std::string(300 + extra, char('a' + extra % 26)).c_str()); break;
    case 7: lua_pushnumber(L, 0.5); break;
    case 8: lua_pushnumber(L, -0.5); break;
    case 9: lua_pushnumber(L, 3e9); break;
    case 10: lua_pushnumber(L, -3e9); break;
    case 11: lua_pushnumber(L, 2147483648.0); break;
    case 12: lua_pushnumber(L, -2147483648.0); break;
    case 13: lua_pushnumber(L, std::nan("")); break;
    case 14: lua_pushnumber(L, inf); break;
    case 15: lua_pushnumber(L, -inf); break;
    case 16: lua_newtable(L); break;
    case 17: lua_pushstring(L, std::to_string(int(extra) - 128).c_str()); break;
    default: lua_pushnumber(L, double(int(extra) - 128)); break;
    }
}

// Characters an input made, beyond the world's own.
size_t madeCharacters(const World& w)
{
    size_t all = 0;
    for (const CCharacterMgr::CharacterMap& map : g_charMgr->characters)
        all += map.size();
    return all > w.characters.size() ? all - w.characters.size() : 0;
}

// The characters an input made go again, with the contexts they let go of
// (the script task's clean-up, as after every frame of the game): an input
// of nothing but puts would otherwise hold a script state per character.
void forgetMadeCharacters(World& w)
{
    for (i32 type = 0; type < CCharacterMgr::kTypeCount; ++type) {
        std::vector<std::shared_ptr<CCharacter>> made;
        for (const auto& [id, c] : g_charMgr->characters[size_t(type)])
            if (std::find(w.characters.begin(), w.characters.end(), c) == w.characters.end())
                made.push_back(c);
        for (const std::shared_ptr<CCharacter>& c : made) {
            c->deleteCancel = 0;
            g_charMgr->remove(c->type, c->id);
        }
    }
    g_scriptHost->cleanup();
}

// And the loops it started: the enemy list's loops are never stopped by
// their makers.
void forgetWhatTheInputMade(World& w, i32 firstLoop)
{
    forgetMadeCharacters(w);
    std::vector<i32> loops;
    for (const auto& [handle, e] : g_gameSoundMgr->loops)
        if (handle >= firstLoop)
            loops.push_back(handle);
    for (i32 handle : loops)
        g_gameSoundMgr->killLoopSe(handle);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!vwfuzz::seeding())
        return 0;
    // The current object; odd: character tables from the bytes that follow;
    // then: function, argument count, then (kind, extra) per argument; 0xFF
    // first: a frame.
    vwfuzz::writeSeed("numbers", {1, 0, 0, 2, 18, 131, 18, 132, 1, 1, 9, 0, 6, 3, 18, 133, 18, 139, 18, 130});
    vwfuzz::writeSeed("odd", {7, 0, 2, 3, 13, 0, 14, 0, 15, 0, 0xFF, 5, 4, 1, 0, 5, 0, 6, 7, 16, 0});
    vwfuzz::writeSeed("tables", [] {
        std::vector<u8> all = {2, 1};
        for (int i = 0; i < 400; ++i)
            all.push_back(u8(i * 7 % 23));
        for (u8 f = 0; f < 250; ++f)
            all.insert(all.end(), {f, 3, 18, u8(128 + f % 9), 18, 129, 7, 0});
        all.push_back(0xFF);
        return all;
    }());
    vwfuzz::writeSeed("all", [] {
        std::vector<u8> all = {2, 0};
        for (u8 f = 0; f < 200; ++f)
            all.insert(all.end(), {f, 4, u8(f % 20), f, u8(f / 3 % 20), 7, 9, 0, 17, 200});
        return all;
    }());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    World& w = world();
    if (w.natives.empty())
        return 0;
    // Each input starts without the windows an earlier one left, on one
    // character of the world, or on none (an empty entry).
    w.harness.windows().clear();
    lua_State* L = w.context->luaState();
    size_t at = 0;
    auto next = [&]() -> u8 { return at < size ? data[at++] : 0; };
    const u8 current = next() % (w.characters.size() + 1);
    g_scriptMgr->resetCurrentObject(current < w.characters.size() ? w.characters[current] : nullptr);
    std::optional<vwfuzz::CharacterTables> tables;
    if (next() & 1) {
        std::vector<std::uint32_t> numbers;
        for (const auto& c : w.characters)
            numbers.push_back(std::uint32_t(c->resourceId));
        tables.emplace(numbers, next);
    }
    const i32 firstLoop = g_gameSoundMgr->nextLoopHandle;
    while (at < size) {
        const u8 pick = next();
        if (pick == 0xFF) {
            w.harness.frame();
            continue;
        }
        const lua_CFunction native = w.natives[pick % w.natives.size()];
        const int count = next() % 9;
        lua_settop(L, 0);
        lua_pushcfunction(L, native);
        for (int i = 0; i < count; ++i) {
            const u8 kind = next();
            pushArgument(L, kind, next());
        }
        if (lua_pcall(L, count, LUA_MULTRET, 0) != LUA_OK)
            std::abort();
        lua_settop(L, 0);
        if (madeCharacters(w) > kMostMadeCharacters)
            forgetMadeCharacters(w);
    }
    forgetWhatTheInputMade(w, firstLoop);
    return 0;
}
