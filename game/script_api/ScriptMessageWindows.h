#pragma once
// The message window manager as the draw functions address it: text and
// question windows by their index in the manager's lists, checked against
// the lists' current length on every call (a finished window is removed and
// the later ones move down).

#include "Core/Types.h"

#include <string>
#include <vector>

class CMessageWindowMgr;
class CQuestionWindow;
class CTextWindow;

// Null without a graphics resource table.
CMessageWindowMgr* scriptWindows();
// Null for an index outside the list.
CTextWindow* scriptTextWindow(i32 window);
CQuestionWindow* scriptQuestion(i32 question);

// The texts as the manager takes them: pointers into `texts`, then a null.
std::vector<const char*> windowLines(const std::vector<std::string>& texts);
