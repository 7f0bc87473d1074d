/*
 * Maps DXGI formats to the GL terms for two separate uses: storing and transferring texture
 * pixels, and reading vertex elements. The texture lookup is a switch that hands out pointers to
 * constants living in the function, while the vertex lookup searches a small table and copies the
 * matching row through out pointers. The two share no data, so a format known to one may be
 * unknown to the other. Neither makes a GL call, so both work without a current context.
 */
#include "Host/d3d10/GLFormats.h"

#include <epoxy/gl.h>

namespace d3d10 {

// The answer points at a function-local static, so it stays valid for the rest of the program,
// must not be freed, and is the same pointer for formats that share storage.
const GLFormat* glFormatFor(DXGI_FORMAT format)
{
    using namespace dxgi;
    // These initialisers are positional, in the order of the GLFormat fields. Inserting a field in
    // the middle of the struct would shift the values after it.
    static const GLFormat rgba8{GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4};
    // Stored as RGBA8 like the one above; GL_BGRA only says that blue comes first in the client's
    // bytes, and GL reorders on transfer.
    static const GLFormat bgra8{GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, 4};
    static const GLFormat r8{GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1};
    static const GLFormat a8{GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1, false, false, true};
    static const GLFormat rg8{GL_RG8, GL_RG, GL_UNSIGNED_BYTE, 2};
    static const GLFormat b5g6r5{GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2};
    // The _REV types put the first component in the lowest bits, so with GL_BGRA blue takes bits 0
    // to 4, green 5 to 9, red 10 to 14 and alpha bit 15.
    static const GLFormat b5g5r5a1{GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 2};
    static const GLFormat b4g4r4a4{GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, 2};
    static const GLFormat r16f{GL_R16F, GL_RED, GL_HALF_FLOAT, 2};
    static const GLFormat rg16f{GL_RG16F, GL_RG, GL_HALF_FLOAT, 4};
    static const GLFormat rgba16f{GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, 8};
    static const GLFormat r32f{GL_R32F, GL_RED, GL_FLOAT, 4};
    static const GLFormat rg32f{GL_RG32F, GL_RG, GL_FLOAT, 8};
    static const GLFormat rgba32f{GL_RGBA32F, GL_RGBA, GL_FLOAT, 16};
    static const GLFormat r11g11b10{GL_R11F_G11F_B10F, GL_RGB, GL_UNSIGNED_INT_10F_11F_11F_REV, 4};
    static const GLFormat d24s8{GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, 4, true, true};
    static const GLFormat d16{GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, 2, true, false};
    // Block-compressed textures upload as S3TC where the driver has it and are
    // decoded to RGBA8 otherwise (the internal format here is the S3TC one).
    static const GLFormat bc1{GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, GL_RGBA, GL_UNSIGNED_BYTE, 0, false, false, false, false, 8, 1};
    // Bytes per pixel is 0 because compressed data is sized by block: 64x64 pixels are 16x16
    // blocks, so 256 * 16 = 4096 bytes here and 2048 for BC1.
    static const GLFormat bc2{GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, GL_RGBA, GL_UNSIGNED_BYTE, 0, false, false, false, false, 16, 2};
    static const GLFormat bc3{GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GL_RGBA, GL_UNSIGNED_BYTE, 0, false, false, false, false, 16, 3};
    switch (format) {
    case DXGI_FORMAT_BC1_UNORM: return &bc1;
    case DXGI_FORMAT_BC2_UNORM: return &bc2;
    case DXGI_FORMAT_BC3_UNORM: return &bc3;
    case DXGI_FORMAT_R8G8B8A8_UNORM: return &rgba8;
    case DXGI_FORMAT_B8G8R8A8_UNORM: return &bgra8;
    case DXGI_FORMAT_R8_UNORM: return &r8;
    case DXGI_FORMAT_A8_UNORM: return &a8;
    case DXGI_FORMAT_R8G8_UNORM: return &rg8;
    case DXGI_FORMAT_B5G6R5_UNORM: return &b5g6r5;
    case DXGI_FORMAT_B5G5R5A1_UNORM: return &b5g5r5a1;
    case DXGI_FORMAT_B4G4R4A4_UNORM: return &b4g4r4a4;
    case DXGI_FORMAT_R16_FLOAT: return &r16f;
    case DXGI_FORMAT_R16G16_FLOAT: return &rg16f;
    case DXGI_FORMAT_R16G16B16A16_FLOAT: return &rgba16f;
    case DXGI_FORMAT_R32_FLOAT: return &r32f;
    case DXGI_FORMAT_R32G32_FLOAT: return &rg32f;
    case DXGI_FORMAT_R32G32B32A32_FLOAT: return &rgba32f;
    case DXGI_FORMAT_R11G11B10_FLOAT: return &r11g11b10;
    // The typeless depth layouts are the same storage as their depth formats;
    // a shader view of them samples the depth value.
    case DXGI_FORMAT_D24_UNORM_S8_UINT:
    case DXGI_FORMAT_R24G8_TYPELESS:
    case DXGI_FORMAT_R24_UNORM_X8_TYPELESS: return &d24s8;
    case DXGI_FORMAT_D16_UNORM:
    case DXGI_FORMAT_R16_TYPELESS: return &d16;
    // Callers must check for null; R8G8B8A8_SNORM, for one, is a vertex format below but has no
    // texture entry.
    default: return nullptr;
    }
}

// Outputs are written only on a match, through pointers that are not checked, so none may be null;
// on false they keep their old values.
bool glVertexFormatFor(DXGI_FORMAT format, UINT* components, unsigned* type, bool* normalized, bool* integer, UINT* bytes)
{
    using namespace dxgi;
    struct Entry {
        DXGI_FORMAT format;
        UINT components;
        unsigned type;
        // Integers scaled to 0..1 or -1..1, so an unsigned byte of 255 reads as 1.0.
        bool normalized;
        // Values stay whole numbers for the shader; no row sets this together with normalized.
        bool integer;
        // Size of one component; the total handed out is this times components, so
        // R16G16B16A16_FLOAT gives 4 * 2 = 8.
        UINT componentBytes;
    };
    static const Entry table[] = {
        {DXGI_FORMAT_R32_FLOAT, 1, GL_FLOAT, false, false, 4},
        {DXGI_FORMAT_R32G32_FLOAT, 2, GL_FLOAT, false, false, 4},
        {DXGI_FORMAT_R32G32B32_FLOAT, 3, GL_FLOAT, false, false, 4},
        {DXGI_FORMAT_R32G32B32A32_FLOAT, 4, GL_FLOAT, false, false, 4},
        {DXGI_FORMAT_R16_FLOAT, 1, GL_HALF_FLOAT, false, false, 2},
        {DXGI_FORMAT_R16G16_FLOAT, 2, GL_HALF_FLOAT, false, false, 2},
        {DXGI_FORMAT_R16G16B16A16_FLOAT, 4, GL_HALF_FLOAT, false, false, 2},
        {DXGI_FORMAT_R8_SNORM, 1, GL_BYTE, true, false, 1},
        {DXGI_FORMAT_R8G8_SNORM, 2, GL_BYTE, true, false, 1},
        {DXGI_FORMAT_R8G8B8A8_SNORM, 4, GL_BYTE, true, false, 1},
        {DXGI_FORMAT_R16_SNORM, 1, GL_SHORT, true, false, 2},
        {DXGI_FORMAT_R16G16_SNORM, 2, GL_SHORT, true, false, 2},
        {DXGI_FORMAT_R16G16B16A16_SNORM, 4, GL_SHORT, true, false, 2},
        {DXGI_FORMAT_R32_SINT, 1, GL_INT, false, true, 4},
        {DXGI_FORMAT_R32G32_SINT, 2, GL_INT, false, true, 4},
        {DXGI_FORMAT_R32G32B32_SINT, 3, GL_INT, false, true, 4},
        {DXGI_FORMAT_R32G32B32A32_SINT, 4, GL_INT, false, true, 4},
        {DXGI_FORMAT_R8_UNORM, 1, GL_UNSIGNED_BYTE, true, false, 1},
        {DXGI_FORMAT_R8G8_UNORM, 2, GL_UNSIGNED_BYTE, true, false, 1},
        {DXGI_FORMAT_R8G8B8A8_UNORM, 4, GL_UNSIGNED_BYTE, true, false, 1},
        {DXGI_FORMAT_R16_UNORM, 1, GL_UNSIGNED_SHORT, true, false, 2},
        {DXGI_FORMAT_R16G16_UNORM, 2, GL_UNSIGNED_SHORT, true, false, 2},
        {DXGI_FORMAT_R16G16B16A16_UNORM, 4, GL_UNSIGNED_SHORT, true, false, 2},
        {DXGI_FORMAT_R32_UINT, 1, GL_UNSIGNED_INT, false, true, 4},
        {DXGI_FORMAT_R32G32_UINT, 2, GL_UNSIGNED_INT, false, true, 4},
        {DXGI_FORMAT_R32G32B32_UINT, 3, GL_UNSIGNED_INT, false, true, 4},
        {DXGI_FORMAT_R32G32B32A32_UINT, 4, GL_UNSIGNED_INT, false, true, 4},
    };
    for (const Entry& e : table) {
        if (e.format != format)
            continue;
        *components = e.components;
        *type = e.type;
        *normalized = e.normalized;
        *integer = e.integer;
        *bytes = e.components * e.componentBytes;
        return true;
    }
    return false;
}

} // namespace d3d10
