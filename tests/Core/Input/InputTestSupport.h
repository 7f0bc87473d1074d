#pragma once
// What the input tests share: a fake window handle and the warning boxes
// that were shown.

#include "Host/dinput/DirectInput.h"
#include "Host/win32/MessageBox.h"

#include <string>
#include <vector>

namespace inputtest {

inline dinput::HWND fakeWindow() { return reinterpret_cast<dinput::HWND>(static_cast<std::uintptr_t>(0x1000)); }

// Records every message box while alive.
class BoxRecorder {
public:
    BoxRecorder()
    {
        host::test::setMessageBoxHandler([this](const host::test::MessageBoxCall& call) {
            texts.push_back(call.text);
            return win32::IDOK;
        });
    }
    ~BoxRecorder() { host::test::setMessageBoxHandler(nullptr); }
    std::vector<std::string> texts;
};

inline dinput::IDirectInput8A* makeDirectInput()
{
    void* out = nullptr;
    dinput::DirectInput8Create(nullptr, dinput::DIRECTINPUT_VERSION, dinput::IID_IDirectInput8A, &out, nullptr);
    return static_cast<dinput::IDirectInput8A*>(out);
}

} // namespace inputtest
