// Range decodes from several threads share one scratch; its lock keeps each
// decode whole.
#include "BlockFileFixture.h"
#include "Core/Decode/BlockFile.h"

#include <gtest/gtest.h>

#include <thread>

using namespace blocktest;

TEST(BlockFileShared, ConcurrentRangeDecodesStayApart)
{
    const Bytes c = content();
    const Bytes stored = file(c);
    // Each thread has its own output buffer and its own flag, so the decoder's scratch is what
    // they share.
    auto worker = [&](u32 start, bool* ok) {
        *ok = true;
        for (u32 i = 0; i < 20; ++i) {
            // The content is 9940 bytes, so offsets stay below 8440 and 1500 bytes always fit.
            // Start 3000 with i = 6 gives 8982, which wraps to 542.
            u32 offset = (start + i * 997) % u32(c.size() - 1500);
            Bytes out(1500);
            if (decodeBlocksOnRead(stored.data(), stored.size(), out.data(), offset, 1500) != BlockStatus::Ok ||
                !std::equal(out.begin(), out.end(), c.begin() + offset))
                *ok = false;
        }
    };
    bool ok[3];
    std::thread a(worker, 0, &ok[0]), b(worker, 3000, &ok[1]), d(worker, 6000, &ok[2]);
    a.join();
    b.join();
    d.join();
    EXPECT_TRUE(ok[0] && ok[1] && ok[2]);
}
