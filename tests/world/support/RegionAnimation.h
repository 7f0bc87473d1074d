#pragma once
// Animation files whose frame carries hit regions, written for tests: each
// region is a textured part of a given kind and group at a position, size,
// rotation and scale; and the pose that puts a character's instance on its
// position with the region nodes built, on the main thread, at once.

#include "Pixie/PixieMgr.h"
#include "Pixie/PixieNameKey.h"
#include "Pixie/PixieSystem.h"
#include "world/Character/CCharacter.h"
#include "writers/PxdWriter.h"

#include <cstdint>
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

// The texture's number in the file: after the one object.
constexpr i32 kRegionTexture = 1;

// One object `name` whose animation `number` lists the regions in part order.
inline std::vector<std::uint8_t> regionAnimation(const std::string& name, u16 number,
    const std::vector<RegionPart>& regions)
{
    tools::PxdFile pxd;
    tools::PxdObject object;
    object.name = name;
    tools::PxdAnimation a;
    a.number = number;
    a.keyframes = {{0, 0}, {20, 8}};
    a.root = tools::pxdQuadPart("root", kRegionTexture, 1, 1);
    for (size_t i = 0; i < regions.size(); ++i) {
        const RegionPart& r = regions[i];
        tools::PxdPart p = tools::pxdQuadPart("r" + std::to_string(i), kRegionTexture, r.w, r.h, r.x, r.y);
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
    return tools::writePxd(pxd);
}

// The character gets an instance of the file's object playing `number`,
// posed at the character's position; false when none could be made.
inline bool poseRegions(CCharacter& c, i32 fileId, const std::string& name, u16 number)
{
    g_pixieMgr->createInstance(&c.pixie, fileId, makeNameKey(name.c_str()));
    if (!c.pixie)
        return false;
    c.pixie->setAnimation(number, false);
    c.pixie->x = c.x;
    c.pixie->y = c.y;
    c.pixie->ownerDriven = 1;
    c.pixie->update();
    c.pixie->buildDrawList();
    return true;
}

} // namespace worldtest
