// A small world made from the input (kinds, numbers, states, removal flags, a
// demo or an occupation, item gains and stamina amounts, the item wheel's
// state, motion tasks with any durations, curves, fade bases and colours,
// sight, heartbeat and reaction fields, event triggers of any type, state and
// region, icon kinds, straps, lifting, the main player's light and an enemy
// placement record) whose scripts remove, put, renumber and stop characters,
// run for a few play frames and taken down again.
#include "FuzzSeed.h"

#include "../tests/world/support/TestScriptModule.h"
#include "../tests/world/support/WorldManagers.h"
#include "Pixie/PixieRegionNode.h"
#include "framework/Script/CScriptHost.h"
#include "framework/ScriptMgr/CScriptMgr.h"
#include "world/Character/CCharaMotion.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Map/CMapHolder.h"
#include "world/Map/EnemiesByMapData.h"
#include "world/Map/MapObjectRecord.h"
#include "Core/File/CFileHandle.h"
#include "framework/Data/CPlayerDataBase.h"
#include "framework/GameData/CGameData.h"
#include "framework/WorldInterface/CItemWheel.h"
#include "writers/CharacterTableRows.h"
#include "writers/ScriptBundleWriter.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kNumbers = 7;

// What each character number's update does; initialize scripts move on,
// except number 7's, which never does.
const char* updateBody(int n)
{
    switch (n) {
    case 1:
        return "while true do Yield() end";
    case 2:
        return "TestRemoveSelf() Yield()";
    case 3:
        return "TestRemove(3, 0) TestRemove(7, 1) Yield()";
    case 4:
        return "TestChangeResourceId(5) Yield()";
    case 5:
        return "TestPutItem(3001, 1, 10, 10) TestSetState(3)";
    case 6:
        return "while Exit() == 0 do Wait(2) end";
    default:
        return "TestSetState(1) Yield()";
    }
}

// Numbers scripts may hand the motion setters, the edges first.
const f32 kValues[] = {0.0f, 1.0f, 0.5f, 30.0f, -3.0f, 600.0f, 1e30f, std::numeric_limits<f32>::quiet_NaN(),
    std::numeric_limits<f32>::infinity(), -std::numeric_limits<f32>::infinity(), 2147483648.0f, -100.0f, 100.0f,
    1.2f, 2.0f, -1.0f};

f32 value(u32 k) { return kValues[k % (sizeof kValues / sizeof kValues[0])]; }

// A trigger of the character from its four bytes: any type and state, a
// region of up to five points, a check point, a condition flag of any number.
void addTrigger(const std::shared_ptr<CCharacter>& c, const uint8_t* b, i32 amount)
{
    auto e = g_eventMgr->findEvent(g_eventMgr->putEvent());
    e->type = i32(b[0] % 7) - 1;
    e->state = b[2] % 6;
    e->voluntary = b[3] & 1;
    e->repeat = (b[3] >> 1) & 1;
    e->flagOrItem = b[1] % 2 ? 3001 + b[1] % 5 : b[1];
    e->conditionFlags[b[0] % 3] = amount;
    e->setTargetCharacter(c);
    e->checkPosition = {f32(b[1]) * 4.0f, f32(b[2]) * 4.0f, 0.0f};
    e->radius = f32(b[3]) - 64.0f;
    for (u8 i = 0; i < b[3] % 6; ++i)
        e->region.push_back({f32(b[i % 4]) * 3.0f - f32(i * 40), f32(b[(i + 1) % 4]) * 3.0f, 0.0f});
    if (b[0] & 0x80)
        g_eventMgr->erase(e->id);
}

// One motion task chosen and filled by two bytes, and an animation and facing from them.
void addMotion(const std::shared_ptr<CCharacter>& c, u8 kind, u8 v)
{
    auto m = std::make_unique<CCharaMotion>(c);
    switch (kind % 8) {
    case 0:
        m->setMove(value(v), value(v >> 4), value(v >> 2), value(v * 7u));
        break;
    case 1:
        m->setMovePlayer(value(v >> 1), value(v), 0.0f, value(v >> 3));
        break;
    case 2:
        m->setBSpline(value(v), value(v >> 2), value(v >> 4), value(v * 3u), value(v >> 1), value(v * 5u),
            value(v >> 3), i32(value(v * 11u) > 0 ? v * 2 - 255 : INT_MIN));
        break;
    case 3:
        m->setColorFade(value(v), value(v >> 1), value(v >> 2), value(v >> 3), value(v >> 4));
        break;
    case 4:
        m->setAlphaFade(value(v), value(v >> 4), value(v >> 2));
        break;
    case 5:
        m->setHeight(value(v), value(v >> 4));
        m->setRotation(value(v >> 2), value(v >> 1));
        break;
    case 6:
        m->setFootsteps(value(v), v);
        break;
    default:
        c->throwed = v & 1;
        m->setMove(value(v >> 1), value(v >> 3), 0.0f, value(v >> 5));
        break;
    }
    c->addMotion(std::move(m));
    c->setAnimation(v & 0x80 ? INT_MAX - v : v, v & 1);
    c->setDirection(v & 0x40 ? INT_MIN + v : v % 10);
    c->setPosition(c->x + value(v >> 5), c->y + value(v >> 6), 0.0f);
}

// Sight, heartbeat and reaction fields from three bytes, with the values
// scripts and tables can give them; the heartbeat's force from the same.
void addSenses(const std::shared_ptr<CCharacter>& c, u8 a, u8 b, u8 f)
{
    c->discoverNearRange = value(a);
    c->discoverViewRange = value(a >> 3);
    c->discoverViewCone = value(b);
    c->chaseLoseRange = value(b >> 2);
    c->chaseViewRange = value(b >> 4);
    c->chaseViewCone = value(a ^ b);
    c->lostFrameLimit = i32(a) - 128;
    c->reactionGarbagePattern = b % 5;
    c->refugeLevel = f % 5;
    c->discoveryUpdateFlag = (f >> 1) & 1;
    c->discoveryState = a % 4;
    c->discoveryTarget = {i32(b % 9), i32(a % 4)};
    c->heartBeatFlag = f & 1;
    c->hitRadius = value(f);
    c->reactionItemFlag = (b >> 3) & 1;
    c->reactionItems = {i32(a % 8) - 1, 3004, i32(b)};
    c->reactionItemCount = i32(f % 5) - 1;
    c->reactionNearRange = value(f >> 2);
    c->reactionViewRange = value(f >> 4);
    c->reactionViewCone = value(f >> 1);
    c->itemNo = i32(b % 4);
    // Only enemies react, and only to items.
    if ((a & 0x80) && c->type == VW_CHARACTER_TYPE_ENEMY)
        c->setReactionTarget(g_charMgr->get(VW_CHARACTER_TYPE_ITEM, b % 4));
    g_charMgr->heartBeatFixLevel = i32(a % 12) - 2;
    g_charMgr->heartBeatFixDirection = b % 10;
    g_charMgr->heartBeatFixFrames = i32(f % 7) - 2;
    g_charMgr->sensingActive = (f >> 5) % 3;
    g_charMgr->heartBeatSeFlag = (f >> 6) & 1;
}

// Four consumables and a key item, one not counted.
const std::vector<std::uint8_t>& itemTableBytes()
{
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<tools::TableRecord> rows;
        for (u32 n : {3001u, 3002u, 3003u, 3004u})
            rows.push_back(tools::ItemRow{n, 0, 9, 0, 0, 0, 0, 0}.record());
        rows.push_back(tools::ItemRow{3100, 1, 1, 0, 0, 0, 1, 0}.record());
        return tools::writeTable(32, rows);
    }();
    return bytes;
}

std::vector<std::uint8_t>& bundle()
{
    static std::vector<std::uint8_t> bytes;
    return bytes;
}

std::vector<std::uint8_t> makeBundle()
{
    std::vector<tools::ScriptSource> sources;
    std::string player;
    for (const char* word : {"player", "enemy", "item", "gimmick"}) {
        for (int n = 1; n <= kNumbers; ++n) {
            const std::string prefix = std::string(word) + "_" + std::to_string(n);
            std::string lua = "function " + prefix + "_initialize() " +
                              (n == 7 ? "while true do Yield() end" : "TestSetState(2)") + " end\n" +
                              "function " + prefix + "_update() " + updateBody(n) + " end\n";
            if (std::string(word) == "player")
                player += lua;
            else
                sources.push_back({prefix, lua});
        }
    }
    sources.push_back({"gimmick_6001", "function gimmick_6001_initialize() TestSetState(2) end\n"
                                       "function gimmick_6001_update() TestRemoveSelf() end"});
    sources.push_back({"player", player});
    sources.push_back({"demo_common", "function demo_character_initialize() TestRemoveSelf() end"});
    return tools::buildScriptBundle(sources);
}

// Region nodes made from the input, hung on instances of the fuzz target's
// own (there are no animation files here); they outlive every character.
struct Regions {
    std::vector<std::unique_ptr<PixieInstance>> instances;
    std::vector<std::unique_ptr<PixieRegionNode>> nodes;

    void give(CCharacter& c, const u8* d, u32 bits)
    {
        auto instance = std::make_unique<PixieInstance>();
        if (!instance->regionHead)
            return;
        for (int n = 0; n < 2; ++n) {
            auto node = std::make_unique<PixieRegionNode>();
            node->regionKind = i8(1 + (d[n] & 1));
            node->regionIndex = i8((d[n] >> 1) % 3);
            for (int i = 0; i < 8; ++i) {
                // Whole offsets, or raw bits (NaN, infinities, huge values).
                const u32 word = (d[n] & 0x80) ? bits * 2654435761u + u32(i) : 0;
                f32 v = f32(i32(d[(n + i) % 3]) - 128);
                if (word)
                    std::memcpy(&v, &word, 4);
                node->corners[i] = v;
            }
            node->next = instance->regionHead->next;
            instance->regionHead->next = node.get();
            nodes.push_back(std::move(node));
        }
        c.pixie.assign(instance.get());
        instances.push_back(std::move(instance));
    }
    ~Regions()
    {
        for (auto& i : instances)
            i->regionHead->next = nullptr;
    }
};

// Every light and contact question about every character, with a step and
// an edge from the input.
void askLightsAndContacts(u32 bits)
{
    const auto player = g_charMgr->getMainPlayer().lock();
    f32 v[2];
    std::memcpy(v, &bits, 4);
    v[1] = f32(i32(bits % 33) - 16);
    for (i32 type = 0; type < CCharacterMgr::kTypeCount; ++type)
        for (const auto& [id, c] : std::map(g_charMgr->characters[size_t(type)])) {
            g_charMgr->isInPlayerLight(c);
            g_charMgr->getGhostLightSource(c);
            g_charMgr->isNearPoint(c, v[0], v[1]);
            g_charMgr->isHitContactRange(c);
            g_charMgr->checkContainToGimmick(c);
            f32 dx = v[1], dy = v[0];
            HitResult r;
            g_charMgr->checkHitContact(dx, dy, &r, player, c);
            g_charMgr->sweepContactEdge(dx, dy, c->x, c->y, v[0], v[1], 16.0f, &r, player);
            if (c->ghostLight) {
                c->ghostLight->update();
                c->ghostLight->drawLight();
                c->ghostLight->drawMask();
            }
        }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    bundle() = makeBundle();
    if (vwfuzz::seeding()) {
        vwfuzz::writeSeed("mixed", {0x00, 3, 1, 2, 0, 1, 2, 2, 1, 3, 3, 2, 0, 7, 4, 2, 0x02, 2, 5, 2, 0x01});
        vwfuzz::writeSeed("demo", {0x01, 3, 6, 2, 0x04, 0, 1, 2, 0, 4, 0, 1, 0, 6, 2, 2, 0x08});
        vwfuzz::writeSeed("lights", {0x00, 0, 1, 2, 0x10, 1, 2, 2, 0x60, 3, 3, 2, 0xF0, 2, 9, 1, 0x50});
        vwfuzz::writeSeed("occupied", {0x02, 3, 1, 2, 0, 3, 3, 2, 0x08, 1, 7, 1, 0, 5, 1, 0, 0});
        vwfuzz::writeSeed("motions", {0x00, 0, 7, 2, 0x20, 1, 0x37, 2, 0x40, 2, 0x99, 2, 0x30, 3, 0x5a, 2, 0x70,
                                         0, 0xf3, 2, 0x50, 2, 0x0e, 2, 0x60});
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 4 * 64 + 1)
        return 0;
    g_scriptHost = new CScriptHost();
    worldtest::registerTestScriptModule(*g_scriptHost);
    g_scriptHost->installBundle(bundle().data(), u32(bundle().size()));
    g_gameData = new CGameData();
    worldtest::makeWorldManagers();
    g_charMgr->initScriptWalkLimit = 20;
    CPlayerDataBase items;
    items.onLoaded(itemTableBytes().data(), u32(itemTableBytes().size()), "ItemDataBase.dat", nullptr);
    items.loaded = 1;
    g_itemMgr->itemTable = &items;
    g_itemMgr->initItems();

    Regions regions;
    // Byte 0: a running demo, an occupation by the first character.
    const u8 mode = data[0];
    g_scriptMgr->demoState = (mode & 1) ? CScriptMgr::kDemoRunning : CScriptMgr::kDemoIdle;
    // The interaction icon's fixed kind comes from scripts as any number.
    g_charMgr->checkIconFixType = (mode & 0x40) ? i32(mode) - 200 : -1;
    std::weak_ptr<CCharacter> previous;
    // Then four bytes per character: kind (8 names none), number, state, flags.
    for (size_t at = 1; at + 4 <= size; at += 4) {
        const CharacterType type = CharacterType(data[at] % 9);
        const i32 id = g_charMgr->create(type);
        auto c = g_charMgr->get(type, id);
        if (!c)
            continue;
        c->resourceId = 1 + data[at + 1] % kNumbers;
        c->state = data[at + 2] % 4;
        const u8 flags = data[at + 3];
        c->deleteCancel = flags & 1;
        c->deleteCountdown = (flags & 2) ? 0 : -1;
        c->demoActivation = (flags >> 2) & 1;
        c->booted = (flags >> 3) & 1;
        c->runScript();
        // Items, stamina and talismans take any amount scripts could pass.
        const u32 bits = (u32(data[at + 2]) << 24 | u32(data[at + 3]) << 8) - (1u << 23);
        const i32 amount = i32(bits);
        g_itemMgr->gain(3001 + data[at + 1] % 5, amount);
        g_itemMgr->setNumByIndex(data[at] % 6, amount);
        g_charMgr->equipTalisman = data[at + 1] % 10;
        g_charMgr->addStamina(amount);
        g_charMgr->downStamina(i32(0u - bits));
        g_charMgr->updateConditionTimers();
        // Flags bits 4 and 5: a light of type 0 to 2 aimed and timed by the
        // amount; bit 6: regions on an instance.
        if ((flags >> 4) & 3) {
            CGhostLight* light = c->makeGhostLight(((flags >> 4) & 3) - 1);
            light->bindCharacter(c);
            light->active = 1;
            light->targetAngle = amount;
            std::memcpy(&light->angle, &bits, 4);
            light->spread = f32(i32(data[at + 1]) - 128);
            light->effectiveTime = amount;
            light->batteryState = data[at] & 1;
            light->flickerCounter = amount;
            light->frame = amount;
            light->setAnimation(amount, amount, amount);
        }
        if (flags & 0x40)
            regions.give(*c, data + at, bits);
        c->x = f32(i32(data[at + 1]) * 4);
        c->y = f32(i32(data[at + 2]) * 4);
        addMotion(c, flags >> 4, data[at + 1] ^ data[at + 2]);
        addSenses(c, data[at + 1], data[at + 2], flags);
        addTrigger(c, data + at, amount);
        // A strap to the character made before, or a loose one.
        if (flags & 0x40)
            c->setStrap(previous.lock());
        c->strapReset = flags >> 7;
        c->hitRadius = f32(data[at + 1] % 24);
        c->checkIconTarget = data[at + 2] % 3;
        c->pushDirection = data[at + 1] % 10;
        if (auto player = g_charMgr->getMainPlayer().lock(); player && (flags & 0x20)) {
            player->setLifted(type, id);
            player->setLiftType(data[at + 1] % 5);
            c->enableLift = flags & 1;
        }
        previous = c;
        if (at == 1) {
            g_charMgr->setMainPlayer(id, c);
            c->ghostLight = std::make_unique<CGhostLight>(CGhostLight::kAimed);
            c->ghostLight->angle = f32(amount) / 1000.0f;
            c->ghostLight->active = flags & 1;
            c->ghostLight->batteryState = data[at + 1] % 3;
            if (mode & 2) {
                g_scriptMgr->setOccupied(true);
                g_scriptMgr->setOccupation(c);
            }
        }
    }
    // An object record of the area's enemy list made from the input, every
    // word as it comes (counts, points, sound and volume), placed as scripts
    // place the list.
    MapObjectRecord record;
    for (u32 i = 0; i < MapObjectRecord::kSize; ++i)
        record.bytes[i] = data[i % size] ^ u8(i * 37u);
    putEnemyFromRecord(record);
    g_charMgr->runInitScripts();
    // The wheel in the state the mode names, and two popups.
    g_itemMgr->wheelAttribute = (mode & 8) ? 0 : -1;
    g_scriptMgr->openItemWheel();
    if (g_scriptMgr->itemWheel) {
        g_scriptMgr->itemWheel->state = (mode >> 4) % 8;
        g_scriptMgr->itemWheel->selection = i32(mode) - 128;
    }
    g_scriptMgr->addItemGain(3001, i32(mode) * 3);
    g_scriptMgr->addItemGain(4000, 1);
    for (int frame = 0; frame < 3; ++frame) {
        g_charMgr->runScripts();
        g_charMgr->updateAll();
        g_charMgr->updateHeartbeat();
        g_charMgr->update();
        g_eventMgr->update();
        if (auto player = g_charMgr->getMainPlayer().lock()) {
            g_eventMgr->checkVoluntary(player);
            g_eventMgr->findCalledVoluntary();
        }
        for (i32 type = 0; type < CCharacterMgr::kTypeCount; ++type)
            g_charMgr->drawType(CharacterType(type));
        g_charMgr->drawInteractionIcon();
        g_charMgr->updateConditionTimers();
        g_charMgr->countDownConditionTimers();
        askLightsAndContacts(u32(mode) * 0x01000193u + u32(frame));
        g_scriptMgr->updateUi();
        if (g_scriptMgr->itemWheel) {
            g_scriptMgr->itemWheel->nextOwnedIndex();
            g_scriptMgr->itemWheel->previousOwnedIndex();
            g_scriptMgr->itemWheel->close();
        }
        g_scriptHost->update();
    }
    if (g_charMgr->stamina > g_charMgr->staminaMax)
        __builtin_trap();
    if (auto player = g_charMgr->getMainPlayer().lock())
        player->planRoute();
    if (mode & 4)
        g_charMgr->removeAll();

    g_itemMgr->itemTable = nullptr;
    worldtest::deleteWorldManagers();
    worldtest::deleteLateManagers();
    delete g_gameData;
    g_gameData = nullptr;
    g_scriptHost->cleanup();
    // Every context let go was finished and dropped.
    if (g_scriptHost->contextCount() != 0)
        __builtin_trap();
    delete g_scriptHost;
    g_scriptHost = nullptr;
    return 0;
}
