/*
 * Shows numbered failure messages from a constant table. showGraMessage() finds the entry, chooses
 * its language, puts the result code into the text, converts that to UTF-16 and opens the box.
 * graJapaneseLocale() only answers the language question; the caller passes the choice in, so the
 * two functions share no state.
 */
#include "Graphics/GraMessages.h"

#include "Core/App/WideMessage.h"
#include "Host/win32/Locale.h"
#include "Host/win32/MessageBox.h"

namespace {

struct GraMessage {
    int number;
    const wchar_t* english;
    const wchar_t* japanese; // null: English only
};

// A text has at most one %x, which takes the result code; 104 has none, so its box shows no code.
// Numbers must stay unique, because the search stops at the first match. A new entry without a
// Japanese text needs an explicit nullptr only for clarity, as a left-out pointer is null too.
constexpr GraMessage kMessages[] = {
    {101, L"ERROR_CODE:%x\nPROCESS_NUMBER:101\nFailed to initialize the window.",
     L"ERROR_CODE:%x\nPROCESS_NUMBER:101\nウィンドウの初期化に失敗しました。"},
    {103, L"ERROR_CODE:%x\nPROCESS_NUMBER:103\nFailed to initialize the window.",
     L"ERROR_CODE:%x\nPROCESS_NUMBER:103\nウィンドウの初期化に失敗しました。"},
    {104, L"PROCESS_NUMBER:104\nFailed to initialize the window.", L"PROCESS_NUMBER:104\nウィンドウの初期化に失敗しました。"},
    {105, L"ERROR_CODE:%x\nPROCESS_NUMBER:105\nFailed to initialize the window.",
     L"ERROR_CODE:%x\nPROCESS_NUMBER:105\nウィンドウの初期化に失敗しました。"},
    {106, L"ERROR_CODE:%x\nPROCESS_NUMBER:106\nFailed to initialize the window.",
     L"ERROR_CODE:%x\nPROCESS_NUMBER:106\nウィンドウの初期化に失敗しました。"},
    {107, L"ERROR_CODE:%x\nPROCESS_NUMBER:107\nFailed to create the DX11 Device.",
     L"ERROR_CODE:%x\nPROCESS_NUMBER:107\nDX11のデバイスの作成に失敗しました。"},
    {108, L"ERROR_CODE:%x\nPROCESS_NUMBER:108\nFailed to create the swap-chain.",
     L"ERROR_CODE:%x\nPROCESS_NUMBER:108\nスワップチェインの生成に失敗しました。"},
    {109, L"ERROR_CODE:%x\nPROCESS_NUMBER:109\nFailed to initialize the window.",
     L"ERROR_CODE:%x\nPROCESS_NUMBER:109\nウィンドウの初期化に失敗しました。"},
    {110, L"ERROR_CODE:%x\nPROCESS_NUMBER:110\nFailed to initialize the window.",
     L"ERROR_CODE:%x\nPROCESS_NUMBER:110\nウィンドウの初期化に失敗しました。"},
    {301, L"ERROR_CODE:%x\nPROCESS_NUMBER:301\nFailed to create scratch vertex buffer.", nullptr},
    {401, L"ERROR_CODE:%x\n PROCESS_NUMBER:401\n Failed to create the D3D11_device.", nullptr},
    {402, L"ERROR_CODE:%x\n PROCESS_NUMBER:402\n Failed to create the DXDI_device.", nullptr},
    {403, L"ERROR_CODE:%x\n PROCESS_NUMBER:403\n Failed to create the adapter.", nullptr},
    {404, L"ERROR_CODE:%x\n PROCESS_NUMBER:404\n Failed to create the factory.", nullptr},
    {405, L"ERROR_CODE:%x\n PROCESS_NUMBER:405\n Failed to create the swapchain.", nullptr},
    {406, L"ERROR_CODE:%x\n PROCESS_NUMBER:406\n Failed to get the buffer.", nullptr},
    {501, L"ERROR_CODE:%x\nPROCESS_NUMBER:501\nDevice Lost!!。", nullptr},
};

} // namespace

bool graJapaneseLocale()
{
    // The whole locale identifier is compared, so only an exact match picks Japanese.
    return win32::GetUserDefaultLCID() == win32::LCID_JAPANESE;
}

void showGraMessage(int number, win32::HRESULT hr, bool japanese)
{
    for (const GraMessage& m : kMessages) {
        if (m.number != number)
            continue;
        wchar_t text[kWideMessageChars];
        // Falls back to English where the entry has no Japanese text, as with 301. The cast gives
        // %x the unsigned value it expects: E_FAIL prints as 80004005.
        formatWideMessage(text, japanese && m.japanese ? m.japanese : m.english, static_cast<unsigned>(hr));
        // The box takes 16-bit characters, while wchar_t is wider on some platforms, hence the
        // conversion. It has no owner window, so it can be shown when creating the window is what
        // failed.
        win32::MessageBoxW(nullptr, toUtf16(text), u"Error", win32::MB_TOPMOST | win32::MB_ICONWARNING);
        return;
    }
}
