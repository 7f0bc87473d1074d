/*
 * Finds message windows for script calls by index and builds the null-ended pointer arrays their
 * manager takes.
 */
#include "script_api/ScriptMessageWindows.h"

#include "framework/GraResTable/CGraResTable.h"
#include "framework/Text/CMessageWindowMgr.h"

CMessageWindowMgr* scriptWindows() { return g_graResTable ? g_graResTable->messageWindowMgr : nullptr; }

CTextWindow* scriptTextWindow(i32 window)
{
    CMessageWindowMgr* mgr = scriptWindows();
    // With 3 windows, indices 0 to 2 pass and 3 gives null.
    if (!mgr || window < 0 || size_t(window) >= mgr->textWindows.size())
        return nullptr;
    // Points at the list's own element, so use it before the list changes.
    return &mgr->textWindows[size_t(window)];
}

CQuestionWindow* scriptQuestion(i32 question)
{
    CMessageWindowMgr* mgr = scriptWindows();
    if (!mgr || question < 0 || size_t(question) >= mgr->questionWindows.size())
        return nullptr;
    return &mgr->questionWindows[size_t(question)];
}

// The result owns no text: `texts` must stay alive and unchanged while it is used.
std::vector<const char*> windowLines(const std::vector<std::string>& texts)
{
    std::vector<const char*> lines;
    lines.reserve(texts.size() + 1);
    for (const std::string& text : texts)
        lines.push_back(text.c_str());
    lines.push_back(nullptr);
    return lines;
}
