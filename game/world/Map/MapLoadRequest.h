#pragma once
// A queued read of one block or one bank image, in the order of arrival.

#include "Core/Types.h"

struct MapLoadRequest {
    enum Kind : i32 { kBlock = 0, kImage = 1 };

    i32 kind = kBlock;
    i32 x = -1;
    i32 y = -1;
    i32 imageId = -1;

    static MapLoadRequest block(i32 x, i32 y) { return {kBlock, x, y, -1}; }
    static MapLoadRequest image(i32 id) { return {kImage, -1, -1, id}; }

    bool operator==(const MapLoadRequest& o) const
    {
        if (kind != o.kind)
            return false;
        return kind == kBlock ? x == o.x && y == o.y : kind == kImage && imageId == o.imageId;
    }
};
