#include "Graphics/GraInit.h"

#include "Graphics/CGraFrameArena.h"
#include "Graphics/CGraHeaps.h"
#include "Graphics/CGraIndexBuffer.h"
#include "Graphics/CGraMgrWin.h"
#include "Graphics/CShaderProgramRegistry.h"
#include "Graphics/CVertexLayoutMgr.h"
#include "Graphics/GraReleaseQueue.h"
#include "Graphics/Texture/CGraTextureMgr.h"

i32 graInit(GraInitParams* params)
{
    // Without parameters, the defaults.
    GraInitParams defaults;
    const GraInitParams& p = params ? *params : defaults;
    // The heaps and the frame arena.
    createGraHeaps(p.heapUnits0, p.heapUnits1);
    if (!g_graFrameArena)
        g_graFrameArena = new CGraFrameArena(p.arenaVertexMB, p.arenaIndexMB);
    if (!g_vertexLayoutMgr)
        g_vertexLayoutMgr = new CVertexLayoutMgr();
    if (!g_graReleaseQueue)
        g_graReleaseQueue = new GraReleaseQueue();
    // The shader registry, and the layout of the clearing quad.
    if (!g_shaderRegistry)
        g_shaderRegistry = new CShaderProgramRegistry();
    const VertexElement clearV[1] = {{0, 2}};
    g_vertexLayoutMgr->add(clearV, 1, "ClearV");
    // The manager, with the caption, icon and vsync asked for.
    auto* mgr = new CGraMgrWin();
    g_graMgr = mgr;
    mgr->title = p.title;
    mgr->iconId = p.iconId;
    mgr->vsync = p.vsync;
    // The device in the window mode asked for; a failure has shown its message.
    bool ok;
    if (p.fullscreen)
        ok = mgr->initDevice(p.windowWidth, p.windowHeight, p.windowWidth, p.windowHeight, 1, 32000000);
    else if (p.borderless)
        ok = mgr->initDevice(p.windowWidth, p.windowHeight, p.modeWidth, p.modeHeight, 2, 32000000);
    else
        ok = mgr->initDevice(p.windowWidth, p.windowHeight, p.windowWidth, p.windowHeight, 0, 32000000);
    if (!ok)
        return 1;
    // The texture pool
    if (!g_textureMgr)
        g_textureMgr = new CGraTextureMgr();
    createSharedIndexBuffer();
    return 0;
}

i32 graFrame()
{
    if (g_graReleaseQueue)
        g_graReleaseQueue->advance();
    // the texture pool's sweep of palette copies
    if (g_textureMgr)
        g_textureMgr->sweep();
    if (g_graFrameArena)
        g_graFrameArena->advance(true);
    return 0;
}
