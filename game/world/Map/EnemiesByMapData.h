#pragma once
// The enemies an area's object records list, placed on a script's request:
// every record of kind 1 gives a new enemy each time, whether or not the
// streaming passes placed one for it already.

#include "Core/Types.h"

class CMap;
struct MapObjectRecord;

// The enemy of one record (any kind is read as an enemy), at the record's
// whole-pixel position with its animation, facing and wander points; its
// positional loop sound starts when the record names one. The new id, -1
// when none could be made.
i32 putEnemyFromRecord(const MapObjectRecord& record);

// Every record of kind 1, in file order, once the map's records have been
// read (a map still reading them, or giving them up, places nothing).
void putEnemiesByMapData(const CMap& map);
