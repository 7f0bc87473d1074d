/*
 * Checks how three kinds of resource file turn loaded bytes into something usable: animation data
 * handed to the Pixie manager, images made into textures, and raw data kept as an aligned copy.
 * Each test writes its input into the generated gamedata folder, requests it through the resource
 * manager and steps frames until the file is ready or has failed. Results are then looked up by id
 * in the global tables as well as on the file itself. The fixtures build on ResourceWorld and add
 * the globals those files register with, so the order of set-up and tear-down matters.
 */
#include "framework/ResourceFiles/CCharaAnimFile.h"
#include "framework/ResourceFiles/CRawDataFile.h"
#include "framework/ResourceFiles/CTextureFile.h"

#include "../Resource/ResourceTestWorld.h"
#include "Core/Memory/juniper/base/jnLog.h"
#include "Core/Pack/CMemPack.h"
#include "Graphics/Texture/CGraTextureMgr.h"
#include "Pixie/PixieMgr.h"
#include "Pixie/PixieNameKey.h"
#include "Pixie/PixieResource.h"
#include "Pixie/PixieSystem.h"
#include "framework/GraResTable/CGraResTable.h"
#include "writers/ImageWriters.h"
#include "writers/LzsWriter.h"
#include "writers/PackWriter.h"
#include "writers/PxdWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

class ResourceFilesTest : public restest::ResourceWorld {
protected:
    void SetUp() override
    {
        ResourceWorld::SetUp();
        g_graResTable = new CGraResTable;
    }
    void TearDown() override
    {
        // The table is gone and its pointer null before the base deletes the manager, so files
        // still registered at that point are destroyed without a table.
        delete g_graResTable;
        g_graResTable = nullptr;
        ResourceWorld::TearDown();
    }

    // Steps until the resource manager has purged what has no references.
    void purge()
    {
        // Three steps are needed: the animation test below still finds its data after two and
        // loses it on the third.
        for (int i = 0; i < 3; ++i)
            step();
    }
};

std::vector<u8> pxdWithList()
{
    tools::PxdFile file;
    // A list naming the file's one texture (element index 1).
    file.elements.push_back(tools::PxdList{"frames", {1}});
    // 2 x 2 texels at 4 bytes each make the 16 bytes of pixels.
    file.textures.push_back(tools::pxdTexture32("tex", 2, 2, std::vector<u8>(16, 0xff)));
    return tools::writePxd(file);
}

TEST_F(ResourceFilesTest, AnimationFilesReachThePixieManagerAndLeaveThreeFramesAfterRelease)
{
    ASSERT_EQ(pixieInit(nullptr), 0);
    const std::vector<u8> pxd = pxdWithList();
    // The same bytes are stored twice, compressed inside a pack and plain as a loose file, so both
    // routes can be compared with one expected result.
    writeData("char_lzs.arc", tools::writePack({{"12.lzs", tools::writeLzs(pxd)}}, false));
    writeData("ch5.pxd", pxd);
    RefPtr<CMemPack> pack;
    g_fileMgr->openPack(pack, "gamedata/char_lzs.arc", 1, 1, 0);
    ASSERT_TRUE(pack);
    // The pack has to be ready before it is put in the slot that the compressed file is read from.
    ASSERT_TRUE(stepUntil([&] { return pack->isReady(); }));
    g_fileMgr->setPack(pack.get(), CCharaAnimFile::kAnimationPackSlot);

    struct Case {
        i32 id;
        bool isLzs;
        std::string name;
    };
    for (const Case& c : {Case{12, true, "12.lzs"}, Case{5, false, "ch5.pxd"}}) {
        SCOPED_TRACE(c.name);
        auto* file = new CCharaAnimFile(c.id, c.isLzs);
        EXPECT_EQ(file->compressed, c.isLzs ? 1 : 0);
        EXPECT_EQ(file->archiveIndex, c.isLzs ? 1 : -1);
        ASSERT_TRUE(g_resourceMgr->request(c.name.c_str(), file));
        // Stopping on failure as well lets the assertion below report it at once instead of after
        // 5000 steps.
        ASSERT_TRUE(stepUntil([&] { return file->state == kResourceReady || file->failed(); }));
        ASSERT_EQ(file->state, kResourceReady);

        PixieResource* resource = g_pixieMgr->findResource(c.id);
        ASSERT_NE(resource, nullptr);
        // The manager got the decoded bytes, whole.
        ASSERT_EQ(resource->dataSize, pxd.size());
        // The size was asserted first because this compares pxd.size() bytes without knowing where
        // the resource's data ends.
        EXPECT_TRUE(std::equal(pxd.begin(), pxd.end(), resource->data));
        EXPECT_NE(resource->findElement(makeNameKey("frames")), nullptr);
        // An exact match also shows that the id of the previous round has left the list.
        EXPECT_EQ(g_graResTable->loadedAnimationIds, std::vector<i32>{c.id});

        // Dropping the count by hand makes the file purgeable. The pointer is not used after this,
        // since the manager may delete the file in the steps that follow.
        file->refs = 0;
        step();
        step();
        EXPECT_NE(g_pixieMgr->findResource(c.id), nullptr);
        step();
        EXPECT_EQ(g_pixieMgr->findResource(c.id), nullptr);
        EXPECT_TRUE(g_graResTable->loadedAnimationIds.empty());
    }
    // The slot is emptied before the local reference goes, so it does not name a pack this test
    // has let go.
    g_fileMgr->setPack(nullptr, CCharaAnimFile::kAnimationPackSlot);
    pack.reset();
    pixieShutdown();
}

class TextureFileTest : public ResourceFilesTest {
protected:
    void SetUp() override
    {
        ResourceFilesTest::SetUp();
        g_textureMgr = new CGraTextureMgr;
    }
    void TearDown() override
    {
        // The base goes first here: it destroys the remaining files, and the textures they hold,
        // while the texture manager still exists.
        ResourceFilesTest::TearDown();
        delete g_textureMgr;
        g_textureMgr = nullptr;
    }

    // Requests a file and steps until it settles. The manager owns the result, so callers must not
    // delete it. The checks are EXPECTs because a gtest ASSERT cannot be used in a function that
    // returns a value.
    CTextureFile* load(i32 id, const char* name)
    {
        auto* file = new CTextureFile(id);
        EXPECT_TRUE(g_resourceMgr->request(name, file));
        EXPECT_TRUE(stepUntil([&] { return file->state == kResourceReady || file->failed(); }));
        // Nothing runs the deferred releases here: let textures go at once.
        if (file->texture)
            file->texture->destroyImmediately = 1;
        return file;
    }
};

TEST_F(TextureFileTest, AnImageBecomesATextureFoundByItsId)
{
    const std::vector<u8> pixels(4 * 2 * 4, 0x80);
    writeData("icon.tga", tools::writeTga32(4, 2, pixels));
    writeData("wide.tga", tools::writeTga32(8, 1, std::vector<u8>(8 * 4, 0x10)));

    CTextureFile* file = load(10, "icon.tga");
    ASSERT_EQ(file->state, kResourceReady);
    ASSERT_TRUE(file->texture);
    EXPECT_EQ(file->width, 4u);
    EXPECT_EQ(file->height, 2u);
    EXPECT_FALSE(file->file); // dropped once the texture was made
    EXPECT_EQ(file->data, nullptr); // and with it the bytes it held
    EXPECT_EQ(g_graResTable->getTexture(10), file->texture);

    // Purged, then requested again under the same id: the new texture takes the id.
    file->refs = 0;
    // After this the old file pointer must not be read; what is left to check is the table's entry
    // for the id.
    purge();
    EXPECT_FALSE(g_graResTable->getTexture(10));
    CTextureFile* again = load(10, "wide.tga");
    ASSERT_TRUE(again->texture);
    EXPECT_EQ(g_graResTable->getTexture(10), again->texture);
    // The first image was 4 wide, so 8 proves that the second one was loaded and not an old
    // texture found again.
    EXPECT_EQ(again->width, 8u);
}

// An image the reader refuses leaves no texture, and the warning names the
// file it came from: a cut image's pixels run past its end.
TEST_F(TextureFileTest, AnUnreadableImageLeavesNoTextureButIsReadyAndIsNamed)
{
    std::vector<u8> cut = tools::writeTga32(8, 8, std::vector<u8>(8 * 8 * 4, 0x40));
    // The front half keeps the header, which still announces 8 by 8. The three bytes of bad.tga,
    // by contrast, are too few even for a header.
    cut.resize(cut.size() / 2);
    const std::pair<const char*, std::vector<u8>> images[] = {{"bad.tga", {1, 2, 3}}, {"cut.tga", cut}};
    i32 id = 11;
    for (const auto& [name, bytes] : images) {
        SCOPED_TRACE(name);
        writeData(name, bytes);
        // The sink must be open before the load, because the warning is written while the load
        // steps. It is closed again afterwards so that later output is unaffected.
        jn::base::setSinkMask(2, jn::base::kSinkStderr);
        testing::internal::CaptureStderr();
        CTextureFile* file = load(id, name);
        const std::string log = testing::internal::GetCapturedStderr();
        jn::base::setSinkMask(2, 0);
        // Ready says only that loading has finished; code that waits for it must still check that
        // there is a texture.
        EXPECT_EQ(file->state, kResourceReady);
        EXPECT_FALSE(file->texture);
        EXPECT_EQ(file->width, 0u);
        EXPECT_EQ(file->height, 0u);
        EXPECT_FALSE(g_graResTable->getTexture(id));
        EXPECT_NE(log.find(name), std::string::npos) << log;
        ++id;
    }
}

TEST_F(ResourceFilesTest, RawDataIsA16AlignedCopyThatOutlivesTheFile)
{
    // An odd size leaves a tail after the last full 16-byte block (1001 = 62 * 16 + 9), so a copy
    // made in whole blocks would show. The pattern repeats only after 256 bytes, which exposes
    // shifted data.
    std::vector<u8> bytes(1001);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = u8(i * 7);
    writeData("font.plf", bytes);
    auto* file = new CRawDataFile;
    ASSERT_TRUE(g_resourceMgr->request("font.plf", file));
    ASSERT_TRUE(stepUntil([&] { return file->state == kResourceReady || file->failed(); }));
    ASSERT_EQ(file->state, kResourceReady);
    ASSERT_NE(file->copy, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(file->copy) % 16, 0u);
    EXPECT_FALSE(file->file);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), file->copy));
    // The resource's bytes are the copy's once the file is gone.
    EXPECT_EQ(file->data, file->copy);
}

} // namespace
