#pragma once
// Takes down every global of the graphics layer that holds device objects, so
// that the next test's start-up makes all of them again on its own device.
// Left standing, they would keep the old device (and its GL context) alive and
// hand its objects to the new one. Their device objects go first, while the
// test's window and the device they belong to still exist.

#include "Graphics/CGraFrameArena.h"
#include "Graphics/CGraIndexBuffer.h"
#include "Graphics/CGraMgrWin.h"
#include "Graphics/CShaderProgramRegistry.h"
#include "Graphics/CVertexLayoutMgr.h"
#include "Graphics/DrawContext/GraDepthStencilStates.h"
#include "Graphics/GraDeviceStates.h"
#include "Graphics/Texture/CGraTextureMgr.h"
#include "Graphics/Util/CGraUtil.h"
#include "Host/d3d10/D3D10Device.h"

namespace gfxtest {

inline void releaseGraphicsGlobals()
{
    delete g_graUtil;
    g_graUtil = nullptr;
    delete g_shaderRegistry;
    g_shaderRegistry = nullptr;
    delete g_textureMgr;
    g_textureMgr = nullptr;
    if (g_sharedIndexBuffer)
        g_sharedIndexBuffer->release();
    g_sharedIndexBuffer = nullptr;
    for (auto*& s : g_samplerStates)
        d3d10::safeRelease(s);
    for (auto*& r : g_rasterizerStates)
        d3d10::safeRelease(r);
    releaseDepthStencilStates();
    delete g_vertexLayoutMgr;
    g_vertexLayoutMgr = nullptr;
    delete g_graMgr;
    g_graMgr = nullptr;
    // A test may have used up the frame's scratch memory.
    delete g_graFrameArena;
    g_graFrameArena = nullptr;
}

} // namespace gfxtest
