/*
 * Fetches the message windows from the resource table on each call; closing and clearing do
 * nothing when the table or its manager is null.
 */
#include "flow/Menu/MenuWindows.h"

#include "framework/GraResTable/CGraResTable.h"
#include "framework/Text/CMessageWindowMgr.h"

namespace menuwindows {

CMessageWindowMgr* get() { return g_graResTable ? g_graResTable->messageWindowMgr : nullptr; }

void askToClose()
{
    if (CMessageWindowMgr* w = get())
        for (CTextWindow& t : w->textWindows)
            t.closeRequest = 1;
}

void clear()
{
    if (CMessageWindowMgr* w = get())
        w->clear();
}

} // namespace menuwindows
