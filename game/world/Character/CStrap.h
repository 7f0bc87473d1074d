#pragma once
// A rope of 48 points from one character to another (a lead), or hanging
// loose from one character with a collar at its end. The owner holds the
// strap and outlives it; the other end is held weakly, so a vanished target
// only makes the strap loose.

#include "Core/Types.h"

#include <array>
#include <memory>

class CCharacter;
class CTextureFile;

struct StrapPoint {
    f32 x = 0.0f;
    f32 y = 0.0f;
    f32 z = 0.0f;
};

class CStrap {
public:
    static constexpr i32 kPoints = 48;
    // The texture of the rope's links in the graphics resource table.
    static constexpr i32 kRopeTexture = 221;

    explicit CStrap(CCharacter* strapOwner) : owner(strapOwner) {}
    ~CStrap();
    CStrap(const CStrap&) = delete;
    CStrap& operator=(const CStrap&) = delete;

    // The screen positions of the ends: a locator named by the character's
    // text, else the character's own position on the screen.
    void setAnchors();
    // The sag of a rope with both ends.
    void simulate();
    // One frame: -1 when the strap is to go (no owner, or the owner reset it).
    i32 update();
    void draw();

    CCharacter* owner;
    std::weak_ptr<CCharacter> target;
    std::array<StrapPoint, kPoints> screenPoints{};
    std::array<StrapPoint, kPoints> worldPoints{};
    StrapPoint anchorA;
    StrapPoint anchorB;

private:
    // The collar's texture file, with one reference taken from its first draw.
    CTextureFile* m_collar = nullptr;
};
