/*
 * Checks the frame arena, which hands out vertex and index memory from three rotating slots.
 * Requests fill a slot in order until one no longer fits; advance clears the counts and, when told
 * to, steps to the next slot.
 */
#include "Graphics/CGraFrameArena.h"

#include <gtest/gtest.h>

namespace {

constexpr u32 kSlot = 2u << 20;

TEST(FrameArena, ExactFitSucceedsAndOneByteOverFailsUntilTheNextAdvance)
{
    CGraFrameArena arena(2, 5);
    EXPECT_NE(arena.allocVertex(kSlot - 16, 16), nullptr);
    EXPECT_NE(arena.allocVertex(16, 16), nullptr); // ends exactly at 2 MB
    EXPECT_EQ(arena.allocVertex(1, 1), nullptr);
    arena.advance(true);
    // Larger than a whole slot, so it fails even in an empty one.
    EXPECT_EQ(arena.allocVertex(kSlot + 1, 1), nullptr);
    EXPECT_EQ(arena.allocVertex(16, 16), nullptr); // the failure sticks within the frame
    arena.advance(true);
    EXPECT_EQ(arena.allocVertex(16, 16), arena.vertexSlotBase[2]);
}

TEST(FrameArena, SlotsRotateAndRequestsAreAligned)
{
    CGraFrameArena arena(2, 5);
    EXPECT_EQ(arena.vertexSlotBase[1] - arena.vertexSlotBase[0], std::ptrdiff_t(kSlot));
    EXPECT_EQ(arena.indexSlotBase[2] - arena.indexSlotBase[0], std::ptrdiff_t(2 * (5u << 20)));
    u8* a = static_cast<u8*>(arena.allocVertex(100, 32));
    u8* b = static_cast<u8*>(arena.allocVertex(96, 32));
    EXPECT_EQ(a, arena.vertexSlotBase[0]);
    // The first request's 100 bytes are rounded up to the next multiple of 32, which is 128.
    EXPECT_EQ(b - a, 128);
    arena.advance(true);
    EXPECT_EQ(arena.allocVertex(8, 8), arena.vertexSlotBase[1]);
    arena.advance(false); // no step: the same slot, counts cleared
    EXPECT_EQ(arena.allocIndex(12, 32), arena.indexSlotBase[1]);
    arena.advance(true);
    arena.advance(true);
    EXPECT_EQ(arena.currentSlot, 0);
}

TEST(FrameArena, HugeRequestsDoNotWrapIntoTheSlot)
{
    CGraFrameArena arena(2, 5);
    ASSERT_NE(arena.allocVertex(64, 16), nullptr);
    // Added to the 64 bytes in use, this size wraps to 31 in 32 bits and would seem to fit.
    EXPECT_EQ(arena.allocVertex(0xffffffffu - 32, 16), nullptr);
    arena.advance(true);
    ASSERT_NE(arena.allocIndex(64, 16), nullptr);
    // Rounding up to this alignment gives 2 GB, far past the 5 MB slot.
    EXPECT_EQ(arena.allocIndex(16, 0x80000000u), nullptr);
}

TEST(FrameArena, ZeroMegabyteSlotsRefuseEveryRequest)
{
    CGraFrameArena arena(0, 0);
    EXPECT_EQ(arena.allocVertex(1, 1), nullptr);
    EXPECT_EQ(arena.allocIndex(1, 1), nullptr);
    EXPECT_NE(arena.vertexSlotBase[0], nullptr); // the vertex block is still made, 1 MB long
}

} // namespace
