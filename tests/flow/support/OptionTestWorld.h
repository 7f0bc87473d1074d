#pragma once
// The options screen in a test host: a menu screen of the pause kind
// (fromTitle 0) or the title kind (fromTitle 1) that runs the options screen
// as the pause and title menus do, with "ch6120.pxd" and "ch6010.pxd" loaded
// unless a test leaves them out.

#include "flow/support/MenuTestWorld.h"

#include "Pixie/PixieInstance.h"
#include "flow/Menu/CMenuScreen.h"
#include "flow/Options/COptionMenu.h"
#include "framework/Data/Language.h"
#include "framework/Text/CMessageWindowMgr.h"

namespace menutest {

// The closing animations of the sound panel last this many frames.
constexpr u32 kClosingFrames = 6;

inline std::vector<u8> optionPageFile()
{
    std::vector<TestAnimation> a;
    for (u16 n : {1, 10, 11, 50, 52, 53, 55, 56, 61, 62, 64, 65, 71, 72, 74, 75, 81, 84, 86, 88, 89, 90, 91, 95, 96,
             97, 98, 99, 210, 214, 216, 220, 221, 222, 302, 303, 314, 320, 330, 340, 350, 400, 503, 504, 700, 701, 710,
             711, 801, 811, 820, 822, 830, 832, 840, 850, 860, 862, 1000})
        a.push_back({n, 3});
    return menuAnimationFile("6120", a);
}

inline std::vector<u8> optionSoundFile()
{
    std::vector<TestAnimation> a;
    for (u16 n : {1010, 1013, 1020, 1021, 1030, 1031, 1032, 1033, 1034, 1035, 1040, 1041, 1042, 1043, 1044, 1045})
        a.push_back({n, 1});
    a.push_back({1012, kClosingFrames, true});
    a.push_back({1015, kClosingFrames, true});
    return menuAnimationFile("6010", a);
}

// Runs the options screen like its hosts: ends it once it has written a
// result and keeps the result, so that the manager closes the host too.
class OptionsHost : public CMenuScreen {
public:
    explicit OptionsHost(u8 fromTitle) : options(new COptionMenu(fromTitle))
    {
        // The pause menu does not let Pause close it while its options are shown.
        g_menuMgr->pauseClosesMenu = 0;
    }
    ~OptionsHost() override { delete options; }
    void update() override
    {
        if (!options)
            return;
        options->drawContext = drawContext;
        options->update();
        if (g_menuMgr->result != 0) {
            options->term();
            delete options;
            options = nullptr;
        }
    }
    void draw() override
    {
        if (options)
            options->draw();
    }

    COptionMenu* options;
};

inline CMenuScreen* makeOptionsHost(MenuKind kind, i32) { return new OptionsHost(kind == MENU_KIND_TITLE ? 1 : 0); }

class OptionWorld : public MenuWorld {
protected:
    void SetUp() override
    {
        MenuWorld::SetUp();
        if (HasFatalFailure())
            return;
        g_language = 0;
        g_menuMgr->screenMaker = &makeOptionsHost;
    }
    void loadFiles()
    {
        loadAnimationFile(6120, optionPageFile());
        loadAnimationFile(6010, optionSoundFile());
    }
    // Opens the screen from the pause menu (fromTitle 0) or the title menu.
    COptionMenu& open(bool fromTitle, bool withFiles = true)
    {
        if (withFiles && !filesLoaded) {
            loadFiles();
            filesLoaded = true;
        }
        if (fromTitle)
            g_menuMgr->openTitleMenu();
        else
            g_menuMgr->openPauseMenu();
        return menu();
    }
    COptionMenu& menu() { return *static_cast<OptionsHost*>(g_menuMgr->screen)->options; }
    // One frame with the input set before it; answers the manager's result.
    i32 frame()
    {
        const i32 r = g_menuMgr->update();
        animationFrame();
        clearFrameInput();
        g_padState.repeatLocked = 0;
        return r;
    }
    // Presses the action for one frame; answers whether the frame locked the repeat.
    bool step(i32 action)
    {
        press(action);
        g_padState.repeatLocked = 0;
        g_menuMgr->update();
        const bool locked = g_padState.repeatLocked != 0;
        animationFrame();
        clearFrameInput();
        return locked;
    }
    // Frames until the page change has been made and its input delay is over.
    void settle()
    {
        for (int i = 0; i < 6; ++i)
            frame();
        takeSounds();
    }
    void goToPage(i32 p)
    {
        menu().requestedPage = p;
        settle();
        ASSERT_EQ(menu().page, p);
    }
    std::vector<std::string> windowTexts()
    {
        std::vector<std::string> out;
        for (const CTextWindow& w : g_graResTable->messageWindowMgr->textWindows)
            out.push_back(w.lines.empty() ? std::string() : std::string(w.lines[0].text));
        return out;
    }

    bool filesLoaded = false;
};

} // namespace menutest
