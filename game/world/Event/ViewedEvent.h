#pragma once
// The check point that lies in the player's view, as the interaction pass
// asks for it.

#include "Core/Types.h"

#include <memory>

class CEventDecision;

struct ViewedEvent {
    // 0 none, 1 in view, 2 in view and within the trigger's own radius.
    enum Level : i32 { kNone = 0, kInView = 1, kInRadius = 2 };

    std::shared_ptr<CEventDecision> event;
    i32 level = kNone;
};
