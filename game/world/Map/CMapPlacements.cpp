// The placement lists' passes.
#include "world/Map/CMap.h"

// The variant draw comes with the placement passes; until then every set
// keeps the variant stored in the file.
void CMap::chooseRandomVariants() {}
