#pragma once
// The matrices in force for a stretch of commands, each stored transposed
// (columns as rows), the layout the shader constants read. Commands find
// their block by sequence number, so sorting the commands does not lose it.

#include "Core/Math/Mtx44.h"
#include "Core/Types.h"

#include <vector>

struct DrawMatrixBlock {
    u32 lastSequence; // the highest command sequence recorded while the block was current
    Mtx44 view;
    Mtx44 projection;
    Mtx44 viewProjection; // view x projection (points are row vectors)
    Mtx44 world;

    // A block for the three matrices as callers write them (row-major).
    static DrawMatrixBlock make(u32 lastSequence, const Mtx44& view, const Mtx44& projection, const Mtx44& world);
};

Mtx44 transposed(const Mtx44& m);
Mtx44 multiplied(const Mtx44& left, const Mtx44& right);

// The first block whose lastSequence is not below `sequence` (null when none).
const DrawMatrixBlock* findMatrixBlock(const std::vector<DrawMatrixBlock>& blocks, u32 sequence);
