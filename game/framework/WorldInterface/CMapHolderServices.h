#pragma once
// The map holder as the framework reads it: the current map, held weakly by
// everyone but the scene that owns it, and the darkness colour the scene's
// darkness pass clears to. The world's map holder implements this and
// registers itself in g_worldServices.

#include "Core/Types.h"

#include <memory>

class CMap;

class CMapHolderServices {
public:
    virtual ~CMapHolderServices() = default;

    // Empty when no map is loaded.
    virtual std::weak_ptr<CMap> getMap() = 0;
    // The map's darkness colour packed with red in the low byte:
    // red | green << 8 | blue << 16 | alpha << 24.
    virtual u32 darknessColour(const CMap& map) = 0;
};
