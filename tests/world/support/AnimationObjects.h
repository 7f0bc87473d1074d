#pragma once
// The smallest animation file a character can load: one object per name,
// each with the listed animation numbers over two key frames.

#include "writers/PxdWriter.h"

#include <string>
#include <vector>

namespace worldtest {

inline std::vector<std::uint8_t> animationObjects(const std::vector<std::string>& objects,
    const std::vector<std::uint16_t>& animations)
{
    tools::PxdFile pxd;
    for (const std::string& name : objects) {
        tools::PxdObject object;
        object.name = name;
        for (std::uint16_t number : animations) {
            tools::PxdAnimation a;
            a.number = number;
            a.keyframes = {{0, 0}, {20, 8}};
            object.animations.push_back(a);
        }
        pxd.elements.push_back(object);
    }
    return tools::writePxd(pxd);
}

} // namespace worldtest
