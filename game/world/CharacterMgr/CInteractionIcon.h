#pragma once
// The icon shown over what the player can interact with; owned by the
// character manager while it shows.

#include "Core/File/RefPtr.h"
#include "Pixie/PixieInstance.h"

class CInteractionIcon {
public:
    RefPtr<PixieInstance> instance;
};
