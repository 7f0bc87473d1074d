#pragma once

#include "Core/Types.h"
#include "framework/App/CAppTask.h"

// A task that does nothing but carry its tag (the boot adds one of 1200
// after the scene).
class CTaggedTask : public CAppTask {
public:
    explicit CTaggedTask(i32 t) : tag(t) {}
    i32 tag;
};
