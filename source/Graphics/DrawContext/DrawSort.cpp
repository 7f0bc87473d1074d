/*
 * Sorts pointers to draw commands, leaving the commands where they are. The sort type picks a
 * RunOrder, which compares through orderKeys() and falls back on the sequence number.
 */
#include "Graphics/DrawContext/DrawSort.h"

#include "Graphics/DrawContext/DrawCommand.h"

#include <algorithm>
#include <cmath>

namespace {

// -1 when key a goes first, 1 when b does, 0 when neither does.
int orderKeys(f32 a, f32 b, bool falling)
{
    const bool nanA = std::isnan(a), nanB = std::isnan(b);
    // Decided before the direction matters, so NaN ends up last in falling order too. A plain <
    // would break the strict weak ordering std::sort needs.
    if (nanA || nanB)
        return nanA == nanB ? 0 : (nanA ? 1 : -1);
    if (a == b)
        return 0;
    // For 1 against 2 this gives -1 rising and 1 falling.
    return (a < b) != falling ? -1 : 1;
}

template <bool Falling, bool SecondKey>
struct RunOrder {
    bool operator()(const DrawCommand* a, const DrawCommand* b) const
    {
        // Reads the draw payload, so the run must hold draws only.
        int o = orderKeys(a->draw.key1, b->draw.key1, Falling);
        if (o == 0 && SecondKey)
            o = orderKeys(a->draw.key2, b->draw.key2, Falling);
        // std::sort is not stable; the sequence keeps equal keys in recording order.
        return o != 0 ? o < 0 : a->sequence < b->sequence;
    }
};

} // namespace

void sortDrawRun(DrawCommand** first, DrawCommand** last, u32 sortType)
{
    if (last - first < 2)
        return;
    switch (sortType) {
    case 1: std::sort(first, last, RunOrder<false, false>()); break;
    case 2: std::sort(first, last, RunOrder<true, false>()); break;
    case 3: std::sort(first, last, RunOrder<false, true>()); break;
    case 4: std::sort(first, last, RunOrder<true, true>()); break;
    default: break;
    }
}
