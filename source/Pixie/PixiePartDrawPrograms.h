#pragma once
// The "Pixie_VCT" vertex layout and the 24 programs every animation part is
// drawn with: four pixel-shader variants (modulate or lighten, each with or
// without dropping fully transparent pixels) for each of the six blend
// presets, indexed variant x 6 + preset.

#include "Core/Types.h"

#include <memory>

class CShaderProgram;

constexpr u32 kPixieShaderVariants = 4;
constexpr u32 kPixieBlendPresets = 6;
constexpr u32 kPixieProgramCount = kPixieShaderVariants * kPixieBlendPresets;

// Variant bits: lighten colouring, and a mask part whose transparent pixels are dropped.
constexpr u32 kPixieVariantLighten = 1;
constexpr u32 kPixieVariantMask = 2;

// Registers the layout and makes the programs, once; called by the manager's
// construction. Without a graphics device (no shader registry) nothing is
// made and parts record no draws.
void pixieCreatePrograms();
// Lets the programs go, before the device goes.
void pixieReleasePrograms();

// Null for an index outside the table or before the programs exist.
const std::shared_ptr<CShaderProgram>& pixieProgram(u32 variant, u32 preset);
// The index of "Pixie_VCT".
u32 pixieVertexLayout();
