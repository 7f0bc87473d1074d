#pragma once

#include "Core/Types.h"
#include "framework/App/CAppTask.h"

// The present step after the scene: shows the frame unless its draw was skipped.
class CPresentTask : public CAppTask {
public:
    void update() override;
    i32 tag = 1999;
};
