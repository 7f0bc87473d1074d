// The per-thread scratch streams over the frame arena.
#include "Graphics/CGraFrameArena.h"
#include "Pixie/PixieScratch.h"

#include <gtest/gtest.h>

namespace {

class PixieScratch : public ::testing::Test {
protected:
    void SetUp() override { g_graFrameArena = new CGraFrameArena(2, 1); }
    void TearDown() override
    {
        // The streams of this thread point into the arena: they go with it.
        pixieScratchForget();
        delete g_graFrameArena;
        g_graFrameArena = nullptr;
    }
    static uintptr_t at(void* p) { return reinterpret_cast<uintptr_t>(p); }
};

TEST_F(PixieScratch, RequestsAlignAndMoveToANewChunkWhenTheyReachTheEnd)
{
    pixieScratchRefill();
    u8* chunk = static_cast<u8*>(pixieScratchAllocB(128, 100));
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(at(chunk) % 128, 0u);
    // 152 bytes asked at offset 100 start at offset 128.
    EXPECT_EQ(pixieScratchAllocB(128, 152), chunk + 128);
    // Offset 384 + 65,152 ends exactly at the chunk's end: a new chunk serves it.
    u8* next = static_cast<u8*>(pixieScratchAllocB(128, 0x10000 - 384));
    EXPECT_EQ(next, chunk + 0x10000);
    EXPECT_EQ(pixieScratchAllocB(16, 16), next + 0x10000 - 384);
    // The two streams take from different arena kinds.
    u8* vertices = static_cast<u8*>(pixieScratchAllocA(128, 96));
    ASSERT_NE(vertices, nullptr);
    EXPECT_GE(vertices, g_graFrameArena->vertexSlotBase[0]);
    EXPECT_LT(vertices, g_graFrameArena->vertexSlotBase[0] + g_graFrameArena->vertexSlotSize);
}

TEST_F(PixieScratch, ExhaustionAndOversizeRequestsGiveNull)
{
    pixieScratchRefill();
    // No chunk holds a request this large; the stream stays usable.
    EXPECT_EQ(pixieScratchAllocB(128, 0x10000), nullptr);
    EXPECT_NE(pixieScratchAllocB(128, 64), nullptr);
    // The 1 MB index slot holds 16 chunks; then the frame has no more.
    int served = 0;
    while (pixieScratchAllocB(128, 0x8000 + 1) && served < 100)
        ++served;
    EXPECT_LT(served, 100);
    EXPECT_EQ(pixieScratchAllocB(128, 16), nullptr);
    // The next frame's slot serves again.
    g_graFrameArena->advance(true);
    pixieScratchRefill();
    EXPECT_NE(pixieScratchAllocB(128, 16), nullptr);
}

TEST_F(PixieScratch, NoArenaGivesNull)
{
    delete g_graFrameArena;
    g_graFrameArena = nullptr;
    pixieScratchRefill();
    EXPECT_EQ(pixieScratchAllocA(128, 96), nullptr);
    EXPECT_EQ(pixieScratchAllocB(128, 96), nullptr);
}

} // namespace
