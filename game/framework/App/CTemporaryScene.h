#pragma once
// TEMPORARY: the first scene until the boot scene exists. Its frame runs
// every pass a game frame has: a few coloured rectangles go into the scene
// pass, the composite builds the reduced copies, the darkness pass clears its
// target, and the scene reaches the back buffer through the full-screen
// composite (darkness filter, no blur, no sight overlay). It makes the
// graphics resource table and the screen view when nothing has made them yet,
// and deletes what it made. At the end it logs (trace level) how many frames
// it ran.

#include "Core/File/RefPtr.h"
#include "Graphics/CGraResource.h"
#include "framework/Scene/CSceneTask.h"

class CTemporaryScene : public CSceneTask {
public:
    ~CTemporaryScene() override;
    void enter() override;
    void update() override;
    void draw() override;
    void drawScene() override;

    u64 frames = 0;
    RefPtr<CGraResource> white; // 1 x 1 opaque white: plain coloured quads
    RefPtr<CGraResource> clear; // 1 x 1 transparent: no blur, no sight overlay

private:
    bool m_madeScreenView = false;
    bool m_madeResTable = false;
};
