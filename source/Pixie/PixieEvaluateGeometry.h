#pragma once
// The geometry of one listed part at its node's current frame: the
// interpolated source rectangle, pivot and mesh, the pre-transformed vertices
// (a quad or a mesh), the part's colours, and for quads its origin and hit
// region relative to the instance root.

#include "Core/Types.h"

struct PixiePartState;

void pixiePartGeometry(PixiePartState& part, const f32 rootWorld[16]);
