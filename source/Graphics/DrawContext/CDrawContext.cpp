/*
 * Records drawing as commands in the current store. Settings wait in the context's fields until
 * draw, beginPass or another operation copies them into a record from appendCommand, so setting a
 * field later leaves recorded commands alone. appendCommand also numbers the record, ends the run
 * of sortable draws at a state command and ties the record to the matrices in force. reset starts
 * a recording, and execute consumes it.
 */
#include "Graphics/DrawContext/CDrawContext.h"

#include "Core/App/KeepAliveList.h"
#include "Graphics/CShaderProgram.h"
#include "Graphics/DrawContext/CKeepAlive.h"

#include <algorithm>

namespace {

Mtx44 identity()
{
    Mtx44 m{};
    for (int i = 0; i < 4; ++i)
        m.m[i][i] = 1.f;
    return m;
}

} // namespace

CDrawContext::CDrawContext()
    : viewMatrix(identity()), projectionMatrix(identity()), worldMatrix(identity()), currentStore(&stores[0])
{
    // The settings below go on top of the defaults; execute later puts back setDefaults alone.
    state.setDefaults();
    state.setDepthFunc(RenderStateBits::kCompareAlways);
    state.setStencilRef(0);
    state.setStencilFunc(RenderStateBits::kCompareAlways);
    state.setStencilFailOp(RenderStateBits::kOpKeep);
    state.setStencilDepthFailOp(RenderStateBits::kOpKeep);
    state.setStencilPassOp(RenderStateBits::kOpKeep);
    state.setStencilReadMask(0xff);
    state.setStencilWriteMask(0xff);
    state.setDepthWrite(1);
    matrixBlocks.reserve(128);
    reserveCommands(256);
}

CDrawContext::~CDrawContext() = default;

void CDrawContext::setColorTarget(CGraRenderTarget* target, u32 slot)
{
    if (slot >= kDrawColorTargets)
        return;
    requestedColorTargets[slot] = target;
    targetsDirty = 1;
}

void CDrawContext::setDepthTarget(CGraRenderTarget* target)
{
    requestedDepthTarget = target;
    targetsDirty = 1;
}

void CDrawContext::setClearFlags(u8 color, u8 depth)
{
    clearColorFlag = color;
    clearDepthFlag = depth;
}

void CDrawContext::emitTargets()
{
    if (targetsDirty) {
        // The whole set is recorded, empty slots included, because executing the command replaces
        // every slot. The pointers are not counted, so the targets must live until then.
        DrawCommand* c = appendCommand(kDrawOpTargets);
        std::copy(std::begin(requestedColorTargets), std::end(requestedColorTargets), c->targets.color);
        c->targets.depth = requestedDepthTarget;
    }
    targetsDirty = 0;
}

void CDrawContext::beginPass()
{
    // Targets go first: executing them only stores the pointers, which the pass begin then binds.
    emitTargets();
    DrawCommand* c = appendCommand(kDrawOpBeginPass);
    c->pass = {clearColor, clearDepth, clearStencil, clearColorFlag, clearDepthFlag};
    clearColorFlag = clearDepthFlag = 0;
    store().passOpen = 1;
}

void CDrawContext::endPass()
{
    appendCommand(kDrawOpEndPass);
    store().passOpen = 0;
}

void CDrawContext::setViewport(i32 x, i32 y, i32 width, i32 height)
{
    // The choice is made by the pass state at recording time, not when the list runs.
    DrawCommand* c = appendCommand(store().passOpen ? kDrawOpDeviceViewport : kDrawOpStoredViewport);
    c->rect = {x, y, width, height};
}

void CDrawContext::setClipRect(i32 x, i32 y, i32 width, i32 height)
{
    DrawCommand* c = appendCommand(kDrawOpClipRect);
    c->rect = {x, y, width, height};
}

void CDrawContext::setStencil(u32 func, u32 failOp, u32 depthFailOp, u32 passOp, u8 readMask, u8 writeMask)
{
    state.setStencilFunc(func & 15);
    state.setStencilFailOp(failOp & 15);
    state.setStencilDepthFailOp(depthFailOp & 15);
    state.setStencilPassOp(passOp & 15);
    state.setStencilReadMask(readMask);
    state.setStencilWriteMask(writeMask);
}

void CDrawContext::draw(f32 key2, f32 key1, const void* vertices, u32, u32 vertexCount, u32 primitive)
{
    if (primitive > kDrawPrimitiveLast)
        return;
    // The block comes first: a draw that gets none is not recorded at all,
    // rather than left in the list with nothing to draw with.
    CGraConstBlock* block = nullptr;
    if (constBlock) {
        // The explicit block brings its own program, so the context's program, textures and
        // sampler mode are not read. The added reference is the one the record adopts below.
        block = constBlock.get();
        block->addRef();
        // Alive one frame longer than the list, whatever the caller does with its own reference.
        addKeepAlive(g_keepAliveList, block, 1);
    } else {
        if (!program)
            return;
        CGraConstBlock::create(block, program);
        if (!block)
            return;
        // Slots the program does not have are left out, and the block never gets more than the
        // context's 16.
        const u32 slots = std::min(program->textureSlotCount, kTextureSlots);
        for (u32 i = 0; i < slots; ++i) {
            block->setTexture(i, textures[i].get());
            block->textures[i].filter = samplerFilter;
            block->textures[i].address = samplerAddress;
        }
    }
    DrawCommand* c = appendCommand(kDrawOpDraw);
    // The keys are stored as key1, key2 although the parameters come the other way round. Only the
    // vertex pointer is kept, not a copy of the data.
    c->draw = {key1, key2, primitive, vertices, vertexCount};
    c->state = state;
    c->adoptConstBlock(block);
    c->vertexLayout = vertexLayout;
}

void CDrawContext::reset()
{
    DrawCommandStore& s = store();
    s.commands.clear();
    s.ranges.clear();
    // This must return to 0 with the list; a start beyond the new count would make closeSortRange
    // record no run.
    s.rangeFirst = 0;
    s.passOpen = 0;
    for (RefPtr<CGraResource>& t : textures)
        t.reset();
    program.reset();
    matricesDirty = 1;
    matrixBlocks.clear();
    pushMatrixBlock();
}

void CDrawContext::reserveCommands(u32 count)
{
    store().commands.reserve(count);
}

DrawCommand* CDrawContext::appendCommand(u32 opcode)
{
    // State commands belong to no run, so sorting cannot carry a draw across one. With draws at 0,
    // 1 and 2 and a state command at 3, the run is 0 to 3 (end excluded) and the next one starts
    // at 4.
    DrawCommandStore& s = store();
    // A state command closes the run of sorted draws before it.
    const bool stateCommand = opcode > kDrawOpLastUnsorted;
    if (stateCommand)
        closeSortRange();
    // The new record at the end of the list.
    DrawCommand& c = s.commands.emplace_back();
    const u32 count = u32(s.commands.size());
    // Numbers start at 1 and stay with the record, so a draw moved by sorting still finds the
    // matrices it was recorded with.
    c.sequence = count;
    pushMatrixBlock();
    // A state command starts a new run.
    if (stateCommand)
        s.rangeFirst = count;
    c.opcode = opcode;
    c.completion = nullptr;
    return &c;
}

void CDrawContext::closeSortRange()
{
    DrawCommandStore& s = store();
    const u32 count = u32(s.commands.size());
    // Two state commands in a row leave no draws between them, and no empty run is stored.
    if (s.rangeFirst < count)
        s.ranges.push_back({sortType, s.rangeFirst, count});
}

void CDrawContext::pushMatrixBlock()
{
    const u32 count = u32(store().commands.size());
    // One block serves consecutive commands. If commands 1 to 3 share matrices and matricesDirty
    // is set before the fourth, a new block is made for number 4. A matrix changed without the
    // flag goes unnoticed here.
    if (matricesDirty || matrixBlocks.empty()) {
        matricesDirty = 0;
        matrixBlocks.push_back(DrawMatrixBlock::make(count, viewMatrix, projectionMatrix, worldMatrix));
    } else {
        matrixBlocks.back().lastSequence = count;
    }
}
