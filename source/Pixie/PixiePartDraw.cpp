// Recording one animation part into the instance's draw context: its
// textures, sampler, stencil, blend preset and program, then one draw of the
// vertices the evaluation made. Main thread only.

#include "Pixie/PixieInstance.h"

#include "Graphics/CGraResource.h"
#include "Graphics/CShaderProgram.h"
#include "Graphics/DrawContext/CDrawContext.h"
#include "Pixie/PixiePartDrawPrograms.h"
#include "Pixie/PixiePartDrawTables.h"
#include "Pixie/PixiePartFlags.h"
#include "Pixie/PixiePartState.h"
#include "Pixie/PixieRecords.h"
#include "Pixie/PixieTextureElement.h"

#include <utility>

namespace {

constexpr i32 kElementNoTexture = -2; // drawn with texture slot 0 empty
constexpr u32 kStrideVertex = 24;
constexpr u32 kPrimitiveTriangleList = 1;
constexpr u32 kPrimitiveTriangleStrip = 2;
constexpr u32 kStencilReplace = 2;

// Compares always and keeps the stored value whatever happens, so drawing neither tests nor
// changes the stencil.
void stencilAlways(CDrawContext& ctx)
{
    ctx.setStencil(RenderStateBits::kCompareAlways, RenderStateBits::kOpKeep, RenderStateBits::kOpKeep,
        RenderStateBits::kOpKeep, 0xff, 0xff);
}

RefPtr<CGraResource> textureOf(PixieTextureElement* element)
{
    RefPtr<CGraResource> t;
    if (element)
        element->getTexture(&t);
    return t;
}

} // namespace

void PixieInstance::drawPart(PixiePartState* part)
{
    if (!part || !part->keyframe || !drawContext)
        return;
    const PixiePartKeyframe& k = *part->keyframe;
    const bool slotZeroEmpty = k.element == kElementNoTexture;
    // A part without a texture is skipped unless its element is -2, which draws with slot 0 empty.
    if ((k.flags & kPixieFlagScreenRect) || (!slotZeroEmpty && !part->texture) || !part->vertices)
        return;
    CDrawContext& ctx = *drawContext;

    // Overrides go by part name; an unnamed part has name 0 and is not looked up, and an empty
    // table costs no search.
    const PixiePartFilterTextures* override = nullptr;
    if (part->name && !partFilterTextures.empty()) {
        auto it = partFilterTextures.find(part->name);
        if (it != partFilterTextures.end())
            override = &it->second;
    }
    const bool lighten = (k.flags & kPixieFlagLighten) != 0;
    u32 preset = pixieBlendPreset(part->blend);

    const bool mask = k.stencilCompare != 0 || k.stencilWrite != 0;
    if (!mask) {
        stencilAlways(ctx);
        ctx.state.setStencilRef(0);
    } else {
        // Only a passing pixel can change the stencil. With compare 0 and write 1 the comparison
        // is 7, always, so the pixels the part draws put stencilRef there.
        ctx.setStencil(pixieStencilComparison(k.stencilCompare), RenderStateBits::kOpKeep, RenderStateBits::kOpKeep,
            k.stencilWrite != 0 ? kStencilReplace : RenderStateBits::kOpKeep, 0xff, 0xff);
        ctx.state.setStencilRef(k.stencilRef);
        // Must come before the program is picked below, because the preset chooses the program;
        // the part's own blend mode is then ignored.
        if (k.stencilWrite == kPixieStencilWriteOnly)
            preset = kPixiePresetKeepDestination;
    }

    RefPtr<CGraResource> texture0 = slotZeroEmpty ? RefPtr<CGraResource>() : textureOf(part->texture);
    RefPtr<CGraResource> texture1 = textureOf(part->secondTexture);
    // The override's texture replaces only a texture already present, so a part of element -2
    // keeps slot 0 empty. Its filter texture goes into slot 1 even when the part has no second
    // texture.
    if (override) {
        if (texture0 && override->texture)
            texture0 = override->texture;
        if (override->filterTexture)
            texture1 = override->filterTexture;
    }

    // Through u8 first, so that a negative filter isn't sign-extended: -1 becomes 255.
    ctx.samplerFilter = u32(u8(part->filter));
    ctx.samplerAddress = pixieAddressMode(k.addressMode);

    // A lighten mask gives 2 + 1 = 3; with preset 2 that is program 3 * 6 + 2 = 20.
    const u32 variant = (mask ? kPixieVariantMask : 0) + (lighten ? kPixieVariantLighten : 0);
    std::shared_ptr<CShaderProgram> program = pixieProgram(variant, preset);
    if (part->name && !partPrograms.empty()) {
        auto it = partPrograms.find(PixiePartProgramKey{part->name, variant, preset});
        if (it != partPrograms.end())
            program = it->second;
    }
    ctx.program = std::move(program);
    ctx.vertexLayout = pixieVertexLayout();

    ctx.textures[0] = texture0;
    // Slot 1 is always rebound: an earlier part's texture left there would be
    // sampled by a program that reads two.
    ctx.textures[1] = texture1;

    // Each mesh cell is four triangles about its centre, 12 vertices, so a 3 by 2 grid draws 72. A
    // plain part is one four-vertex strip.
    if (part->mesh)
        ctx.draw(0.0f, part->depth, part->vertices, kStrideVertex, part->mesh->columns * part->mesh->rows * 12,
            kPrimitiveTriangleList);
    else
        ctx.draw(0.0f, part->depth, part->vertices, kStrideVertex, 4, kPrimitiveTriangleStrip);

    // Takes the mask off again, so that a later draw in this context isn't tested against it.
    if (mask)
        stencilAlways(ctx);
}

void PixieInstance::setPartFilterTexture(u64 partKey, RefPtr<CGraResource> texture)
{
    auto it = partFilterTextures.find(partKey);
    if (it == partFilterTextures.end()) {
        if (!texture)
            return;
        it = partFilterTextures.emplace(partKey, PixiePartFilterTextures{}).first;
    }
    it->second.filterTexture = std::move(texture);
    // Entries with neither texture are removed, which lets drawPart skip the lookup once the table
    // is empty.
    if (!it->second.texture && !it->second.filterTexture)
        partFilterTextures.erase(it);
}

void PixieInstance::setPartProgram(u64 partKey, u32, u32 blendPreset, std::shared_ptr<CShaderProgram> program)
{
    const PixiePartProgramKey key{partKey, 0, blendPreset};
    // A stored null would be picked up by drawPart in place of the stock program, so null erases.
    if (!program) {
        partPrograms.erase(key);
        return;
    }
    partPrograms[key] = std::move(program);
}
