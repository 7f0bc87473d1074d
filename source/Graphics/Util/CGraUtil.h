#pragma once
// The utility drawing: twelve simple shader pairs (plain colour, textured,
// shadow-shaped, each with and without alpha testing, the brightening tint
// and an outline filter for glyph-like textures) in each of the six blend
// presets, for primitives the caller builds itself. Built once at start-up,
// kept to the end of the process.

#include "Core/Types.h"

#include <memory>

class CShaderProgram;
struct VertexLayoutDesc;

class CGraUtil {
public:
    static constexpr u32 kPairs = 12;
    static constexpr u32 kPresets = 6;
    static constexpr u32 kPrograms = kPairs * kPresets;

    // Registers the three layouts, then makes every pair in every preset.
    CGraUtil();
    ~CGraUtil();
    CGraUtil(const CGraUtil&) = delete;
    CGraUtil& operator=(const CGraUtil&) = delete;

    static u32 programIndex(u32 pair, u32 preset) { return pair * kPresets + preset; }
    // The layout index a pair is drawn with.
    u32 layoutIndex(u32 pair) const;

    // The embedded code of each pair, copied into memory of our own that the
    // programs are built from.
    void* vertexCode[kPairs] = {};
    void* pixelCode[kPairs] = {};
    std::shared_ptr<CShaderProgram> programs[kPrograms];
    const VertexLayoutDesc* layouts[kPairs] = {};
};

extern CGraUtil* g_graUtil;

// Builds the utility once the device exists; 0.
i32 graUtilInit();
