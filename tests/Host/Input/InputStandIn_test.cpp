/*
 * Checks the DirectInput interface over a fake backend: key translation, the order in which a
 * device must be set up, the scaling of controller axes and the loss of a device. A test that
 * needs devices first opens a ScopedFakeInput, then makes the input object and its device, and
 * releases them in reverse. State goes in through the fake and comes out through GetDeviceState,
 * so the checks cover the path from the backend to the caller.
 */
#include "Host/dinput/DirectInput.h"
#include "Host/dinput/FakeInput.h"
#include "Host/dinput/ScancodeMap.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using namespace dinput;

// No window stands behind this value. The tests need just a non-null handle, as
// SetCooperativeLevel refuses null.
HWND window() { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x3000)); }

IDirectInput8A* makeInput()
{
    void* out = nullptr;
    // A failure is recorded here but does not end the test. The caller owns the returned reference
    // and releases it.
    EXPECT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, &out, nullptr), DI_OK);
    return static_cast<IDirectInput8A*>(out);
}

// One position can give two codes: EQUALS is 13 with an equals sign but 144 with a caret, while A
// stays 30 whether it types a or q. A key without a code, such as F13, gives 0.
TEST(InputStandIn, KeysMapToScanCodesByPositionAndByCharacterForTheMovedKeys)
{
    struct Case {
        SDL_Scancode code;
        SDL_Keycode sym;
        BYTE expected;
    };
    const Case cases[] = {
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 1},
        {SDL_SCANCODE_A, SDLK_a, 30},
        {SDL_SCANCODE_A, SDLK_q, 30}, // another layout's letter on the same key keeps its position
        {SDL_SCANCODE_UP, SDLK_UP, 200},
        {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, 54},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 156},
        {SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, 181},
        {SDL_SCANCODE_EQUALS, SDLK_EQUALS, 13},
        {SDL_SCANCODE_EQUALS, SDLK_CARET, 144},
        {SDL_SCANCODE_LEFTBRACKET, SDLK_AT, 145},
        {SDL_SCANCODE_APOSTROPHE, SDLK_COLON, 146},
        {SDL_SCANCODE_RIGHTBRACKET, SDLK_LEFTBRACKET, 26},
        {SDL_SCANCODE_INTERNATIONAL3, SDLK_UNKNOWN, 125},
        {SDL_SCANCODE_F13, SDLK_F13, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scanCodeForKey(c.code, c.sym), c.expected) << SDL_GetScancodeName(c.code);
    // Values outside SDL's range, -1 below it and SDL_NUM_SCANCODES just past its end, give 0 as
    // well.
    EXPECT_EQ(scanCodeForKey(-1, 0), 0);
    EXPECT_EQ(scanCodeForKey(SDL_NUM_SCANCODES, 0), 0);
}

TEST(InputStandIn, DevicesRefuseReadsUntilSetUpAndAcquired)
{
    host::test::ScopedFakeInput fake;
    IDirectInput8A* input = makeInput();
    IDirectInputDevice8A* keyboard = nullptr;
    ASSERT_EQ(input->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr), DI_OK);
    BYTE keys[256];
    EXPECT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DIERR_INVALIDPARAM); // no data format
    EXPECT_EQ(keyboard->Acquire(), DIERR_INVALIDPARAM);
    // The format has to suit the device: a mouse format on a keyboard is refused, and the device
    // still has none.
    EXPECT_EQ(keyboard->SetDataFormat(&c_dfDIMouse2), DIERR_INVALIDPARAM);
    ASSERT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
    EXPECT_EQ(keyboard->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), DIERR_INVALIDPARAM);
    // Exclusive and non-exclusive rule each other out, so asking for both fails.
    EXPECT_EQ(keyboard->SetCooperativeLevel(window(), DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE), DIERR_INVALIDPARAM);
    ASSERT_EQ(keyboard->SetCooperativeLevel(window(), DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), DI_OK);
    EXPECT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DIERR_NOTACQUIRED);
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    // The size must match the data format's 256 bytes, even on an acquired device.
    EXPECT_EQ(keyboard->GetDeviceState(100, keys), DIERR_INVALIDPARAM);
    fake->pressKey(57);
    ASSERT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DI_OK);
    // A held key sets the top bit of the byte at its scan code.
    EXPECT_EQ(keys[57], 0x80);

    // A foreground device loses its input with the focus and cannot be
    // acquired again until the focus returns.
    fake->focused = false;
    EXPECT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DIERR_INPUTLOST);
    EXPECT_EQ(keyboard->Acquire(), DIERR_OTHERAPPHASPRIO);
    fake->focused = true;
    EXPECT_EQ(keyboard->Acquire(), DI_OK);
    keyboard->Release();
    input->Release();
}

BOOL collectAxis(const DIDEVICEOBJECTINSTANCEA* object, void* ref)
{
    // dwType holds the object's kind and instance together, so it serves later as the id for
    // DIPH_BYID.
    static_cast<std::vector<DWORD>*>(ref)->push_back(object->dwType);
    return DIENUM_CONTINUE;
}

BOOL takeFirst(const DIDEVICEINSTANCEA* instance, void* ref)
{
    *static_cast<DIDEVICEINSTANCEA*>(ref) = *instance;
    // Going on would overwrite the result with the next device, so the first one found is kept.
    return DIENUM_STOP;
}

TEST(InputStandIn, ControllersScaleAxesToTheirRangesAndReportLoss)
{
    host::test::ScopedFakeInput fake;
    fake->plugPad("Pad One");
    IDirectInput8A* input = makeInput();
    DIDEVICEINSTANCEA found{};
    input->EnumDevices(DI8DEVCLASS_GAMECTRL, &takeFirst, &found, DIEDFL_ATTACHEDONLY);
    ASSERT_STREQ(found.tszInstanceName, "Pad One");
    IDirectInputDevice8A* pad = nullptr;
    ASSERT_EQ(input->CreateDevice(found.guidInstance, &pad, nullptr), DI_OK);
    ASSERT_EQ(pad->SetDataFormat(&c_dfDIJoystick), DI_OK);
    ASSERT_EQ(pad->SetCooperativeLevel(window(), DISCL_NONEXCLUSIVE | DISCL_BACKGROUND), DI_OK);

    std::vector<DWORD> axes;
    pad->EnumObjects(&collectAxis, &axes, DIDFT_AXIS);
    ASSERT_EQ(axes.size(), 6u);
    DIPROPRANGE range{};
    range.diph.dwSize = sizeof(range);
    range.diph.dwHeaderSize = sizeof(DIPROPHEADER);
    range.diph.dwHow = DIPH_BYID;
    range.lMin = -1000;
    range.lMax = 1000;
    for (DWORD id : axes) {
        range.diph.dwObj = id;
        ASSERT_EQ(pad->SetProperty(DIPROP_RANGE, &range.diph), DI_OK);
    }
    // Instance 9 names none of the pad's six axes, so setting its range must fail.
    range.diph.dwObj = DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(9);
    EXPECT_EQ(pad->SetProperty(DIPROP_RANGE, &range.diph), DIERR_INVALIDPARAM);

    host::test::FakePadState s;
    // The ranges are -1000 to 1000, so 500 arrives in lX as 500. Index 5 arrives in lRz, and the
    // hat's 4500 is in hundredths of a degree, 45 degrees clockwise from up.
    s.axes[0] = 500;
    s.axes[1] = -1000;
    s.axes[5] = 301;
    s.pov = 4500;
    s.buttons[3] = 0x80;
    fake->setPad(0, s);
    ASSERT_EQ(pad->Acquire(), DI_OK);
    ASSERT_EQ(pad->Poll(), DI_OK);
    DIJOYSTATE state{};
    ASSERT_EQ(pad->GetDeviceState(sizeof(state), &state), DI_OK);
    EXPECT_EQ(state.lX, 500);
    EXPECT_EQ(state.lY, -1000);
    EXPECT_EQ(state.lRz, 301);
    EXPECT_EQ(state.rgdwPOV[0], 4500u);
    EXPECT_EQ(state.rgbButtons[3], 0x80);

    fake->losePad(0);
    EXPECT_EQ(pad->Poll(), DIERR_INPUTLOST);
    // A lost pad cannot be acquired again here, unlike the keyboard above, which lost just its
    // focus.
    EXPECT_EQ(pad->Acquire(), DIERR_INPUTLOST);
    pad->Release();
    input->Release();
}

TEST(InputStandIn, NoInputObjectWhenTheBackendOffersNone)
{
    host::test::ScopedFakeInput fake;
    fake->unavailable = true;
    // Starts non-null so that the last check proves the failing call itself wrote null.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_TRUE(FAILED(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, &out, nullptr)));
    EXPECT_EQ(out, nullptr);
}

} // namespace
