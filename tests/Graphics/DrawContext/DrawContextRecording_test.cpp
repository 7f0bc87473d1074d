// Recording, runs, sorting and execution order of the draw context. No device
// is needed: draws carry an explicit constant block without a program (their
// execution draws nothing), and the order of execution is observed through
// the commands' completion callbacks.
#include "Graphics/DrawContext/CDrawContext.h"
#include "Graphics/DrawContext/CKeepAlive.h"

#include "Core/App/KeepAliveList.h"
#include "Graphics/CGraConstBlock.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <vector>

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

struct Executed {
    u32 opcode;
    u32 sequence;
    float key1;
    float key2;
    const DrawMatrixBlock* matrices;
};

class DrawContextRecording : public ::testing::Test {
protected:
    struct Note {
        DrawContextRecording* test;
        Executed what;
    };

    void SetUp() override
    {
        block = new CGraConstBlock(nullptr, false);
        block->addRef();
        ctx.constBlock.assign(block);
        ctx.reset();
    }
    void TearDown() override
    {
        ctx.reset();
        ctx.constBlock.reset();
        EXPECT_EQ(block->refCount, 1u);
        block->release();
    }
    void drawKeyed(float key1, float key2 = 0.f) { ctx.draw(key2, key1, vertices, 16, 3, kDrawTriangleList); }
    std::vector<u32> opcodes() const
    {
        std::vector<u32> out;
        for (const DrawCommand& c : ctx.store().commands)
            out.push_back(c.opcode);
        return out;
    }
    // Executes the list and answers the commands in the order they ran.
    std::vector<Executed> execute()
    {
        executed.clear();
        notes.clear();
        notes.reserve(ctx.store().commands.size());
        for (DrawCommand& c : ctx.store().commands) {
            notes.push_back({this, {c.opcode, c.sequence, c.draw.key1, c.draw.key2, nullptr}});
            c.completion = [](CDrawContext* context, void* argument) {
                Note* n = static_cast<Note*>(argument);
                Executed e = n->what;
                e.matrices = findMatrixBlock(context->matrixBlocks, e.sequence);
                n->test->executed.push_back(e);
            };
            c.completionArgument = &notes.back();
        }
        ctx.execute();
        return executed;
    }
    static std::vector<u32> sequences(const std::vector<Executed>& run)
    {
        std::vector<u32> out;
        for (const Executed& e : run)
            out.push_back(e.sequence);
        return out;
    }

    CDrawContext ctx;
    CGraConstBlock* block = nullptr;
    const float vertices[12] = {};
    std::vector<Note> notes;
    std::vector<Executed> executed;
};

TEST_F(DrawContextRecording, AScriptedFrameRecordsItsCommandsAndRunsItsDrawsInKeyOrder)
{
    CGraRenderTarget* colour = reinterpret_cast<CGraRenderTarget*>(0x1000);
    CGraRenderTarget* depth = reinterpret_cast<CGraRenderTarget*>(0x2000);
    ctx.sortType = 2;
    ctx.setColorTarget(colour, 0);
    ctx.setDepthTarget(depth);
    ctx.setViewport(0, 0, 960, 544);
    ctx.beginPass();
    drawKeyed(0.5f); // sequence 4
    drawKeyed(2.0f); // 5
    ctx.viewMatrix.m[3][0] = 7.f;
    ctx.matricesDirty = 1;
    drawKeyed(2.0f); // 6: a second matrix block
    drawKeyed(1.0f); // 7
    ctx.endPass();
    ctx.beginPass(); // the targets did not change: no second binding
    ctx.endPass();

    EXPECT_EQ(opcodes(), (std::vector<u32>{9, 11, 12, 0, 0, 0, 0, 13, 12, 13}));
    const DrawCommand& targets = ctx.store().commands[1];
    EXPECT_EQ(targets.targets.color[0], colour);
    EXPECT_EQ(targets.targets.color[1], nullptr);
    EXPECT_EQ(targets.targets.depth, depth);
    ASSERT_EQ(ctx.store().ranges.size(), 1u);
    EXPECT_EQ(ctx.store().ranges[0].sortType, 2u);
    EXPECT_EQ(ctx.store().ranges[0].first, 3u);
    EXPECT_EQ(ctx.store().ranges[0].end, 7u);
    ASSERT_EQ(ctx.matrixBlocks.size(), 2u);
    EXPECT_EQ(ctx.matrixBlocks[0].lastSequence, 5u);
    EXPECT_EQ(ctx.matrixBlocks[1].lastSequence, 10u);
    // Stored transposed: the view's translation x sits in row 0, column 3.
    EXPECT_EQ(ctx.matrixBlocks[1].view.m[0][3], 7.f);
    EXPECT_EQ(ctx.matrixBlocks[1].viewProjection.m[0][3], 7.f);

    const auto run = execute();
    EXPECT_EQ(sequences(run), (std::vector<u32>{1, 2, 3, 5, 6, 7, 4, 8, 9, 10}));
    EXPECT_EQ(run[3].key1, 2.0f);
    EXPECT_EQ(run[5].key1, 1.0f);
    EXPECT_EQ(run[6].key1, 0.5f);
    EXPECT_EQ(run[3].matrices, &ctx.matrixBlocks[0]); // sequence 5
    EXPECT_EQ(run[4].matrices, &ctx.matrixBlocks[1]); // sequence 6
    EXPECT_EQ(run[6].matrices, &ctx.matrixBlocks[0]); // sequence 4, moved last by the sort

    // The list is gone and the state is back at the defaults, not at what construction set.
    EXPECT_TRUE(ctx.store().commands.empty());
    EXPECT_TRUE(ctx.store().ranges.empty());
    EXPECT_EQ(ctx.state.depthFunc(), 1u);
    EXPECT_TRUE(execute().empty());
}

struct SortCase {
    const char* name;
    u32 sortType;
    std::vector<std::pair<float, float>> keys; // key1, key2 in recording order
    std::vector<u32> order;                    // recording indices in execution order
};

TEST_F(DrawContextRecording, EachSortTypeOrdersItsRunAndBreaksTiesByRecordingOrder)
{
    const std::vector<std::pair<float, float>> plain = {{0.5f, 0}, {2.f, 0}, {2.f, 0}, {1.f, 0}};
    const std::vector<std::pair<float, float>> twoKeys = {{1, 2}, {1, 1}, {0, 5}, {1, 1}};
    const std::vector<std::pair<float, float>> nans = {{kNaN, 0}, {1, 0}, {kNaN, 0}, {3, 0}, {-0.f, 0}, {0.f, 0}};
    const SortCase cases[] = {
        {"rising", 1, plain, {0, 3, 1, 2}},
        {"falling", 2, plain, {1, 2, 3, 0}},
        {"rising, second key", 3, twoKeys, {2, 1, 3, 0}},
        {"falling, second key", 4, twoKeys, {0, 1, 3, 2}},
        {"unsorted", 0, plain, {0, 1, 2, 3}},
        {"unknown type", 5, plain, {0, 1, 2, 3}},
        // A NaN goes after every number, NaNs in recording order; -0 equals 0.
        {"NaN rising", 1, nans, {4, 5, 1, 3, 0, 2}},
        {"NaN falling", 2, nans, {3, 1, 4, 5, 0, 2}},
        {"NaN second key", 3, {{1, kNaN}, {1, 0}, {1, kNaN}, {0, kNaN}}, {3, 1, 0, 2}},
        {"one draw", 2, {{1, 0}}, {0}},
    };
    for (const SortCase& c : cases) {
        SCOPED_TRACE(c.name);
        ctx.reset();
        ctx.sortType = c.sortType;
        ctx.beginPass();
        for (const auto& [k1, k2] : c.keys)
            drawKeyed(k1, k2);
        ctx.endPass();
        std::vector<u32> drawn;
        for (const Executed& e : execute())
            if (e.opcode == kDrawOpDraw)
                drawn.push_back(e.sequence - 2); // the pass begin is sequence 1
        EXPECT_EQ(drawn, c.order);
    }
}

TEST_F(DrawContextRecording, RunsAreClosedByStateCommandsOnly)
{
    ctx.sortType = 1;
    drawKeyed(3); // before any state command: the run from position 0
    drawKeyed(1);
    ctx.setClipRect(0, 0, 1, 1);
    ctx.setClipRect(0, 0, 2, 2); // no empty run between two state commands
    drawKeyed(5);
    ctx.sortType = 2; // the type in force when the run is closed applies to all of it
    drawKeyed(9);
    ctx.endPass();
    drawKeyed(2); // after the last state command: in no run, never sorted
    drawKeyed(8);
    const auto& ranges = ctx.store().ranges;
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0].sortType, 1u);
    EXPECT_EQ(ranges[0].first, 0u);
    EXPECT_EQ(ranges[0].end, 2u);
    EXPECT_EQ(ranges[1].sortType, 2u);
    EXPECT_EQ(ranges[1].first, 4u);
    EXPECT_EQ(ranges[1].end, 6u);
    EXPECT_EQ(sequences(execute()), (std::vector<u32>{2, 1, 3, 4, 6, 5, 7, 8, 9}));
}

TEST_F(DrawContextRecording, ViewportsAndClipRectanglesAreStoredOrAppliedByWhereTheyAreRecorded)
{
    ctx.setViewport(10, 20, 30, 40); // outside a pass: stored for the next pass begin
    ctx.setClipRect(INT_MAX, 5, 1, 6); // the right edge wraps as a 32-bit sum
    ctx.beginPass();
    ctx.setViewport(1, 2, 3, 4); // inside: applied to the device, not stored
    ctx.endPass();
    EXPECT_EQ(opcodes(), (std::vector<u32>{9, 4, 12, 10, 13}));
    execute();
    EXPECT_EQ(ctx.viewportRect.left, 10.f);
    EXPECT_EQ(ctx.viewportRect.right, 40.f);
    EXPECT_EQ(ctx.viewportRect.top, 20.f);
    EXPECT_EQ(ctx.viewportRect.bottom, 60.f);
    EXPECT_EQ(ctx.clipRect.left, float(INT_MAX));
    EXPECT_EQ(ctx.clipRect.right, float(INT_MIN));
    EXPECT_EQ(ctx.clipRect.bottom, 11.f);
}

TEST_F(DrawContextRecording, RequestsThatCannotBeExecutedAreNotRecorded)
{
    ctx.setColorTarget(reinterpret_cast<CGraRenderTarget*>(0x1000), 6); // there is no slot 6
    EXPECT_EQ(ctx.targetsDirty, 0);
    ctx.draw(0, 0, vertices, 16, 3, 7); // no primitive 7
    ctx.constBlock.reset();
    ctx.draw(0, 0, vertices, 16, 3, kDrawTriangleList); // no program: no block to draw with
    EXPECT_TRUE(ctx.store().commands.empty());
    EXPECT_EQ(block->refCount, 1u);
}

TEST_F(DrawContextRecording, StencilSettingsKeepTheLowFourBitsOfEachIndex)
{
    ctx.setStencil(0x12, 0x23, 0x34, 0x45, 0x0f, 0xf0);
    EXPECT_EQ(ctx.state.stencilFunc(), 2u);
    EXPECT_EQ(ctx.state.stencilFailOp(), 3u);
    EXPECT_EQ(ctx.state.stencilDepthFailOp(), 4u);
    EXPECT_EQ(ctx.state.stencilPassOp(), 5u);
    EXPECT_EQ(ctx.state.stencilReadMask(), 0x0fu);
    EXPECT_EQ(ctx.state.stencilWriteMask(), 0xf0u);
}

TEST_F(DrawContextRecording, AnExplicitBlockOutlivesItsListUntilTheSecondKeepAliveTick)
{
    KeepAliveList list;
    g_keepAliveList = &list;
    CGraConstBlock* own = new CGraConstBlock(nullptr, false);
    own->addRef();
    ctx.constBlock.assign(own);
    drawKeyed(1);
    ctx.constBlock.reset();
    own->release(); // the caller lets go at once
    ctx.endPass();
    execute();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(own->refCount, 1u); // only the holder is left
    tickKeepAliveList();
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(own->refCount, 1u);
    tickKeepAliveList(); // the second tick drops it (and the block with it)
    EXPECT_TRUE(list.empty());
    g_keepAliveList = nullptr;
}

} // namespace
