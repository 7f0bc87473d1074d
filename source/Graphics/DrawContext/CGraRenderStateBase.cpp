/*
 * Starts both rectangles at the back buffer's size, or at zero when there is no graphics manager.
 */
#include "Graphics/DrawContext/CGraRenderStateBase.h"

#include "Graphics/CGraMgrWin.h"

CGraRenderStateBase::CGraRenderStateBase()
{
    const f32 w = g_graMgr ? f32(g_graMgr->backBufferWidth) : 0.f;
    const f32 h = g_graMgr ? f32(g_graMgr->backBufferHeight) : 0.f;
    viewportRect = {0.f, w, 0.f, h};
    clipRect = {0.f, w, 0.f, h};
    appliedState.setDefaults();
}
