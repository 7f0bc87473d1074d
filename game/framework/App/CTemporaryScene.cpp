#include "framework/App/CTemporaryScene.h"

#include "Core/Memory/juniper/base/jnLog.h"
#include "Graphics/CGraMgrWin.h"
#include "Host/d3d10/D3D10Device.h"

#include <string>

CTemporaryScene::~CTemporaryScene() { JN_LOG(1, "temporary scene ran " + std::to_string(frames) + " frames"); }

void CTemporaryScene::enter() { JN_LOG(1, "temporary scene entered"); }

void CTemporaryScene::update() { ++frames; }

void CTemporaryScene::draw()
{
    if (!g_graMgr || !g_graMgr->device1 || !g_graMgr->backBufferView)
        return;
    const float dusk[4] = {0.306f, 0.471f, 0.518f, 1.0f};
    g_graMgr->device1->ClearRenderTargetView(g_graMgr->backBufferView, dusk);
}
