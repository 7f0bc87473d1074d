#pragma once
// Characters with animation instances whose current frame carries hit
// regions, from .pxd files written for the test (RegionAnimation.h).

#include "../support/RegionAnimation.h"
#include "../support/WorldTest.h"

#include <string>
#include <vector>

namespace worldtest {

class RegionWorld : public WorldTest {
protected:
    // An animation file of one object `name` whose animation `number` lists
    // the regions in part order.
    CCharaAnimFile* regionFile(const std::string& file, const std::string& name, u16 number,
        const std::vector<RegionPart>& regions)
    {
        writeData(file, regionAnimation(name, number, regions));
        auto* anim = new CCharaAnimFile(i32(g_graResTable->nextTextureId++), false);
        EXPECT_TRUE(g_resourceMgr->request(file.c_str(), anim));
        EXPECT_TRUE(stepUntil([&] { return anim->state == kResourceReady || anim->failed(); }));
        return anim;
    }

    // The character gets an instance of the file's object playing `number`,
    // posed at the character's position.
    void pose(CCharacter& c, const CCharaAnimFile* file, const std::string& name, u16 number)
    {
        ASSERT_TRUE(poseRegions(c, file->id, name, number));
    }
};

} // namespace worldtest
