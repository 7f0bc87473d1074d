#include "Graphics/Util/GraUtilDrawRect.h"

#include "Graphics/CGraFrameArena.h"
#include "Graphics/DrawContext/CDrawContext.h"
#include "Graphics/Util/CGraUtil.h"

#include <cstring>

CDrawContext* g_graUtilTarget = nullptr;
i32 g_graUtilDefaultProgram = 0;

namespace {

constexpr u32 kVertexBytes = 16; // "GraUtil_VC": three floats, four colour bytes

u8* putVertex(u8* at, f32 x, f32 y, f32 z, u32 colour)
{
    const f32 position[3] = {x, y, z};
    std::memcpy(at, position, sizeof position);
    // The colour bytes in memory order red, green, blue, alpha.
    for (int i = 0; i < 4; ++i)
        at[12 + i] = u8(colour >> (8 * i));
    return at + kVertexBytes;
}

} // namespace

void graUtilDrawRect(f32 x, f32 y, f32 z, f32 width, f32 height, u32 colour, i32 programIndex)
{
    // Only into an open pass of the utility's target.
    CDrawContext* ctx = g_graUtilTarget;
    if (!ctx || !ctx->store().passOpen || !g_graUtil)
        return;
    const i32 index = programIndex == -1 ? g_graUtilDefaultProgram : programIndex;
    if (index < 0 || index >= i32(CGraUtil::kPrograms))
        return;
    // Four vertices from this frame's arena.
    void* memory = g_graFrameArena ? g_graFrameArena->allocVertex(4 * kVertexBytes, 32) : nullptr;
    if (!memory)
        return;
    u8* v = static_cast<u8*>(memory);
    v = putVertex(v, x, y, z, colour);
    v = putVertex(v, x + width, y, z, colour);
    v = putVertex(v, x, y + height, z, colour);
    putVertex(v, x + width, y + height, z, colour);
    // Whatever the program, the vertices are in the layout of pair 0.
    ctx->program = g_graUtil->programs[index];
    ctx->vertexLayout = g_graUtil->layoutIndex(0);
    ctx->draw(0.f, z, memory, kVertexBytes, 4, kDrawTriangleStrip);
}
