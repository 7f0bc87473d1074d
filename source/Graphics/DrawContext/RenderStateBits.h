#pragma once
// The packed render state of a draw: depth and stencil tests, winding and
// culling in two words, and a trailing half-word that execution never reads.
// Comparison indices 0-7: never, less, equal, less-or-equal, greater,
// not-equal, greater-or-equal, always. Stencil operation indices 0-7: keep,
// zero, replace, increment-saturate, decrement-saturate, invert, increment,
// decrement. The device's codes are the index + 1.

#include "Core/Types.h"

struct RenderStateBits {
    // Word A: bits 3-5 depth write, 15-18 depth comparison, 19-26 stencil
    // reference, 27-28 winding, 29-31 cull mode.
    u32 a = 0;
    // Word B: bits 0-3 stencil comparison, 4-7 fail, 8-11 depth-fail and
    // 12-15 pass operations, 16-23 read mask, 24-31 write mask.
    u32 b = 0;
    u16 tail = 0;

    static constexpr u32 kCompareAlways = 7;
    static constexpr u32 kOpKeep = 0;
    // The bits of word A that the depth-stencil state is made from.
    static constexpr u32 kDepthStencilBitsA = (7u << 3) | (0xfffu << 15);
    // The bits of word A that choose the rasteriser state.
    static constexpr u32 kRasterizerBitsA = 0x1fu << 27;

    u32 depthWrite() const { return field(a, 3, 3); }
    u32 depthFunc() const { return field(a, 15, 4); }
    u32 stencilRef() const { return field(a, 19, 8); }
    u32 winding() const { return field(a, 27, 2); }
    u32 cullMode() const { return field(a, 29, 3); }
    u32 stencilFunc() const { return field(b, 0, 4); }
    u32 stencilFailOp() const { return field(b, 4, 4); }
    u32 stencilDepthFailOp() const { return field(b, 8, 4); }
    u32 stencilPassOp() const { return field(b, 12, 4); }
    u32 stencilReadMask() const { return field(b, 16, 8); }
    u32 stencilWriteMask() const { return field(b, 24, 8); }

    void setDepthWrite(u32 v) { setField(a, 3, 3, v); }
    void setDepthFunc(u32 v) { setField(a, 15, 4, v); }
    void setStencilRef(u32 v) { setField(a, 19, 8, v); }
    void setWinding(u32 v) { setField(a, 27, 2, v); }
    void setCullMode(u32 v) { setField(a, 29, 3, v); }
    void setStencilFunc(u32 v) { setField(b, 0, 4, v); }
    void setStencilFailOp(u32 v) { setField(b, 4, 4, v); }
    void setStencilDepthFailOp(u32 v) { setField(b, 8, 4, v); }
    void setStencilPassOp(u32 v) { setField(b, 12, 4, v); }
    void setStencilReadMask(u32 v) { setField(b, 16, 8, v); }
    void setStencilWriteMask(u32 v) { setField(b, 24, 8, v); }

    // Depth writes on, "less", no stencil reference, clockwise fronts, no
    // culling, stencil "always" with "keep" everywhere and full masks. Bits
    // 6-8 and 12-14 of word A keep their values and bit 9 is set.
    void setDefaults();

    // The indices execution uses. A comparison or operation field holds 8-15
    // only by mistake (the device has nothing there): such a comparison
    // counts as "always", such an operation as "keep", a cull mode above 2
    // as no culling.
    static u32 comparison(u32 index) { return index < 8 ? index : kCompareAlways; }
    static u32 operation(u32 index) { return index < 8 ? index : kOpKeep; }
    u32 cullIndex() const { return cullMode() <= 2 ? cullMode() : 0; }
    // Index into the rasteriser table: counter-clockwise fronts (winding 1)
    // take the upper half; every other winding means clockwise fronts.
    u32 rasterizerIndex() const { return (winding() == 1 ? 3u : 0u) + cullIndex(); }

    bool sameDepthStencil(const RenderStateBits& o) const
    {
        return ((a ^ o.a) & kDepthStencilBitsA) == 0 && b == o.b;
    }
    bool sameRasterizer(const RenderStateBits& o) const { return ((a ^ o.a) & kRasterizerBitsA) == 0; }

private:
    static u32 field(u32 word, u32 shift, u32 width) { return (word >> shift) & ((1u << width) - 1u); }
    static void setField(u32& word, u32 shift, u32 width, u32 v)
    {
        const u32 mask = ((1u << width) - 1u) << shift;
        word = (word & ~mask) | ((v << shift) & mask);
    }
};
