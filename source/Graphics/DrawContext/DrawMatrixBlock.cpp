/*
 * Builds the transposed matrices for a stretch of commands and finds the stretch a command belongs
 * to by binary search.
 */
#include "Graphics/DrawContext/DrawMatrixBlock.h"

#include <algorithm>

Mtx44 transposed(const Mtx44& m)
{
    Mtx44 t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t.m[r][c] = m.m[c][r];
    return t;
}

Mtx44 multiplied(const Mtx44& l, const Mtx44& r)
{
    Mtx44 p;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            f32 sum = 0.f;
            for (int k = 0; k < 4; ++k)
                sum += l.m[i][k] * r.m[k][j];
            p.m[i][j] = sum;
        }
    return p;
}

DrawMatrixBlock DrawMatrixBlock::make(u32 lastSequence, const Mtx44& view, const Mtx44& projection, const Mtx44& world)
{
    DrawMatrixBlock b;
    b.lastSequence = lastSequence;
    b.view = transposed(view);
    b.projection = transposed(projection);
    // Multiplied first and transposed after: transposing the two factors first would need them in
    // the opposite order to give the same result.
    b.viewProjection = transposed(multiplied(view, projection));
    b.world = transposed(world);
    return b;
}

const DrawMatrixBlock* findMatrixBlock(const std::vector<DrawMatrixBlock>& blocks, u32 sequence)
{
    // Needs the blocks in rising lastSequence. With blocks ending at 4 and 9, sequence 4 finds the
    // first, 5 the second and 10 none.
    auto it = std::lower_bound(blocks.begin(), blocks.end(), sequence,
                               [](const DrawMatrixBlock& b, u32 s) { return b.lastSequence < s; });
    return it == blocks.end() ? nullptr : &*it;
}
