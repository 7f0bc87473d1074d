#pragma once
// How each device format is stored and uploaded in GL.

#include "Host/d3d10/D3D10Types.h"

namespace d3d10 {

struct GLFormat {
    unsigned internalFormat = 0;
    unsigned format = 0; // upload and read-back layout
    unsigned type = 0;
    UINT bytesPerPixel = 0;
    bool depth = false;
    bool stencil = false;
    bool alphaOnly = false; // A8: the single channel is sampled as alpha
    bool integer = false;
    UINT blockBytes = 0; // block-compressed: bytes per 4x4 block (BC1 8, BC2/BC3 16)
    unsigned bcFormat = 0; // 1, 2 or 3 for BC1..BC3
};

// Null for a format the device cannot store.
const GLFormat* glFormatFor(DXGI_FORMAT format);

// A vertex element format as GL reads it; false for a format vertices cannot use.
bool glVertexFormatFor(DXGI_FORMAT format, UINT* components, unsigned* type, bool* normalized, bool* integer, UINT* bytes);

} // namespace d3d10
