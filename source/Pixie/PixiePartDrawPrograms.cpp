/*
 * Builds the table of shader programs and the vertex layout that part drawing uses, and hands them
 * out by index. pixieCreatePrograms fills both; until then lookups give a null program and the
 * invalid layout index. One vertex shader serves the whole table: the variant picks the pixel
 * shader, and the preset is set on the finished program. The table is a plain global without a
 * lock.
 */
#include "Pixie/PixiePartDrawPrograms.h"

#include "Graphics/CShaderProgram.h"
#include "Graphics/CShaderProgramRegistry.h"
#include "Graphics/CVertexLayoutMgr.h"
#include "Graphics/VertexLayoutDesc.h"
#include "GraphicsShaderBlobs.h"

namespace {

std::shared_ptr<CShaderProgram> g_programs[kPixieProgramCount];
u32 g_layout = VertexLayoutDesc::kInvalidIndex;

struct Code {
    const unsigned char* data;
    const unsigned* size;
};

#define VW_BLOB(name) Code{g_shaderBlob_##name, &g_shaderBlob_##name##_size}

const Code kVertexCode = VW_BLOB(PixieVCT_vs);
// By variant: modulate, lighten, modulate dropping alpha 0, lighten dropping alpha 0.
const Code kPixelCode[kPixieShaderVariants] = {
    VW_BLOB(PixieModulate_ps),
    VW_BLOB(PixieLighten_ps),
    VW_BLOB(PixieModulateDiscard_ps),
    VW_BLOB(PixieLightenDiscard_ps),
};

#undef VW_BLOB

// Position (three floats), colour (four unsigned normalised bytes, red first),
// texture coordinate (two floats): 24 bytes.
const VertexElement kElements[3] = {{0, 3}, {5, 4}, {0, 2}};
const char* const kLayoutName = "Pixie_VCT";

u32 registerLayout()
{
    if (!g_vertexLayoutMgr)
        return VertexLayoutDesc::kInvalidIndex;
    const u32 index = g_vertexLayoutMgr->add(kElements, 3, kLayoutName);
    if (index != CVertexLayoutMgr::kErrorDuplicate && index != CVertexLayoutMgr::kErrorInvalid)
        return index;
    // Made before (a second manager in one process): find it again.
    const VertexLayoutDesc wanted(kElements, 3);
    // Compares elements, not names, so a layout registered under another name serves as well.
    for (u32 i = 0; i < g_vertexLayoutMgr->count(); ++i)
        if (g_vertexLayoutMgr->getLayout(i)->sameElements(wanted))
            return g_vertexLayoutMgr->getLayout(i)->index;
    return VertexLayoutDesc::kInvalidIndex;
}

} // namespace

void pixieCreatePrograms()
{
    g_layout = registerLayout();
    // Slot 0 stands for the whole table: once it is filled, a repeated call renews only the layout
    // index.
    if (!g_shaderRegistry || g_programs[0])
        return;
    for (u32 preset = 0; preset < kPixieBlendPresets; ++preset) {
        for (u32 variant = 0; variant < kPixieShaderVariants; ++variant) {
            std::shared_ptr<CShaderProgram>& p = g_programs[variant * kPixieBlendPresets + preset];
            g_shaderRegistry->createProgram(
                &p, kVertexCode.data, kPixelCode[variant].data, *kVertexCode.size, *kPixelCode[variant].size);
            // A program that could not be made stays null in its slot.
            if (p)
                p->setBlendPreset(preset);
        }
    }
}

void pixieReleasePrograms()
{
    for (auto& p : g_programs)
        p.reset();
}

const std::shared_ptr<CShaderProgram>& pixieProgram(u32 variant, u32 preset)
{
    static const std::shared_ptr<CShaderProgram> none;
    // Both are checked, since variant 0 with preset 6 would otherwise land on slot 6, which is
    // variant 1 with preset 0.
    if (variant >= kPixieShaderVariants || preset >= kPixieBlendPresets)
        return none;
    return g_programs[variant * kPixieBlendPresets + preset];
}

u32 pixieVertexLayout() { return g_layout; }
