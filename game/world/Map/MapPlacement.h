#pragma once
// Entries of the map's placement lists: an object record not placed (with its
// position in the object records), and one whose character is placed.

#include "Core/Types.h"

struct MapObjectRecord;

struct MapPlacement {
    i32 index = 0;
    MapObjectRecord* record = nullptr;
};

struct MapUsedPlacement {
    i32 characterId = -1;
    i32 index = 0;
    MapObjectRecord* record = nullptr;
};
