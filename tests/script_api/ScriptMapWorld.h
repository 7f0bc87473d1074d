#pragma once
// The script API's world with a running current map: an area of the area
// writer's, loaded as the in-game scene's map, and updated with the map
// manager between two resumes of a row, as the play frame updates them after
// the scripts have run.

#include "ScriptApiHarness.h"

#include "world/Map/CMap.h"
#include "world/Map/CMapMgr.h"
#include "writers/AreaWriter.h"

#include <string>
#include <vector>

namespace scriptapitest {

// Four by four blocks without images, starting at (600, 500).
inline tools::AreaDescription openArea()
{
    tools::AreaDescription a;
    a.startX = 600;
    a.startY = 500;
    a.width = 4;
    a.height = 4;
    a.blocks.resize(16);
    return a;
}

class ScriptMapWorld : public ScriptApiWorld {
public:
    explicit ScriptMapWorld(const tools::AreaDescription& area = openArea())
    {
        loaded = loadArea("area.vlwk", area);
    }

    // One update of the map and the map manager.
    void mapFrame()
    {
        if (map)
            map->update();
        if (g_mapMgr)
            g_mapMgr->update();
    }

    // As run, with a map frame before every resume but the first: each
    // Yield of the row lets the camera move one frame.
    const std::vector<Report>& runOnMap(const std::string& lua, int frames = 2000)
    {
        return run(lua, frames, [this](int frame) {
            if (frame > 0)
                mapFrame();
        });
    }

    MapCamera& camera() { return map->camera; }

    bool loaded = false;
};

} // namespace scriptapitest
