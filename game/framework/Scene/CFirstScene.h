#pragma once
// The first scene until the boot scene exists: a CSceneTask whose frame runs
// every pass a game frame has. It draws a few moving rectangles into the
// scene pass, builds the reduced copies and the darkness target, and puts the
// scene on the back buffer through the composite (darkness filter, no blur,
// no sight overlay). It makes the graphics resource table and the screen view
// when nothing has made them yet.

#include "Core/File/RefPtr.h"
#include "Graphics/CGraResource.h"
#include "framework/Scene/CSceneTask.h"

class CFirstScene : public CSceneTask {
public:
    ~CFirstScene() override;
    void enter() override;
    void update() override;
    void draw() override;
    void drawScene() override;

    u64 frames = 0;
    RefPtr<CGraResource> white; // 1 x 1 opaque white: plain coloured quads
    RefPtr<CGraResource> clear; // 1 x 1 transparent: no blur, no sight overlay
};
