#pragma once
// Where a planned step (dx, dy) of a character would end: against the map's
// solid cells and walls, the solid boxes of gimmicks and the hit circles of
// the other characters. Nothing here moves anyone; the script functions of
// the hit-test family answer with these, and the benchmark calls them as
// they are.

#include "Core/Types.h"

#include <memory>

class CCharacter;
class CMap;

namespace characterhits {

struct Step {
    f32 x = 0.0f;
    f32 y = 0.0f;
};

// The probe a step lengthened by the hit radius reaches is solid.
bool probeSolid(const CMap& map, const CCharacter& c, Step step);
// The step corrected by the walls the character's pass kind meets, sliding
// along the first and then tested at the corners; a character holding
// another is wider by its radius.
Step slideAlongWalls(CMap& map, const CCharacter& c, Step step);
// A thrown object's step: walls of every mover only, `radius` when above 0,
// no corner test.
Step slideThrown(CMap& map, const CCharacter& c, Step step, f32 radius);
// The step against the solid boxes of the gimmicks, up to the first touched.
Step slideAlongGimmicks(const std::shared_ptr<CCharacter>& c, Step step);
// The step kept out of players, enemies and gimmicks in that order.
Step keepOutOfCharacters(const std::shared_ptr<CCharacter>& c, Step step);

} // namespace characterhits
