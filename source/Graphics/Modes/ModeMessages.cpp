/*
 * Shows the error box for a failed mode change. showModeMessage() looks the step number up in a
 * fixed table, picks the Japanese or English text, formats the result code into it and passes it
 * on as UTF-16. A number the table lacks shows nothing.
 */
#include "Graphics/Modes/ModeMessages.h"

#include "Core/App/WideMessage.h"
#include "Host/win32/MessageBox.h"

namespace {

struct ModeMessage {
    // The lookup key, written out again in the PROCESS_NUMBER part of both texts, so all three
    // must change together.
    int number;
    const wchar_t* english;
    const wchar_t* japanese;
};

// 207 is the buffer resize, which the change now checks as well.
constexpr ModeMessage kMessages[] = {
    {201, L"ERROR_CODE:%x\nPROCESS_NUMBER:201\nFailed to resize the window size.",
     L"ERROR_CODE:%x\nPROCESS_NUMBER:201\nウィンドウのサイズ変更に失敗しました。"},
    {205, L"ERROR_CODE:%x\nPROCESS_NUMBER:205\nFailed to resize the window size.",
     L"ERROR_CODE:%x\nPROCESS_NUMBER:205\nウィンドウのサイズ変更に失敗しました。"},
    {206, L"ERROR_CODE:%x\nPROCESS_NUMBER:206\nFailed to resize the window size.",
     L"ERROR_CODE:%x\nPROCESS_NUMBER:206\nウィンドウのサイズ変更に失敗しました。"},
    {207, L"ERROR_CODE:%x\nPROCESS_NUMBER:207\nFailed to resize the window size.",
     L"ERROR_CODE:%x\nPROCESS_NUMBER:207\nウィンドウのサイズ変更に失敗しました。"},
    {209, L"ERROR_CODE:%x\nPROCESS_NUMBER:209\nFailed to resize the window size.",
     L"ERROR_CODE:%x\nPROCESS_NUMBER:209\nウィンドウのサイズ変更に失敗しました。"},
    {210, L"ERROR_CODE:%x\nPROCESS_NUMBER:210\nFailed to resize the window size.",
     L"ERROR_CODE:%x\nPROCESS_NUMBER:210\nウィンドウのサイズ変更に失敗しました。"},
    {211, L"PROCESS_NUMBER:211\nFailed to resize the window size.", L"PROCESS_NUMBER:211\nウィンドウのサイズ変更に失敗しました。"},
};

} // namespace

void showModeMessage(int number, win32::HRESULT hr, bool japanese)
{
    for (const ModeMessage& m : kMessages) {
        if (m.number != number)
            continue;
        wchar_t text[kWideMessageChars];
        // The code prints as unsigned hex, so E_FAIL shows as 80004005. The texts for 211 have no
        // %x, so the code does not appear in them.
        formatWideMessage(text, japanese ? m.japanese : m.english, static_cast<unsigned>(hr));
        win32::MessageBoxW(nullptr, toUtf16(text), u"Error", win32::MB_TOPMOST | win32::MB_ICONWARNING);
        return;
    }
}
