#pragma once

#include "Core/Types.h"
#include "framework/App/CAppTask.h"

// The script step, after the scene: the script host's per-frame update.
class CScriptTask : public CAppTask {
public:
    void update() override;
    i32 tag = 1100;
};
