/*
 * Draws the script manager's item wheel, then the front entry of its gain queue, skipping
 * whichever is absent.
 */
#include "flow/Game/ItemWheelDraw.h"

#include "framework/ScriptMgr/CScriptMgr.h"

namespace itemwheeldraw {

void drawWheelAndFirstGain()
{
    CScriptMgr* s = g_scriptMgr;
    if (!s)
        return;
    if (s->itemWheel)
        s->itemWheel->draw();
    if (!s->itemGains.empty())
        s->itemGains.front().draw();
}

} // namespace itemwheeldraw
