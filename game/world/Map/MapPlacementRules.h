#pragma once
// Which placement records may be placed: their flag tests, the item rules,
// and the counts of the area file limited to the arrays they count.

#include "Core/Types.h"

struct MapObjectRecord;
struct MapPlacementSet;

namespace mapplacement {

// Group of the actors of a demo; resource 1 is never placed by the object pass.
constexpr i32 kDemoActorGroup = 10;
constexpr i32 kNeverPlacedResource = 1;

// Every required flag is on. With the statue rule, a statue's required flag
// 20193 is read as 20198.
bool requiredFlagsPass(const MapObjectRecord& record, bool statueRule);
// No blocking flag is exactly 1.
bool blockingFlagsPass(const MapObjectRecord& record);
// An item record may be put on the map now.
bool itemRulesPass(const MapObjectRecord& record);
// No item is placed while this pair of flags says so.
bool itemsHeldBack();

// Counts as stored, limited to their arrays (a negative one is 0).
u32 moveAboutCount(const MapObjectRecord& record);
u32 eventPointCount(const MapObjectRecord& record);
u32 variantCount(const MapPlacementSet& set);
u32 variantRecords(const MapPlacementSet& set, u32 variant);

} // namespace mapplacement
