// Text windows and strings for scripts. The windows belong to the message
// window manager, which runs their fades and removes finished ones; these
// functions make them, change their fields and read their state. Texts come
// from the string list of the current language (0 English, 1 Japanese).
#include "script_api/DrawTextFunctions.h"

#include "framework/Data/CDataBaseIndex.h"
#include "framework/Data/CItemConsumeDataBase.h"
#include "framework/Data/CPlayerDataBase.h"
#include "framework/Data/Language.h"
#include "framework/Data/StringLists.h"
#include "framework/Text/CMessageWindowMgr.h"
#include "framework/Text/Utf8.h"
#include "framework/WorldInterface/CItemMgrServices.h"
#include "framework/WorldInterface/WorldServices.h"
#include "script_api/ScriptArgs.h"
#include "script_api/ScriptMessageWindows.h"

#include <cstring>

namespace {

// A y at or above this puts the window at its default height.
constexpr i32 kDefaultYBelow = -9999; // VW_TEXT_DISP_Y
constexpr i32 kDefaultY = 450;
constexpr size_t kJoinedMax = 255;
// The name text id in an item record.
constexpr size_t kItemNameOffset = 16;
// The font type word in a string record.
constexpr size_t kFontTypeOffset = 12;

u32 readU32(const u8* p)
{
    return u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24;
}

// The string record of `id` in the current language; null when the language
// has no list (2 or more), the list is absent, not loaded or empty, or has no
// such id.
const u8* stringRecord(u32 id)
{
    if (g_language >= kStringListCount)
        return nullptr;
    const CItemConsumeDataBase* list = g_stringLists[g_language];
    if (!list || !list->loaded || !list->index || list->index->count == 0)
        return nullptr;
    return list->findRecord(id);
}

struct PutText {
    int modeAt;
    int xAt; // 0: centred, no x
    bool animated;
};

// The put-text body shared by the four put functions. Modes 0 to 3 pick a
// font slot (0 the first font, 1 to 3 the second) and a frame style; other
// modes name no slot and make nothing, as a count below 1 does.
int putText(lua_State* L, const PutText& form)
{
    int at = form.modeAt;
    const i32 mode = argInt(L, at++);
    const i32 x = form.xAt ? argInt(L, at++) : 0;
    i32 y = argInt(L, at++);
    const i32 depth = argInt(L, at++);
    const i32 time = argInt(L, at++);
    const i32 count = argInt(L, at++);
    // Tested on the integer, before it becomes a float.
    if (y <= kDefaultYBelow)
        y = kDefaultY;
    const i32 frames = scriptFrames(time); // negative stays: until closed
    const std::vector<std::string> texts = count >= 1 ? argTexts(L, at, count) : std::vector<std::string>();
    lua_settop(L, 0);

    CMessageWindowMgr* mgr = scriptWindows();
    if (count < 1 || mode < 0 || mode > 3 || !mgr) {
        pushNumber(L, -1);
        return 1;
    }
    const i32 slot = mode == 0 ? 0 : 1;
    const std::vector<const char*> lines = windowLines(texts);
    const i32 window = mgr->createTextWindowWithLines(slot, f32(depth), 1.0f, 1.0f, frames, form.animated,
                                                      form.xAt == 0, lines.data(), f32(x), f32(y));
    // The frame follows the request whether or not a window was made.
    mgr->setFrameAnimation(mode);
    mgr->frameTime = frames;
    pushNumber(L, window);
    return 1;
}

int VwDrawGetString(lua_State* L) noexcept
{
    const i32 id = argInt(L, 1);
    lua_settop(L, 0);
    pushText(L, getString(u32(id)));
    return 1;
}

int VwDrawIsStringExist(lua_State* L) noexcept
{
    const i32 id = argInt(L, 1);
    lua_settop(L, 0);
    pushFlag(L, getString(u32(id)) != nullptr);
    return 1;
}

int VwDrawGetItemName(lua_State* L) noexcept
{
    const i32 item = argInt(L, 1);
    lua_settop(L, 0);
    const CPlayerDataBase* table = g_worldServices.itemMgr ? g_worldServices.itemMgr->itemTable() : nullptr;
    const u8* record = table && table->loaded && table->index && table->index->count > 0
        ? table->findRecord(u32(item))
        : nullptr;
    pushText(L, record ? getString(readU32(record + kItemNameOffset)) : nullptr);
    return 1;
}

int VwDrawGetFontType(lua_State* L) noexcept
{
    const i32 id = argInt(L, 1);
    lua_settop(L, 0);
    const u8* record = stringRecord(u32(id));
    pushNumber(L, record ? readU32(record + kFontTypeOffset) : 0u); // unsigned: 0xFFFFFFFF is 4294967295
    return 1;
}

int VwDrawJoinString(lua_State* L) noexcept
{
    std::string joined = argText(L, 1).value_or("");
    joined += argText(L, 2).value_or("");
    lua_settop(L, 0);
    // The game joined into 256 bytes; the cut never splits a character.
    joined.resize(utf8CutLength(joined.data(), joined.size(), kJoinedMax));
    lua_pushlstring(L, joined.data(), joined.size());
    return 1;
}

int VwDrawIsEmptyString(lua_State* L) noexcept
{
    const i32 id = argInt(L, 1);
    lua_settop(L, 0);
    const char* text = getString(u32(id));
    pushFlag(L, text && text[0] == '\0');
    return 1;
}

int VwDrawPutText(lua_State* L) noexcept { return putText(L, {1, 2, true}); }
int VwDrawPutTextSimple(lua_State* L) noexcept { return putText(L, {1, 2, false}); }
int VwDrawPutTextCenter(lua_State* L) noexcept { return putText(L, {1, 0, true}); }
int VwDrawPutTextSimpleCenter(lua_State* L) noexcept { return putText(L, {1, 0, false}); }

int VwDrawAddText(lua_State* L) noexcept
{
    const i32 window = argInt(L, 1);
    const std::optional<std::string> text = argText(L, 2);
    lua_settop(L, 0);
    if (CTextWindow* w = scriptTextWindow(window); w && text)
        w->addText(text->c_str());
    return 0;
}

int VwDrawSetTextSize(lua_State* L) noexcept
{
    const i32 window = argInt(L, 1);
    const f32 size = argFloat(L, 2);
    lua_settop(L, 0);
    if (CTextWindow* w = scriptTextWindow(window)) {
        w->scaleX = size;
        w->scaleY = size;
    }
    return 0;
}

int VwDrawSetTextColor(lua_State* L) noexcept
{
    const i32 window = argInt(L, 1);
    const i32 red = argInt(L, 2);
    const i32 green = argInt(L, 3);
    const i32 blue = argInt(L, 4);
    const i32 alpha = argInt(L, 5);
    lua_settop(L, 0);
    if (CMessageWindowMgr* mgr = scriptWindows())
        mgr->setWindowColours(window, red, green, blue, alpha);
    return 0;
}

int VwDrawCloseMessage(lua_State* L) noexcept
{
    const i32 window = argInt(L, 1);
    lua_settop(L, 0);
    if (CTextWindow* w = scriptTextWindow(window))
        w->closeRequest = 1;
    return 0;
}

int VwDrawCloseAllMessage(lua_State* L) noexcept
{
    lua_settop(L, 0);
    if (CMessageWindowMgr* mgr = scriptWindows())
        for (CTextWindow& w : mgr->textWindows)
            w.closeRequest = 1;
    return 0;
}

int VwDrawMessageFadeInEnd(lua_State* L) noexcept
{
    const i32 window = argInt(L, 1);
    lua_settop(L, 0);
    if (CTextWindow* w = scriptTextWindow(window); w && w->state == kTextWindowOpening) {
        w->state = kTextWindowShown;
        w->counter = 0;
    }
    return 0;
}

int VwDrawIsMessageFadeIn(lua_State* L) noexcept
{
    const i32 window = argInt(L, 1);
    lua_settop(L, 0);
    const CTextWindow* w = scriptTextWindow(window);
    pushFlag(L, w && w->state == kTextWindowOpening);
    return 1;
}

int VwDrawIsTextExist(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const CMessageWindowMgr* mgr = scriptWindows();
    pushFlag(L, mgr && !mgr->textWindows.empty());
    return 1;
}

constexpr ScriptFunctionEntry kDrawTextFunctions[] = {
    {"VwDrawGetString", &VwDrawGetString},
    {"VwDrawIsStringExist", &VwDrawIsStringExist},
    {"VwDrawGetItemName", &VwDrawGetItemName},
    {"VwDrawGetFontType", &VwDrawGetFontType},
    {"VwDrawJoinString", &VwDrawJoinString},
    {"VwDrawIsEmptyString", &VwDrawIsEmptyString},
    {"VwDrawPutText", &VwDrawPutText},
    {"VwDrawPutTextSimple", &VwDrawPutTextSimple},
    {"VwDrawPutTextCenter", &VwDrawPutTextCenter},
    {"VwDrawPutTextSimpleCenter", &VwDrawPutTextSimpleCenter},
    {"VwDrawAddText", &VwDrawAddText},
    {"VwDrawSetTextSize", &VwDrawSetTextSize},
    {"VwDrawSetTextColor", &VwDrawSetTextColor},
    {"VwDrawCloseMessage", &VwDrawCloseMessage},
    {"VwDrawCloseAllMessage", &VwDrawCloseAllMessage},
    {"VwDrawMessageFadeInEnd", &VwDrawMessageFadeInEnd},
    {"VwDrawIsMessageFadeIn", &VwDrawIsMessageFadeIn},
    {"VwDrawIsTextExist", &VwDrawIsTextExist},
};

} // namespace

ScriptFunctionTable drawTextFunctions() { return kDrawTextFunctions; }
