#pragma once
// Message boxes. With no display (the offscreen or dummy video driver), or
// when a test asks, a box prints its caption and text to standard error and
// answers its default button at once: a box must never wait for a click that
// cannot come. Tests can capture boxes and choose the answer.

#include "Host/win32/Types.h"

#include <functional>
#include <string>

namespace win32 {

constexpr UINT MB_OK = 0x0;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;
constexpr UINT MB_DEFBUTTON2 = 0x100;
constexpr UINT MB_TOPMOST = 0x40000;
constexpr UINT MB_SETFOREGROUND = 0x10000;

constexpr int IDOK = 1;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Text and caption are UTF-8 (wide text becomes UTF-8 at this boundary).
int MessageBoxA(void* owner, const char* text, const char* caption, UINT type);
int MessageBoxW(void* owner, const std::u16string& text, const std::u16string& caption, UINT type);

} // namespace win32

namespace host {

// The answer a headless box gives: the default button of its type.
int defaultAnswer(win32::UINT type);

// Whether boxes are shown by SDL (a real display) or printed (headless).
bool messageBoxesHeadless();

// Ends every box on screen as if its default button had been taken, and makes
// every later box answer its default at once: the process is ending and a
// box must not hold it. Waits until the open boxes have returned (at most
// about two seconds). Called by the termination-signal watcher.
void dismissMessageBoxes();

} // namespace host

namespace host::test {

struct MessageBoxCall {
    std::string text;
    std::string caption;
    win32::UINT type;
};

// While installed, every box is passed to `handler`, whose result is the answer.
void setMessageBoxHandler(std::function<int(const MessageBoxCall&)> handler);

} // namespace host::test
