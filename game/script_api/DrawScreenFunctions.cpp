// The screen for scripts: fields of the screen view and the message window
// manager, and animation files requested through the resource manager so
// that characters and effects find them resident later.
#include "script_api/DrawScreenFunctions.h"

#include "framework/Data/Language.h"
#include "framework/GraResTable/CGraResTable.h"
#include "framework/Resource/CResourceMgr.h"
#include "framework/ResourceFiles/CCharaAnimFile.h"
#include "framework/Screen/CScreenView.h"
#include "framework/Text/CMessageWindowMgr.h"
#include "script_api/ScriptArgs.h"
#include "script_api/ScriptMessageWindows.h"

#include <cstdio>

namespace {

constexpr i32 kCentreX = 480;
constexpr i32 kCentreY = 272;
// The closing animation of a frame style: its tens, then 3.
constexpr i32 kClosingAnimation = 3;

// The compressed pack holds these numbers; every other one is a plain
// "ch" file (the character loads know more compressed ranges, this does not).
bool isPackedAnimation(i32 number) { return number >= 1000 && number <= 4999; }

void formatAnimationName(i32 number, char (&name)[128])
{
    std::snprintf(name, sizeof name, isPackedAnimation(number) ? "%d.lzs" : "ch%d.pxd", number);
}

CResourceFile* findAnimation(const char* name) { return g_resourceMgr ? g_resourceMgr->find(name) : nullptr; }

int VwDrawSetFade(lua_State* L) noexcept
{
    const i32 red = argInt(L, 1);
    const i32 green = argInt(L, 2);
    const i32 blue = argInt(L, 3);
    const i32 alpha = argInt(L, 4);
    const i32 frames = argInt(L, 5);
    lua_settop(L, 0);
    const u32 colour = (u32(red) & 0xFF) | (u32(green) & 0xFF) << 8 | (u32(blue) & 0xFF) << 16 | (u32(alpha) & 0xFF) << 24;
    // Frames of the 60 Hz loop, not script frames; the fade runs from where
    // the previous one was headed, not from the colour shown now.
    if (g_screenView)
        g_screenView->startFade(colour, frames);
    return 0;
}

int VwDrawClear(lua_State* L) noexcept
{
    lua_settop(L, 0);
    if (CMessageWindowMgr* mgr = scriptWindows())
        mgr->clear();
    return 0;
}

int VwDrawSetWindowView(lua_State* L) noexcept
{
    const bool shown = argFlagAboveZero(L, 1);
    lua_settop(L, 0);
    CMessageWindowMgr* mgr = scriptWindows();
    if (!mgr)
        return 0;
    // Showing leaves the animation alone, so a closing frame goes on closing;
    // the manager clears the flag itself once the closing animation is over.
    if (shown) {
        mgr->frameShown = 1;
    } else if (mgr->frame) {
        const i32 current = mgr->frame->currentAnimation();
        mgr->frame->setAnimation(current / 10 * 10 + kClosingAnimation);
    }
    return 0;
}

int VwDrawLoadPixie(lua_State* L) noexcept
{
    const i32 number = argInt(L, 1);
    lua_settop(L, 0);
    char name[128];
    formatAnimationName(number, name);
    // Every count taken here stays: a file loaded from script stays resident.
    if (CResourceFile* held = findAnimation(name)) {
        held->refs += 1;
        pushNumber(L, 1);
        return 1;
    }
    if (g_resourceMgr && g_graResTable) {
        auto* file = new CCharaAnimFile(i32(g_graResTable->nextTextureId++), isPackedAnimation(number));
        if (!g_resourceMgr->request(name, file))
            delete file;
    }
    pushNumber(L, 0);
    return 1;
}

int VwDrawIsLoadPixie(lua_State* L) noexcept
{
    const i32 number = argInt(L, 1);
    lua_settop(L, 0);
    char name[128];
    formatAnimationName(number, name);
    CResourceFile* held = findAnimation(name);
    // A file that failed to load reads as missing, not as loading for ever.
    if (!held || held->failed()) {
        pushNumber(L, -1);
        return 1;
    }
    held->refs += 1;
    pushFlag(L, held->loaded != 0);
    return 1;
}

int VwDrawSetScreenEffect(lua_State* L) noexcept
{
    const bool on = argNumberAboveZero(L, 1);
    lua_settop(L, 0);
    if (g_screenView)
        g_screenView->screenEffects = on ? 1 : 0;
    return 0;
}

int VwDrawGetCenterScreenPos(lua_State* L) noexcept
{
    lua_settop(L, 0);
    pushNumber(L, kCentreX);
    pushNumber(L, kCentreY);
    return 2;
}

int VwDrawSetFadeMode(lua_State* L) noexcept
{
    const i32 mode = argInt(L, 1);
    lua_settop(L, 0);
    if (g_screenView)
        g_screenView->fadeMode = u32(mode);
    return 0;
}

int VwDrawSetFadeOffset(lua_State* L) noexcept
{
    const f32 depth = argFloat(L, 1);
    lua_settop(L, 0);
    if (g_screenView)
        g_screenView->fadeDepth = depth;
    return 0;
}

int VwDrawSetMonochroMode(lua_State* L) noexcept
{
    const bool on = argFlagAboveZero(L, 1);
    lua_settop(L, 0);
    if (g_screenView)
        g_screenView->monochrome = on ? 1 : 0;
    return 0;
}

int VwDrawGetLanguage(lua_State* L) noexcept
{
    lua_settop(L, 0);
    pushNumber(L, g_language);
    return 1;
}

constexpr ScriptFunctionEntry kDrawScreenFunctions[] = {
    {"VwDrawSetFade", &VwDrawSetFade},
    {"VwDrawClear", &VwDrawClear},
    {"VwDrawSetWindowView", &VwDrawSetWindowView},
    {"VwDrawLoadPixie", &VwDrawLoadPixie},
    {"VwDrawIsLoadPixie", &VwDrawIsLoadPixie},
    {"VwDrawSetScreenEffect", &VwDrawSetScreenEffect},
    {"VwDrawGetCenterScreenPos", &VwDrawGetCenterScreenPos},
    {"VwDrawSetFadeMode", &VwDrawSetFadeMode},
    {"VwDrawSetFadeOffset", &VwDrawSetFadeOffset},
    {"VwDrawSetMonochroMode", &VwDrawSetMonochroMode},
    {"VwDrawGetLanguage", &VwDrawGetLanguage},
};

} // namespace

ScriptFunctionTable drawScreenFunctions() { return kDrawScreenFunctions; }
