#pragma once
// The game's own shader programs and vertex layouts, entered into the
// graphics resource table at start-up.

#include "Core/Types.h"

// Ids of the base programs; a program's id is its base plus the blend preset (0-5).
enum GameProgramId : i32 {
    kProgramSprite = 100,
    kProgramLightMask = 110,
    kProgramBlur = 200,
    kProgramPartFiltered = 1110,
    kProgramPartMask = 1120,
    kProgramGrey = 1200,
    kProgramComposite = 10000,
    kProgramBeatComposite = 10010,
    kProgramSightComposite = 10020,
    kProgramBeatOverlay = 10100,
};

// Ids of the game's vertex layouts.
enum GameLayoutId : i32 {
    kLayoutVct = 10,  // "vct_t": position, colour, texcoord
    kLayoutVt = 11,   // "vt_t": position, texcoord
    kLayoutVc = 12,   // "vc_t": position, colour
    kLayoutVt2 = 100, // "vt2_t": position, two texcoords
    kLayoutVt3 = 101, // "vt3_t": position, three texcoords
};

constexpr u32 kGameBasePrograms = 10;
constexpr u32 kGamePresets = 6;
extern const i32 kGameBaseProgramIds[kGameBasePrograms];

// Makes each base program in each of the six blend presets and enters it
// under base id + preset, in table order: 60 programs.
void registerGameShaders();
// Adds "vct_t", "vt_t", "vc_t", "vt2_t" and "vt3_t" to the vertex layouts
// and enters each index under its id.
void registerVertexLayouts();
