/*
 * Prepares a set of shader pairs, each as one program per blend preset. The constructor registers
 * the three vertex layouts, copies each pair's embedded code and has g_shaderRegistry create the
 * programs, so the registry must exist before graUtilInit is called. The tables below tie a pair
 * number to its shaders and layout.
 */
#include "Graphics/Util/CGraUtil.h"

#include "Core/Memory/juniper/jnMemory.h"
#include "Graphics/CShaderProgram.h"
#include "Graphics/CShaderProgramRegistry.h"
#include "Graphics/CVertexLayoutMgr.h"
#include "GraphicsShaderBlobs.h"

#include <cstring>

CGraUtil* g_graUtil = nullptr;

namespace {

// These values index kVertexShaders, kLayouts and the registered layouts, so all of them must keep
// this order.
enum UtilLayout : u32 { kVC, kVT, kVCT };

struct Blob {
    const unsigned char* data;
    const unsigned* size;
};

struct PairCode {
    UtilLayout layout;
    Blob vertex;
    Blob pixel;
};

#define VW_BLOB(name) Blob{g_shaderBlob_##name, &g_shaderBlob_##name##_size}

const Blob kVertexShaders[3] = {VW_BLOB(UtilVC_vs), VW_BLOB(UtilVT_vs), VW_BLOB(UtilVCT_vs)};

// The row number is the pair number used for programs, layouts and code copies, so moving a row
// changes what that number draws with. kVertexShaders has to be defined above, since the rows copy
// from it.
const PairCode kPairCode[CGraUtil::kPairs] = {
    {kVC, kVertexShaders[kVC], VW_BLOB(UtilColor_ps)},
    {kVCT, kVertexShaders[kVCT], VW_BLOB(UtilTexColor_ps)},
    {kVT, kVertexShaders[kVT], VW_BLOB(UtilTexShadow_ps)},
    {kVC, kVertexShaders[kVC], VW_BLOB(UtilColorAlphaTest_ps)},
    {kVCT, kVertexShaders[kVCT], VW_BLOB(UtilTexColorAlphaTest_ps)},
    {kVT, kVertexShaders[kVT], VW_BLOB(UtilTexShadowAlphaTest_ps)},
    {kVC, kVertexShaders[kVC], VW_BLOB(UtilColorBright_ps)},
    {kVCT, kVertexShaders[kVCT], VW_BLOB(UtilTexColorBright_ps)},
    {kVC, kVertexShaders[kVC], VW_BLOB(UtilColorBrightAlphaTest_ps)},
    {kVCT, kVertexShaders[kVCT], VW_BLOB(UtilTexColorBrightAlphaTest_ps)},
    {kVCT, kVertexShaders[kVCT], VW_BLOB(UtilTexAlphaColor_ps)},
    {kVCT, kVertexShaders[kVCT], VW_BLOB(UtilOutline_ps)},
};

#undef VW_BLOB

// count says how many of the three elements are in use; the empty third one of the shorter layouts
// is not passed on as part of the list.
struct LayoutRecipe {
    const char* name;
    VertexElement elements[3];
    u32 count;
};

// Component type 0 is a 32-bit float, type 5 an 8-bit unsigned normalised value.
const LayoutRecipe kLayouts[3] = {
    {"GraUtil_VC", {{0, 3}, {5, 4}, {}}, 2},
    {"GraUtil_VT", {{0, 3}, {0, 2}, {}}, 2},
    {"GraUtil_VCT", {{0, 3}, {5, 4}, {0, 2}}, 3},
};

// The registered record; an already registered list of elements is found again.
const VertexLayoutDesc* registerLayout(const LayoutRecipe& recipe)
{
    if (!g_vertexLayoutMgr)
        return invalidVertexLayout();
    const u32 index = g_vertexLayoutMgr->add(recipe.elements, recipe.count, recipe.name);
    // For a duplicate, add returns this code and not the index of the earlier record, so that
    // record is looked up by its elements.
    if (index != CVertexLayoutMgr::kErrorDuplicate)
        return g_vertexLayoutMgr->getLayout(index);
    const VertexLayoutDesc wanted(recipe.elements, recipe.count);
    for (u32 i = 0; i < g_vertexLayoutMgr->count(); ++i)
        if (g_vertexLayoutMgr->getLayout(i)->sameElements(wanted))
            return g_vertexLayoutMgr->getLayout(i);
    return invalidVertexLayout();
}

// Returns null when the allocation fails. The destructor of CGraUtil frees the copies.
void* copyCode(const Blob& blob)
{
    void* copy = jn::memory::alloc(*blob.size, 128);
    if (copy)
        std::memcpy(copy, blob.data, *blob.size);
    return copy;
}

} // namespace

CGraUtil::CGraUtil()
{
    // Pairs with the same vertex format share one registered record, so the layouts are resolved
    // once, before the loop over the pairs.
    const VertexLayoutDesc* registered[3];
    for (int i = 0; i < 3; ++i)
        registered[i] = registerLayout(kLayouts[i]);
    for (u32 pair = 0; pair < kPairs; ++pair) {
        const PairCode& code = kPairCode[pair];
        layouts[pair] = registered[code.layout];
        vertexCode[pair] = copyCode(code.vertex);
        pixelCode[pair] = copyCode(code.pixel);
        // Without its copies a pair is built from the embedded code itself.
        const void* vs = vertexCode[pair] ? vertexCode[pair] : code.vertex.data;
        const void* ps = pixelCode[pair] ? pixelCode[pair] : code.pixel.data;
        for (u32 preset = 0; preset < kPresets; ++preset) {
            std::shared_ptr<CShaderProgram>& p = programs[programIndex(pair, preset)];
            // The sizes come from the embedded code and hold for the copy as well.
            g_shaderRegistry->createProgram(&p, vs, ps, *code.vertex.size, *code.pixel.size);
            p->setBlendPreset(preset);
        }
    }
}

CGraUtil::~CGraUtil()
{
    // The programs are let go first, because they were created from the code buffers freed below.
    for (auto& p : programs)
        p.reset();
    for (u32 pair = 0; pair < kPairs; ++pair) {
        jn::memory::free(vertexCode[pair]);
        jn::memory::free(pixelCode[pair]);
    }
}

u32 CGraUtil::layoutIndex(u32 pair) const
{
    // A pair number out of range and a pair without a layout both give the invalid index.
    return pair < kPairs && layouts[pair] ? layouts[pair]->index : VertexLayoutDesc::kInvalidIndex;
}

i32 graUtilInit()
{
    // A repeated call keeps the existing object and its programs.
    if (!g_graUtil)
        g_graUtil = new CGraUtil();
    return 0;
}
