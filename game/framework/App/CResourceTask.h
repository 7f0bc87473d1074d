#pragma once

#include "Core/Types.h"
#include "framework/App/CAppTask.h"

// The resource step, before the scene: hands finished loads over and frees
// the resources nobody holds any more.
class CResourceTask : public CAppTask {
public:
    void update() override;
    i32 tag = 2;
};
