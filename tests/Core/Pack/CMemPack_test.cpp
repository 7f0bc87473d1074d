// Memory packs read through the file manager (without its checker thread).
#include "Core/File/FileMgrFixture.h"
#include "Core/Pack/CMemPack.h"

#include "support/TempDir.h"
#include "writers/PackWriter.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>

using tools::PackFile;
using vwtest::ManualFileMgr;

namespace {

std::vector<u8> bytesOf(const std::string& s) { return std::vector<u8>(s.begin(), s.end()); }

class MemPacks : public testing::Test {
protected:
    RefPtr<CMemPack> load(const std::string& file, const std::vector<u8>& bytes)
    {
        dir.write(file, bytes.data(), bytes.size());
        RefPtr<CMemPack> pack;
        g_fileMgr->openPack(pack, file.c_str(), 1, 1, 0);
        files.drain();
        return pack;
    }

    vwtest::TempDir dir{true};
    ManualFileMgr files;
};

// Unsorted names, so the parser's sort moves entries and ids.
std::vector<PackFile> sampleFiles(size_t count)
{
    const char* names[] = {"zeta.lzs", "alpha.ogg", "mid.bin", "beta.dat", "omega.pxd"};
    std::vector<PackFile> v;
    for (size_t i = 0; i < count; ++i)
        v.push_back({names[i], bytesOf(std::string("content of ") + names[i]), static_cast<u16>(500 + 7 * i)});
    return v;
}

TEST_F(MemPacks, BothKindsWithOddAndEvenCountsServeEveryEntry)
{
    for (bool withIds : {false, true}) {
        for (size_t count : {3u, 4u}) {
            std::vector<PackFile> in = sampleFiles(count);
            RefPtr<CMemPack> pack = load("gamedata/pack.arc", tools::writePack(in, withIds));
            ASSERT_TRUE(pack);
            ASSERT_TRUE(pack->isReady()) << withIds << " " << count;
            EXPECT_EQ(pack->entryCount(), count);
            for (size_t i = 0; i < count; ++i) {
                std::string upper = in[i].name;
                for (char& c : upper)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                SCOPED_TRACE(upper);
                ASSERT_TRUE(pack->contains(upper.c_str()));
                EXPECT_EQ(pack->sizeByName(upper.c_str()), in[i].bytes.size());
                EXPECT_EQ(0, std::memcmp(pack->dataByName(upper.c_str()), in[i].bytes.data(), in[i].bytes.size()));
                i32 id = withIds ? in[i].id : static_cast<i32>(i);
                EXPECT_EQ(pack->idByName(in[i].name.c_str()), id) << "the id from the file, not the sorted place";
                EXPECT_EQ(pack->dataById(static_cast<u16>(id)), pack->dataByName(in[i].name.c_str()));
                EXPECT_EQ(pack->sizeById(static_cast<u16>(id)), in[i].bytes.size());
            }
            EXPECT_FALSE(pack->contains("absent.bin"));
            EXPECT_EQ(pack->dataByName("absent.bin"), nullptr);
            EXPECT_EQ(pack->sizeByName("absent.bin"), 0u);
            EXPECT_EQ(pack->idByName("absent.bin"), -1);
            EXPECT_EQ(pack->dataById(999), nullptr);
            EXPECT_EQ(pack->sizeById(999), 0u);
        }
    }
}

TEST_F(MemPacks, LongNamesAreFoundByTheirFirstFortyCharactersUpToFortySeven)
{
    const std::string stored(40, 'n');
    RefPtr<CMemPack> pack = load("gamedata/long.arc", tools::writePack({{stored, bytesOf("x"), 0}}, false));
    ASSERT_TRUE(pack->isReady());
    EXPECT_TRUE(pack->contains(stored.c_str()));
    for (size_t length = 41; length <= 47; ++length)
        EXPECT_TRUE(pack->contains((stored + std::string(length - 40, 'q')).c_str())) << length;
    EXPECT_FALSE(pack->contains((stored + std::string(8, 'q')).c_str())) << 48;
}

void putU32(std::vector<u8>& v, size_t at, u32 x)
{
    for (int i = 0; i < 4; ++i)
        v[at + i] = static_cast<u8>(x >> (8 * i));
}

TEST_F(MemPacks, MalformedPacksStayUnready)
{
    std::vector<u8> good = tools::writePack(sampleFiles(3), true);
    const size_t directory = 16 + 2 * 3 + 2;
    const struct {
        const char* what;
        std::vector<u8> bytes;
    } cases[] = {
        {"under 16 bytes", std::vector<u8>(good.begin(), good.begin() + 12)},
        {"header only", std::vector<u8>(good.begin(), good.begin() + 16)},
        {"bad magic", [&] { auto v = good; v[5] = 'X'; return v; }()},
        {"no entries", [&] { auto v = good; putU32(v, 8, 0); return v; }()},
        {"directory past the end", [&] { auto v = good; putU32(v, 8, 1000); return v; }()},
        {"48 x count wraps", [&] { auto v = good; putU32(v, 8, 0x05555556u); return v; }()},
        {"entry past the end", [&] { auto v = good; putU32(v, directory + 48 + 44, 0x7FFFFFF0u); return v; }()},
        {"entry size wraps", [&] { auto v = good; putU32(v, directory + 40, 0xFFFFFFF0u); return v; }()},
    };
    for (const auto& c : cases) {
        RefPtr<CMemPack> pack = load("gamedata/bad.arc", c.bytes);
        ASSERT_TRUE(pack) << c.what;
        EXPECT_FALSE(pack->isReady()) << c.what;
        EXPECT_EQ(pack->entryCount(), 0u) << c.what;
        EXPECT_FALSE(pack->contains("zeta.lzs")) << c.what;
        EXPECT_EQ(pack->dataById(0), nullptr) << c.what;
    }
}

TEST_F(MemPacks, PackWhoseReadFailedIsNeverParsed)
{
    std::vector<u8> bytes = tools::writePack(sampleFiles(3), false);
    dir.write("gamedata/shrunk.arc", bytes.data(), bytes.size());
    RefPtr<CFileHandle> blocker;
    g_fileMgr->open(blocker, "gamedata/shrunk.arc", 1, 1, 0, 2);
    // Hold ring 0 while the pack's read is queued, then shrink the file under it.
    g_fileMgr->enqueueSeek(blocker.get(), 0, 2, nullptr, nullptr, 0, true);
    RefPtr<CMemPack> pack;
    g_fileMgr->openPack(pack, "gamedata/shrunk.arc", 1, 1, 0);
    std::filesystem::resize_file("gamedata/shrunk.arc", bytes.size() - 4);
    u8 byte;
    g_fileMgr->enqueueRead(blocker.get(), 1, &byte, 2, nullptr, nullptr, 0);
    files.drain();
    EXPECT_FALSE(pack->isReady());
    EXPECT_FALSE(pack->contains("zeta.lzs"));
}

TEST_F(MemPacks, PackDroppedBeforeItsReadRanLeavesNothingBehind)
{
    std::vector<u8> bytes = tools::writePack(sampleFiles(4), true);
    dir.write("gamedata/early.arc", bytes.data(), bytes.size());
    RefPtr<CFileHandle> blocker;
    g_fileMgr->open(blocker, "gamedata/early.arc", 1, 1, 0, 2);
    g_fileMgr->enqueueSeek(blocker.get(), 0, 2, nullptr, nullptr, 0, true);
    {
        RefPtr<CMemPack> pack;
        g_fileMgr->openPack(pack, "gamedata/early.arc", 1, 1, 0);
        ASSERT_TRUE(pack);
    }
    // The read and the parser must not touch the freed pack now.
    u8 byte;
    g_fileMgr->enqueueRead(blocker.get(), 1, &byte, 2, nullptr, nullptr, 0);
    files.drain();
}

TEST_F(MemPacks, OpenInPacksTakesTheLowestSlotAndKeepsThePackAliveForItsHandle)
{
    RefPtr<CMemPack> low = load("gamedata/low.arc", tools::writePack({{"shared.bin", bytesOf("from low"), 0}}, false));
    RefPtr<CMemPack> high = load("gamedata/high.arc",
        tools::writePack({{"shared.bin", bytesOf("from high"), 0}, {"only.bin", bytesOf("only high"), 0}}, false));
    g_fileMgr->setPack(high.get(), 3);
    g_fileMgr->setPack(low.get(), 1);

    RefPtr<CFileHandle> any;
    g_fileMgr->openInPacks(any, "SHARED.bin", false, -1);
    ASSERT_TRUE(any);
    EXPECT_EQ(any->getState(), FileHandleState_Resident);
    EXPECT_EQ(0, std::memcmp(any->data, "from low", 8));

    RefPtr<CFileHandle> pinned;
    g_fileMgr->openInPacks(pinned, "shared.bin", false, 3);
    ASSERT_TRUE(pinned);
    EXPECT_EQ(0, std::memcmp(pinned->data, "from high", 9));
    RefPtr<CFileHandle> none;
    g_fileMgr->openInPacks(none, "only.bin", false, 1);
    EXPECT_FALSE(none);
    g_fileMgr->openInPacks(none, "only.bin", false, 7);
    EXPECT_FALSE(none) << "an empty slot";

    RefPtr<CFileHandle> copy;
    g_fileMgr->openInPacks(copy, "only.bin", true, -1);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->ownsBuffer);
    EXPECT_EQ(0, std::memcmp(copy->data, "only high", 9));

    // Replacing the slot and dropping every other reference leaves the handle's bytes in place.
    g_fileMgr->setPack(nullptr, 1);
    low.reset();
    EXPECT_EQ(0, std::memcmp(any->data, "from low", 8));
    any.reset();
    g_fileMgr->poll(false);
    g_fileMgr->setPack(nullptr, 3);
}

} // namespace
