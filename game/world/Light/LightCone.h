#pragma once
// The hand light's cone over the current map: a fan of rays from the player
// that stop at the first light-blocking quarter of a 64-pixel cell, as two
// strips for the screen view. The edge strip is a soft band at each obstacle
// (transparent at the hit, opaque black further on); the occlusion strip
// covers the ray from behind the band to the edge of the screen. Rays that
// hit nothing and rays outside the 70-degree cone give degenerate vertices.

#include "framework/Screen/LightConeParams.h"

// Writes 2 x rayCount vertices of 16 bytes into each strip, two per ray in
// ray order; nothing without a current map. The caller clears both blocks.
void buildLightCone(const LightConeParams& params, void* edgeStrip, void* occlusionStrip);
