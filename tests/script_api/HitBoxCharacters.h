#pragma once
// Characters of the script API's test world whose animation frame carries
// hit regions (solid boxes, contact circles, containment areas), and small
// areas whose walls and solid cells the hit tests meet. Free of GoogleTest,
// so the fuzz target stands on it too.

#include "ScriptApiHarness.h"

#include "world/support/AreaWalls.h"
#include "world/support/RegionAnimation.h"

#include <string>
#include <vector>

namespace scriptapitest {

// Writes gamedata/<file> with object `name` whose animation 1 lists the
// regions, and loads it; null when it does not come to be ready.
inline CCharaAnimFile* loadRegionFile(ScriptApiHarness& world, const std::string& file, const std::string& name,
                                      const std::vector<worldtest::RegionPart>& regions)
{
    world.writeData(file, worldtest::regionAnimation(name, 1, regions));
    auto* anim = new CCharaAnimFile(i32(g_graResTable->nextTextureId++), false);
    if (!g_resourceMgr->request(file.c_str(), anim)) {
        delete anim;
        return nullptr;
    }
    for (int i = 0; i < 50 && anim->state != kResourceReady && !anim->failed(); ++i)
        world.managerStep();
    return anim->state == kResourceReady ? anim : nullptr;
}

// The character's instance of the file's object, posed where it stands.
inline bool poseRegions(CCharacter& c, const CCharaAnimFile& file, const std::string& name)
{
    return worldtest::poseRegions(c, file.id, name, 1);
}

using worldtest::areaWall;

// Loads the area as the current map with every block read; false when it
// does not come to run or a block stays unread.
inline bool loadAreaWithBlocks(ScriptApiHarness& world, const std::string& name, const tools::AreaDescription& area)
{
    if (!world.loadArea(name, area))
        return false;
    for (u32 y = 0; y < area.height; ++y)
        for (u32 x = 0; x < area.width; ++x)
            world.map->loadBlock(i32(x), i32(y));
    for (int i = 0; i < 64 && !world.map->loadRequests.empty(); ++i) {
        drainFiles();
        world.map->loadStep();
    }
    return world.map->loadRequests.empty();
}

} // namespace scriptapitest
