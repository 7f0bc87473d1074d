#pragma once
// Characters with animation instances whose current frame carries hit
// regions, from .pxd files written for the test: each region is a textured
// part of a given kind and group at a position, size, rotation and scale.
// The instance is posed on the main thread, so its region nodes are there
// at once.

#include "../support/WorldTest.h"

#include "Pixie/PixieMgr.h"
#include "Pixie/PixieNameKey.h"
#include "Pixie/PixieSystem.h"
#include "writers/PxdWriter.h"

#include <string>
#include <vector>

namespace worldtest {

struct RegionPart {
    u8 kind;  // 1 quad, 2 circle
    u8 group; // 0 contact, 1 solid, 2 containment
    f32 x, y; // top-left corner of a quad, centre of a circle
    i16 w, h;
    f32 rotation = 0;
    f32 scale = 100; // percent, across
};

class RegionWorld : public WorldTest {
protected:
    // An animation file of one object `name` whose animation `number` lists
    // the regions in part order.
    CCharaAnimFile* regionFile(const std::string& file, const std::string& name, u16 number,
        const std::vector<RegionPart>& regions)
    {
        tools::PxdFile pxd;
        tools::PxdObject object;
        object.name = name;
        tools::PxdAnimation a;
        a.number = number;
        a.keyframes = {{0, 0}, {20, 8}};
        a.root = tools::pxdQuadPart("root", kTexture, 1, 1);
        for (size_t i = 0; i < regions.size(); ++i) {
            const RegionPart& r = regions[i];
            tools::PxdPart p = tools::pxdQuadPart("r" + std::to_string(i), kTexture, r.w, r.h, r.x, r.y);
            tools::PxdPartKeyframe& k = p.keyframes[0];
            if (r.kind == 2) {
                // The circle sits on its centre.
                k.pivot[0] = 0;
                k.pivot[1] = 0;
            }
            k.rotation = r.rotation;
            k.scale[0] = r.scale;
            k.regionKind = r.kind;
            k.regionIndex = r.group;
            a.root.children.push_back(p);
        }
        object.animations.push_back(a);
        pxd.elements.push_back(object);
        pxd.textures.push_back(tools::pxdTexture32("t", 4, 4, std::vector<u8>(64, 0xFF)));
        writeData(file, tools::writePxd(pxd));
        auto* anim = new CCharaAnimFile(i32(g_graResTable->nextTextureId++), false);
        EXPECT_TRUE(g_resourceMgr->request(file.c_str(), anim));
        EXPECT_TRUE(stepUntil([&] { return anim->state == kResourceReady || anim->failed(); }));
        return anim;
    }

    // The character gets an instance of the file's object playing `number`,
    // posed at the character's position.
    void pose(CCharacter& c, const CCharaAnimFile* file, const std::string& name, u16 number)
    {
        g_pixieMgr->createInstance(&c.pixie, file->id, makeNameKey(name.c_str()));
        ASSERT_TRUE(c.pixie);
        c.pixie->setAnimation(number, false);
        c.pixie->x = c.x;
        c.pixie->y = c.y;
        c.pixie->ownerDriven = 1;
        c.pixie->update();
        c.pixie->buildDrawList();
    }

    static constexpr i32 kTexture = 1; // after the one object
};

} // namespace worldtest
