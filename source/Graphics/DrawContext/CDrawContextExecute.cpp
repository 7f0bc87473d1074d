// Execution of the recorded list: sorting the runs, then one executor per opcode.
#include "Graphics/DrawContext/CDrawContext.h"

#include "Core/Memory/CAsyncMemory.h"
#include "Graphics/CShaderProgram.h"
#include "Graphics/DrawContext/CDrawMesh.h"
#include "Graphics/DrawContext/DrawSort.h"

namespace {

// x + width as the 32-bit sum it always was (wrapping, never undefined), as f32.
f32 edge(i32 origin, i32 extent)
{
    // A negative extent works too: 100 and -20 wrap round in unsigned arithmetic to 80.
    return f32(i32(u32(origin) + u32(extent)));
}

} // namespace

// Runs the list through an array of pointers, so sorting reorders the pointers while the records
// stay in place. State commands lie outside the runs and keep their positions; draws outside a
// closed run keep their recording order.
void CDrawContext::execute()
{
    // Queued memory copies finish before the list is read.
    if (g_asyncMemory)
        g_asyncMemory->waitAll();
    DrawCommandStore& s = store();
    // The commands in recording order.
    m_order.resize(s.commands.size());
    for (std::size_t i = 0; i < s.commands.size(); ++i)
        m_order[i] = &s.commands[i];
    // Draws sorted within each run.
    for (const DrawSortRange& r : s.ranges)
        if (r.first < r.end && r.end <= m_order.size())
            sortDrawRun(m_order.data() + r.first, m_order.data() + r.end, r.sortType);
    // The order is fixed before this loop. A command that a completion records into this store
    // would not run, and the clearing below would drop it.
    for (DrawCommand* c : m_order) {
        executeCommand(*c);
        if (c->completion)
            c->completion(this, c->completionArgument);
    }
    // The list is emptied for the next frame.
    s.commands.clear();
    s.ranges.clear();
    m_order.clear();
    state.setDefaults();
}

// Rectangles are recorded as origin and size, but the device side takes left, top, right and
// bottom, hence the edge sums. For x 10 and width 200 the right edge is 210.
void CDrawContext::executeCommand(const DrawCommand& c)
{
    switch (c.opcode) {
    case kDrawOpDraw: executeDraw(c); break;
    case kDrawOpMesh: executeMeshDraw(c); break;
    case kDrawOpClipRect:
        storeClipRect(f32(c.rect.x), f32(c.rect.y), edge(c.rect.x, c.rect.width), edge(c.rect.y, c.rect.height));
        break;
    case kDrawOpMatrixHook: executeMatrixHook(c); break;
    case kDrawOpFlush: flushDevice(c.flush.argument, c.flush.mode); break;
    case kDrawOpStoredViewport:
        storeViewport(f32(c.rect.x), f32(c.rect.y), edge(c.rect.x, c.rect.width), edge(c.rect.y, c.rect.height));
        break;
    case kDrawOpDeviceViewport:
        applyViewport(f32(c.rect.x), f32(c.rect.y), edge(c.rect.x, c.rect.width), edge(c.rect.y, c.rect.height));
        break;
    case kDrawOpTargets: executeTargets(c); break;
    // The clear must follow the pass begin and the targets command before it, since it works on
    // the targets stored by then. Either flag is enough to call it; clearTargets tests each again.
    // Only the low eight bits of the stencil value are used.
    case kDrawOpBeginPass:
        beginPassOnDevice();
        if (c.pass.clearColorFlag || c.pass.clearDepthFlag)
            clearTargets(c.pass.clearColorFlag, c.pass.clearDepthFlag, c.pass.clearColor, c.pass.clearDepth,
                         u8(c.pass.clearStencil));
        break;
    case kDrawOpEndPass: endPassOnDevice(); break;
    default: break; // no executor: only the completion runs
    }
}

// Only stores the pointers. The device sees them at the next pass begin, so a targets command
// inside a pass does not change what is being drawn to.
void CDrawContext::executeTargets(const DrawCommand& c)
{
    for (u32 k = 0; k < kDrawColorTargets; ++k)
        colorTargets[k] = c.targets.color[k];
    depthTarget = c.targets.depth;
}

// Writes into the constant block, not to the device; bindProgram uploads the block afterwards, so
// this has to come before the bind. The world matrix is passed separately because a mesh brings
// its own in place of the recorded one.
void CDrawContext::writeMatrices(CGraConstBlock* block, const DrawMatrixBlock& m, const Mtx44& world)
{
    CShaderProgram& p = *block->program;
    p.setMatrixConstant(block, CShaderProgramBase::kView, &m.view.m[0][0]);
    p.setMatrixConstant(block, CShaderProgramBase::kProjection, &m.projection.m[0][0]);
    p.setMatrixConstant(block, CShaderProgramBase::kWorld, &world.m[0][0]);
    p.setMatrixConstant(block, CShaderProgramBase::kViewProjection, &m.viewProjection.m[0][0]);
}

// The order matters: the matrices go into the block before the bind uploads it, and the bind sets
// the program from which drawVertices takes the vertex stride.
void CDrawContext::executeDraw(const DrawCommand& c)
{
    // A draw without a constant block or program is skipped.
    CGraConstBlock* block = c.constBlock;
    if (!block || !block->program)
        return;
    // The lookup goes by sequence number, as sorting may have moved the draw away from its
    // neighbours. When no block covers the number, the constants keep the values they had.
    if (const DrawMatrixBlock* m = findMatrixBlock(matrixBlocks, c.sequence))
        writeMatrices(block, *m, m->world);
    applyState(&c.state);
    // No block of this engine has techniques: every draw is bound and issued once.
    if (!bindDrawProgram(block, c.vertexLayout, true))
        return;
    drawVertices(c.draw.primitive, c.draw.vertices, c.draw.vertexCount);
}

void CDrawContext::executeMeshDraw(const DrawCommand& c)
{
    const CDrawMesh* mesh = c.mesh.get();
    CGraConstBlock* block = mesh ? mesh->constBlock : nullptr;
    if (!block || !block->program)
        return;
    // View and projection come from the recording, the world matrix from the mesh. The mesh holds
    // it row-major as callers write it, so it is transposed for the constant.
    if (const DrawMatrixBlock* m = findMatrixBlock(matrixBlocks, c.sequence))
        writeMatrices(block, *m, transposed(mesh->world));
    applyState(&c.state);
    if (!bindDrawProgram(block, mesh->vertexLayout, true))
        return;
    drawVertices(mesh->primitive, mesh->vertices, mesh->vertexCount);
}

// Refreshes the view, projection and combined matrices of a block without drawing or binding
// anything. The world matrix is left as the block has it.
void CDrawContext::executeMatrixHook(const DrawCommand& c)
{
    CGraConstBlock* block = c.constBlock;
    const DrawMatrixBlock* m = findMatrixBlock(matrixBlocks, c.sequence);
    if (!block || !block->program || !m)
        return;
    CShaderProgram& p = *block->program;
    p.setMatrixConstant(block, CShaderProgramBase::kView, &m->view.m[0][0]);
    p.setMatrixConstant(block, CShaderProgramBase::kProjection, &m->projection.m[0][0]);
    p.setMatrixConstant(block, CShaderProgramBase::kViewProjection, &m->viewProjection.m[0][0]);
}
