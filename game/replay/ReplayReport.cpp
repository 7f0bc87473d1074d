/*
 * Turns the running game's state into text a test can compare, and into a hash. describe builds
 * the report line by line: scene and menu, pause menu, characters, sound, camera, restart point,
 * the flags and items asked for, then saveLines, pictureLines and the hash. It reads the game's
 * global managers; lines that need an absent one are left out or carry a default. stateHash feeds
 * part of the same state, and the random generator's, through the Hash class.
 */
#include "replay/ReplayReport.h"

#include "Core/Random/CRandom.h"
#include "flow/Boot/CBootTask.h"
#include "flow/Diary/CDiaryMenu.h"
#include "flow/Game/CGameTask.h"
#include "flow/ItemList/CItemListMenu.h"
#include "flow/Menu/CMenuMgr.h"
#include "flow/Options/COptionMenu.h"
#include "flow/Pause/CPauseMenu.h"
#include "flow/Title/CTitleMenu.h"
#include "flow/Title/CTitleTask.h"
#include "framework/App/CGameApp.h"
#include "framework/GameData/CGameData.h"
#include "framework/GameData/SaveBlocks.h"
#include "framework/GraResTable/CGraResTable.h"
#include "framework/Screen/CScreenView.h"
#include "framework/ScriptMgr/CScriptMgr.h"
#include "framework/Sound/CGameSoundMgr.h"
#include "framework/Text/CMessageWindowMgr.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Item/CItemMgr.h"
#include "world/Light/CGhostLight.h"
#include "world/Map/CMap.h"
#include "world/Map/CMapHolder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace replayreport {
namespace {

// FNV-1a over the bytes fed in.
class Hash {
public:
    // Each byte is XORed in before the multiplication, so the result depends on the order of the
    // calls as well as on their data.
    void bytes(const void* data, size_t size)
    {
        const auto* p = static_cast<const u8*>(data);
        for (size_t i = 0; i < size; ++i) {
            m_value ^= p[i];
            m_value *= 0x100000001B3ull;
        }
    }
    // Hashes the raw object bytes, so it suits plain numbers: padding or pointers in a T could
    // make equal states differ. Floats count by bit pattern, so 0.0 and -0.0 hash differently.
    template <class T>
    void value(const T& v)
    {
        bytes(&v, sizeof v);
    }
    // The terminating NUL goes in too, which keeps neighbouring strings apart: "ab" then "c"
    // differs from "a" then "bc".
    void text(const std::string& s) { bytes(s.data(), s.size() + 1); }
    u64 result() const { return m_value; }

private:
    u64 m_value = 0xCBF29CE484222325ull;
};

// The defaults describe a game with no current task and no open menu screen.
struct Scene {
    std::string name = "none";
    i32 state = -1;
    std::string area;
    // The open menu screen: the title menu's state and cursor.
    std::string menu = "-";
};

Scene currentScene()
{
    Scene s;
    // dynamic_cast of a null task gives null, so without an app or a task the whole chain falls
    // through and the defaults stay.
    CAppTask* task = g_gameApp ? g_gameApp->current : nullptr;
    if (auto* boot = dynamic_cast<CBootTask*>(task)) {
        s.name = "boot";
        s.state = boot->state;
    } else if (auto* title = dynamic_cast<CTitleTask*>(task)) {
        s.name = "title";
        s.state = title->state;
    } else if (auto* game = dynamic_cast<CGameTask*>(task)) {
        s.name = "game";
        s.state = game->state;
        // strnlen stops at the array's size, so a name that fills it without a NUL is still read
        // within bounds.
        if (game->map)
            s.area.assign(game->map->fileName, strnlen(game->map->fileName, sizeof game->map->fileName));
    } else if (task) {
        s.name = "other";
    }
    // The title menu gives its state and cursor; another screen gives just its kind number, such
    // as "kind 3".
    if (auto* title = g_menuMgr ? dynamic_cast<CTitleMenu*>(g_menuMgr->screen) : nullptr)
        s.menu = "title " + std::to_string(title->state) + " " + std::to_string(title->cursor);
    else if (g_menuMgr && g_menuMgr->screen)
        s.menu = "kind " + std::to_string(i32(g_menuMgr->kind));
    return s;
}

// Null when there is no menu manager, no screen or a screen of another type, so callers need a
// single check.
const CPauseMenu* pauseMenu() { return g_menuMgr ? dynamic_cast<const CPauseMenu*>(g_menuMgr->screen) : nullptr; }

// The pause menu's page and cursor, and the screen it runs inside: which
// one and that screen's own state (the options' page).
std::string pauseLine(const CPauseMenu* pause)
{
    // An empty string rather than an empty line, so outside the pause menu the report has no pause
    // entry.
    if (!pause)
        return "";
    // The first inner screen found wins, in the order item list, diary, options; the dash keeps
    // the field present when none is open.
    std::string inner = "-";
    if (pause->itemList)
        inner = "items " + std::to_string(pause->itemList->state);
    else if (pause->diary)
        inner = "diary " + std::to_string(pause->diary->state);
    else if (pause->optionMenu)
        inner = "options " + std::to_string(pause->optionMenu->page);
    return "pause " + std::to_string(pause->state) + " " + std::to_string(pause->cursor) + " " + inner + "\n";
}

std::string hex(u64 v)
{
    // Sixteen digits and the NUL; leading zeros keep the width fixed.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

std::string number(f32 v)
{
    char buf[32];
    // Three decimals, so 12.34567 becomes 12.346. snprintf cuts a longer text to 31 characters.
    std::snprintf(buf, sizeof buf, "%.3f", double(v));
    return buf;
}

std::string word(u32 v)
{
    // Eight digits and the NUL: 0xFF00 prints as 0000ff00.
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", v);
    return buf;
}

// Where the frame's picture comes from, so a test can predict the pixels:
// the camera (scroll, offset, shake and the map's zoom), the screen fade,
// the cut-scene and the glyphs the message windows drew.
std::string pictureLines(const Scene& scene)
{
    std::string out;
    if (g_charMgr) {
        std::string line = "camera";
        for (f32 v : g_charMgr->cameraValues)
            line += " " + number(v);
        // The zoom ends the camera line. It is given as 1 when no area is being played, so the
        // line keeps its number of fields.
        auto* game = dynamic_cast<CGameTask*>(g_gameApp ? g_gameApp->current : nullptr);
        line += " " + number(game && game->map ? game->map->camera.zoom : 1.0f);
        out += line + "\n";
        // How far the player's picture stands above their position.
        if (auto player = g_charMgr->getMainPlayer().lock())
            out += "height " + number(player->height) + "\n";
    }
    if (g_screenView)
        out += "fade " + word(g_screenView->fadeColour) + " " + word(g_screenView->fadeTargetColour) + " "
            + std::to_string(g_screenView->fadeCounter) + " " + std::to_string(g_screenView->fadeFrames) + "\n";
    // This line depends on the scene as well as on the manager, so title and boot reports lack it.
    if (g_scriptMgr && scene.name == "game")
        out += "demo " + std::to_string(g_scriptMgr->demoState) + "\n";
    if (const CMessageWindowMgr* windows = g_graResTable ? g_graResTable->messageWindowMgr : nullptr) {
        // The rectangle the glyphs of the last draw cover on the logical screen.
        f32 x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // The first glyph sets the rectangle and later ones widen it; widening from the zeros
        // would pull the corner to the origin. Glyphs of 8 by 16 at (10, 20) and (18, 20) give 10
        // 20 26 36. With no glyphs the four zeros are printed.
        for (size_t i = 0; i < windows->glyphQuads.size(); ++i) {
            const GlyphQuad& q = windows->glyphQuads[i];
            x0 = i == 0 ? q.x : std::min(x0, q.x);
            y0 = i == 0 ? q.y : std::min(y0, q.y);
            x1 = i == 0 ? q.x + q.width : std::max(x1, q.x + q.width);
            y1 = i == 0 ? q.y + q.height : std::max(y1, q.y + q.height);
        }
        out += "windows " + std::to_string(windows->textWindows.size()) + " " + std::to_string(windows->questionWindows.size())
            + "\n";
        out += "glyphs " + std::to_string(windows->glyphQuads.size()) + " " + number(x0) + " " + number(y0) + " "
            + number(x1) + " " + number(y1) + "\n";
    }
    return out;
}

// What a save made now would write beyond the lines above, so a test can
// build the file it expects: the saved flags that are set, the item counts
// that are not 0 (count number:count), the sound levels, the achievement
// marks set and the achievement counters, the counters, and the
// environmental sound the place state takes.
std::string saveLines()
{
    const CGameData* data = g_gameData;
    if (!data)
        return {};
    std::string out = "setflags";
    // A flag is listed when its value is exactly 1; another nonzero value is not.
    for (u32 flag = 0; flag < CFlagBlock::kSavedFlags; ++flag)
        if (data->flags->get(i32(flag)) == 1)
            out += " " + std::to_string(flag);
    // Each section starts with the newline that ends the one before, so a section with no entries
    // still leaves its name on a line.
    out += "\ncounts";
    // A count of 3 at index 12 prints as " 12:3".
    for (i32 index = 0; index < CItemBlock::kCounts; ++index)
        if (const i32 count = data->items->count(index); count != 0)
            out += " " + std::to_string(index) + ":" + std::to_string(count);
    out += "\nlevels " + std::to_string(data->soundLevels->level(0)) + " " + std::to_string(data->soundLevels->level(1));
    out += "\nachieved";
    for (i32 mark = 0; mark < CTrophyBlock::kMarks; ++mark)
        if (data->achievements->mark(mark) != 0)
            out += " " + std::to_string(mark);
    // Counters are printed in index order with their zeros, so a value's place on the line tells
    // which counter it is, unlike in the sparse lists above.
    out += "\nachievementcounters";
    for (i32 i = 0; i < CTrophyBlock::kCounters; ++i)
        out += " " + std::to_string(data->achievements->counter(i));
    out += "\ncounters";
    for (i32 i = 0; i < CCounterBlock::kCounters; ++i)
        out += " " + std::to_string(data->counters->counter(i));
    out += "\nenvsound " + std::to_string(g_gameSoundMgr ? g_gameSoundMgr->envSoundId : -1) + "\n";
    return out;
}

} // namespace

// The feeding order is part of the result: adding, dropping or moving a field changes the hash of
// an unchanged state, and hashes kept from before no longer compare.
std::string stateHash()
{
    Hash h;
    const Scene scene = currentScene();
    h.text(scene.name);
    h.value(scene.state);
    h.text(scene.area);
    h.text(scene.menu);
    // Absent game data adds nothing to the hash, not even a marker.
    if (g_gameData) {
        h.bytes(g_gameData->flags->bytes(), g_gameData->flags->size());
        h.bytes(g_gameData->items->bytes(), g_gameData->items->size());
    }
    if (g_charMgr) {
        for (const auto& kind : g_charMgr->characters) {
            for (const auto& [id, c] : kind) {
                // A key whose character pointer is empty is passed over and leaves the hash as it
                // was.
                if (!c)
                    continue;
                h.value(i32(c->type));
                h.value(c->id);
                h.value(c->state);
                h.value(c->x);
                h.value(c->y);
                h.value(c->z);
                h.value(c->scrollX);
                h.value(c->scrollY);
            }
        }
        for (f32 v : g_charMgr->cameraValues)
            h.value(v);
    }
    if (g_screenView) {
        h.value(g_screenView->offsetX);
        h.value(g_screenView->offsetY);
    }
    // The generator's state tells apart runs that drew different random numbers but still agree in
    // everything else hashed here.
    h.bytes(g_random.stateWords(), sizeof(u32) * CRandom::kStateWords);
    h.value(g_random.valuesLeft());
    h.value(g_random.nextIndex());
    return hex(h.result());
}

// flags and items hold the numbers the caller wants reported; they are printed in the given order,
// duplicates included. Each line begins with a key word followed by its values, separated by
// spaces.
std::string describe(u32 frame, const std::vector<i32>& flags, const std::vector<i32>& items)
{
    const Scene scene = currentScene();
    std::string out = "frame " + std::to_string(frame) + "\n";
    out += "scene " + scene.name + " " + std::to_string(scene.state) + "\n";
    // The dash keeps a value on the line when there is no area name.
    out += "area " + (scene.area.empty() ? std::string("-") : scene.area) + "\n";
    out += "menu " + scene.menu + "\n";
    const CPauseMenu* pause = pauseMenu();
    out += pauseLine(pause);
    if (g_charMgr) {
        // Locking the weak pointer keeps the player alive while these lines are built. Without a
        // player the player, playerstate and light lines are missing, but stamina and the rest of
        // the block remain.
        if (auto player = g_charMgr->getMainPlayer().lock()) {
            out += "player " + number(player->x) + " " + number(player->y) + " " + number(player->z) + "\n";
            out += "playerstate " + std::to_string(player->state) + " " + std::to_string(player->direction) + " " +
                   std::to_string(player->refugeLevel) + " " + std::to_string(player->visible) + "\n";
            if (const CGhostLight* light = player->ghostLight.get())
                out += "light " + number(light->angle) + " " + std::to_string(light->targetAngle) + " " +
                       std::to_string(light->active) + "\n";
        }
        out += "stamina " + std::to_string(g_charMgr->stamina) + " " + std::to_string(g_charMgr->staminaMax) + "\n";
        out += "heartbeat " + std::to_string(g_charMgr->heartBeatLevel) + "\n";
        // One line per enemy, so a report may hold several of these or none.
        for (const auto& [id, enemy] : g_charMgr->characters[VW_CHARACTER_TYPE_ENEMY])
            if (enemy)
                out += "enemy " + std::to_string(id) + " " + std::to_string(enemy->resourceId) + " " +
                       number(enemy->x) + " " + number(enemy->y) + " " + std::to_string(enemy->direction) + " " +
                       std::to_string(enemy->discoveryState) + "\n";
        out += "talisman " + std::to_string(g_charMgr->equipTalisman) + "\n";
        // Items in flight or lying where they were thrown: number and place of each.
        const auto& thrown = g_charMgr->characters[VW_CHARACTER_TYPE_ITEM];
        // The count leads the line but is known only after the walk, so the entries gather here
        // first. One item with resource id 5 at (10, 20) gives "thrown 1 5 10.000 20.000".
        std::string things;
        i32 count = 0;
        for (const auto& [id, c] : thrown) {
            if (!c)
                continue;
            ++count;
            things += " " + std::to_string(c->resourceId) + " " + number(c->x) + " " + number(c->y);
        }
        out += "thrown " + std::to_string(count) + things + "\n";
    }
    // The plain sound effects started so far and the last of them (footsteps among them).
    if (g_gameSoundMgr)
        out += "se " + std::to_string(g_gameSoundMgr->seStartedCount) + " " + std::to_string(g_gameSoundMgr->lastSeStarted)
            + "\n";
    // The camera of the area being played: the map point at the screen's top left.
    if (auto* game = dynamic_cast<CGameTask*>(g_gameApp ? g_gameApp->current : nullptr); game && game->map)
        out += "scroll " + number(game->map->camera.scrollX) + " " + number(game->map->camera.scrollY) + "\n";
    // Where a death would start the player over, once a point is set.
    if (const CMapHolder* holder = g_mapHolder; holder && holder->restartPointSet) {
        // The name is bounded by its array like the map's file name in currentScene.
        const std::string area(holder->restartMapName, strnlen(holder->restartMapName, sizeof holder->restartMapName));
        out += "restart " + number(holder->restartX) + " " + number(holder->restartY) + " " + area + "\n";
    }
    // Without game data the value prints as 0, so each flag asked for still gets its line.
    for (i32 flag : flags)
        out += "flag " + std::to_string(flag) + " " + std::to_string(g_gameData ? g_gameData->flags->get(flag) : 0) + "\n";
    for (i32 item : items)
        out += "item " + std::to_string(item) + " " + std::to_string(g_itemMgr ? g_itemMgr->getNum(item) : 0) + "\n";
    // The pause menu's question whether to quit (asked, cursor: 0 yes).
    if (pause)
        out += "quit " + std::to_string(pause->quitAsked) + " " + std::to_string(pause->quitCursor) + "\n";
    out += saveLines();
    out += pictureLines(scene);
    // The hash takes exact values, so two reports whose rounded numbers agree can still differ
    // here.
    out += "hash " + stateHash() + "\n";
    return out;
}

} // namespace replayreport
