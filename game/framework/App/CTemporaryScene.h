#pragma once
// TEMPORARY: the first scene until the boot scene exists. It only clears the
// back buffer to one colour, so the frame loop, its pacing, the present and
// the shut-down run end to end and a window shows that it draws.
// At the end it logs (trace level) how many frames it ran.

#include "Core/Types.h"
#include "framework/App/CAppTask.h"

class CTemporaryScene : public CAppTask {
public:
    ~CTemporaryScene() override;
    void enter() override;
    void update() override;
    void draw() override;

    u64 frames = 0;
};
