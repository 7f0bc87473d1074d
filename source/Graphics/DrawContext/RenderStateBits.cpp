/*
 * Writes the default render state, clearing whole words and then setting the fields that are not
 * zero.
 */
#include "Graphics/DrawContext/RenderStateBits.h"

void RenderStateBits::setDefaults()
{
    constexpr u32 kKeptA = (7u << 6) | (7u << 12);
    // Clearing everything outside kKeptA also zeroes the stencil reference, winding and cull mode.
    a = (a & kKeptA) | (1u << 9);
    setDepthWrite(1);
    setDepthFunc(1);
    b = 0;
    setStencilFunc(kCompareAlways);
    setStencilReadMask(0xff);
    setStencilWriteMask(0xff);
    tail = 4;
}
