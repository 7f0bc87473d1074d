#pragma once
// One image file's whole life as a texture, as the texture fuzz target runs it
// for every input: made through the pool, drawn once over a small target by
// the draw context, the frame ended as the game ends its frames, and released.
// A round leaves nothing behind, however many of them one process runs.

#include "Graphics/support/CoveringQuad.h"

#include "Graphics/CGraMgrWin.h"
#include "Graphics/CGraRenderTargetWin.h"
#include "Graphics/DrawContext/CDrawContext.h"
#include "Graphics/GraInit.h"
#include "Graphics/Texture/CGraTextureMgr.h"
#include "Graphics/Texture/TextureFormats.h"

#include <cstddef>
#include <cstdlib>

namespace gfxtest {

// Ends a frame as the game's frame loop does: the flip presents and moves the
// scratch vertex buffers on by a slot (a draw takes one, handed out again three
// flips later), and the graphics layer's housekeeping moves the release queue,
// the palette copies' ages and the frame arena on. Without the flip every draw
// makes a further scratch buffer, and those are kept for good.
inline void endFrame()
{
    if (g_graMgr)
        g_graMgr->flip(nullptr);
    graFrame();
}

// Chooses how the device uploads the block-compressed textures made next: with
// the driver's S3TC, or decoded on the CPU. Only the setting's value changes
// ("0" reads as unset); it is never added to or taken out of the environment
// once the device runs, since the GL driver's own threads read the environment
// meanwhile, and adding or removing a variable can move the table under them.
inline void useCpuBlockDecoder(bool on)
{
    setenv("VW_NO_S3TC", on ? "1" : "0", 1);
}

class TextureRound {
public:
    static constexpr int kTarget = 16;

    // Needs a started graphics layer with the utility drawing.
    TextureRound()
    {
        colour.createColor(0, kTarget, kTarget);
        ctx.projectionMatrix = pixelProjection(kTarget);
        ctx.matricesDirty = 1;
    }

    // Whether the file made a texture (then drawn and released); `blockCompressed`,
    // when given, says whether it was made of block-compressed data.
    bool run(const u8* file, std::size_t size, bool* blockCompressed = nullptr)
    {
        RefPtr<CGraResource> texture;
        g_textureMgr->createTextureFromImage(&texture, file, size, "round");
        if (blockCompressed)
            *blockCompressed = texture
                && texture_format::blockBytes(static_cast<dxgi::DXGI_FORMAT>(texture->format)) != 0;
        if (!texture)
            return false;
        draw(texture);
        // With no task manager the last release frees the texture and its copies at once.
        return true;
    }

    CGraRenderTarget colour;
    CDrawContext ctx;

private:
    // One textured quad over the target (the draw makes a palette texture's
    // copy), then the end of the frame.
    void draw(const RefPtr<CGraResource>& texture)
    {
        ctx.reset();
        ctx.setColorTarget(&colour, 0);
        ctx.setViewport(0, 0, kTarget, kTarget);
        ctx.clearColor = 0xFF000000u;
        ctx.setClearFlags(1, 0);
        ctx.beginPass();
        recordCoveringQuad(ctx, kTarget, 1, texture);
        ctx.endPass();
        ctx.execute();
        ctx.textures[0].reset();
        endFrame();
    }
};

} // namespace gfxtest
