#pragma once
// The scene between the boot and the game: it runs the title menu through
// the menu manager and, once the menu closes with result 1, hands over to
// the in-game scene.

#include "Core/Types.h"
#include "framework/Scene/CSceneTask.h"

class CTitleTask : public CSceneTask {
public:
    // Makes the scene that follows the title once the menu closes with
    // result 1; null while the game has no in-game scene to offer.
    using GameSceneMaker = CAppTask* (*)();
    static GameSceneMaker s_makeGameScene;

    ~CTitleTask() override;
    void enter() override;
    void update() override;
    void draw() override;
    void drawSkipped() override;

    i32 state = 0;

private:
    // Frames updated, for the trace line at deletion.
    u64 m_frames = 0;
};
