// Key and button events entering SDL's queue reach the game's action queries
// through the real input backend, the devices and the input frame.
#include "Core/Input/CMouseDevice.h"
#include "Core/Input/InputSystem.h"
#include "framework/Display/DisplaySettings.h"
#include "framework/Input/CInputConfig.h"
#include "framework/Settings/DefaultBindings.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

void pushKey(SDL_Scancode code, SDL_Keycode sym, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = sym;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void pushButton(Uint8 button, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

TEST(SdlInputPath, PushedKeyEventsDriveTheActionQueries)
{
    getDisplaySettings().active = 1;
    g_inputDisabled = 0;
    CInputConfig& config = getInputConfig();
    for (i32 a = 0; a < kActionCount; ++a) {
        config.padBinding[a] = getDefaultPadBinding(a);
        config.keyBinding[a] = getDefaultKeyBinding(0, a);
    }

    dinput::HINSTANCE instance = nullptr;
    dinput::HWND window = reinterpret_cast<dinput::HWND>(static_cast<std::uintptr_t>(0x2000));
    InputInitParams params{&instance, &window};
    ASSERT_EQ(inputInit(&params), 0);
    // The input backend lives on after inputTerm: a window an earlier test
    // destroyed may have taken the focus with it. This test's window has it.
    SDL_Event gained{};
    gained.type = SDL_WINDOWEVENT;
    gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&gained);
    inputFrame();

    pushKey(SDL_SCANCODE_Z, SDLK_z, true);
    pushButton(SDL_BUTTON_LEFT, true);
    inputFrame();
    EXPECT_TRUE(config.isActionDown(kActionDecide));
    EXPECT_TRUE(config.isActionDown(kActionAction)); // shares Z
    EXPECT_FALSE(config.isActionDown(kActionCancel));
    EXPECT_TRUE(g_mouse.isLeftTriggered());

    inputFrame();
    EXPECT_FALSE(config.isActionDown(kActionDecide));
    EXPECT_TRUE(config.isActionPress(kActionDecide));
    EXPECT_FALSE(g_mouse.isLeftTriggered());
    EXPECT_TRUE(g_mouse.isLeftDown());

    pushKey(SDL_SCANCODE_Z, SDLK_z, false);
    pushKey(SDL_SCANCODE_UP, SDLK_UP, true);
    inputFrame();
    EXPECT_FALSE(config.isActionPress(kActionDecide));
    EXPECT_TRUE(config.isActionDown(kActionUp));

    // Losing the focus drops the keyboard: nothing is pressed again when it returns.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focus);
    inputFrame();
    EXPECT_FALSE(config.isActionDown(kActionUp));
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&focus);
    inputFrame();
    inputFrame();
    EXPECT_FALSE(config.isActionDown(kActionUp));
    EXPECT_TRUE(config.isActionPress(kActionUp));

    // Nothing stays held for a later test.
    pushKey(SDL_SCANCODE_UP, SDLK_UP, false);
    pushButton(SDL_BUTTON_LEFT, false);
    inputFrame();
    inputTerm();
}

} // namespace
