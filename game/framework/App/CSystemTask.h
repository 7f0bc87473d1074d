#pragma once

#include "Core/Types.h"
#include "framework/App/CAppTask.h"

// The platform step, first before the scene: platform, graphics housekeeping,
// file manager, input, sound, animation housekeeping, mouse state.
class CSystemTask : public CAppTask {
public:
    void update() override;
    i32 tag = 1;
};
