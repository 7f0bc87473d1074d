// A file handle whose bytes are not in memory: the resource reads the file
// itself, and each texture record is read on demand by the file manager's
// checker thread when its element is first acquired.
#include "PixieTestSupport.h"

#include "Core/File/FileSystem.h"
#include "Core/FileCache/CFileCache.h"
#include "Pixie/PixieElementHolder.h"
#include "Pixie/PixieResource.h"
#include "Pixie/PixieTextureElement.h"
#include "Pixie/PxdLayout.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace pixietest;

TEST(PixieOnDemand, TexturesOfAFileNotInMemoryAreReadWhenAcquired)
{
    vwtest::TempDir dir(true);
    const std::vector<u8> bytes = fixtureBytes();
    dir.write("anim.pxd", bytes.data(), bytes.size());
    fileSystemInit(nullptr);
    g_fileCache->enabled.store(0);
    {
        FakeTextures fake;
        RefPtr<CFileHandle> h;
        g_fileMgr->open(h, "anim.pxd", 1, 1, 1, 2);
        ASSERT_TRUE(h);
        ASSERT_EQ(h->data, nullptr);
        auto r = std::make_shared<PixieResource>(h);
        ASSERT_EQ(r->elementCount, 7u);
        EXPECT_EQ(r->ownsData, 1);
        auto* t = static_cast<PixieTextureElement*>(r->elements[fx::kTexZip]);
        EXPECT_EQ(t->imageHeader, nullptr);

        // Without a holder there is no record to draw from.
        RefPtr<CGraResource> tex;
        t->getTexture(&tex);
        EXPECT_FALSE(tex);

        std::shared_ptr<PixieElementHolder> held = r->acquire(t);
        t->getTexture(&tex);
        ASSERT_TRUE(tex);
        ASSERT_EQ(fake.calls.size(), 1u);
        EXPECT_EQ(fake.calls[0].pixels, std::vector<u8>(512, 0x5A));
        EXPECT_EQ(t->acquireCount, 1); // the read's own share was given back
        tex = nullptr;
        held.reset();
        EXPECT_EQ(t->pendingRecord, nullptr);
        EXPECT_EQ(t->imageHeader, nullptr);
        EXPECT_FALSE(t->texture);
    }
    fileSystemShutdown();
}

TEST(PixieOnDemand, AHeaderClaimingMoreThanTheFileHoldsIsRefused)
{
    vwtest::TempDir dir(true);
    std::vector<u8> bytes = fixtureBytes();
    const u32 claim = 0xF0000000u;
    for (int i = 0; i < 4; ++i)
        bytes[pxd::kFileSize + i] = u8(claim >> (8 * i));
    dir.write("anim.pxd", bytes.data(), bytes.size());
    fileSystemInit(nullptr);
    g_fileCache->enabled.store(0);
    {
        RefPtr<CFileHandle> h;
        g_fileMgr->open(h, "anim.pxd", 1, 1, 1, 2);
        ASSERT_TRUE(h);
        // A heap failure armed before the resource is still armed after it
        // when nothing was allocated for the claim (the probe comes from pages).
        jn::memory::test::failNextHeapAllocations(1);
        auto r = std::make_shared<PixieResource>(h);
        void* probe = jn::memory::alloc(16, 16);
        EXPECT_TRUE(jn::memory::test::fromPages(probe));
        jn::memory::free(probe);
        jn::memory::test::failNextHeapAllocations(0);
        EXPECT_EQ(r->elementCount, 0u);
        EXPECT_EQ(r->data, nullptr);
    }
    fileSystemShutdown();
}
