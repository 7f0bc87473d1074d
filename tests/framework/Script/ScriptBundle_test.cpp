/*
 * Exercises the bundle reader against files made by the bundle writer. A test builds a byte
 * buffer, installs it into a ScriptBundle, then looks chunks up by name and reads their text
 * through the returned entry. The refusal test starts from a good two-chunk file, damages one spot
 * of it and expects installation to fail and leave the bundle empty.
 */
#include "framework/Script/ScriptBundle.h"

#include "writers/ScriptBundleWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Overwrites four bytes in place, low byte first, so 0x04000001 is stored as 01 00 00 04. The
// buffer must already reach at + 4.
void putU32(Bytes& b, size_t at, u32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = u8(v >> (8 * i));
}

Bytes twoChunkBundle()
{
    return tools::writeScriptBundle({{"startup", bytesOf("a = 1")}, {"enemy_3", bytesOf("b = 22")}});
}

std::string chunkText(const ScriptBundle& bundle, const ScriptChunkEntry& e)
{
    const u8* p = bundle.chunkData(e);
    return std::string(p, p + e.size);
}

TEST(ScriptBundle, FindsChunksByExactNameInItsOwnCopy)
{
    Bytes file = tools::writeScriptBundle(
        {{"startup", bytesOf("first")}, {"startup", bytesOf("second")}, {"enemy_3", bytesOf("b = 22")}, {"", {}}});
    ScriptBundle bundle;
    ASSERT_TRUE(bundle.install(file.data(), u32(file.size())));
    std::fill(file.begin(), file.end(), 0); // the caller's buffer is not used after installation

    EXPECT_EQ(bundle.count(), 4u);
    const ScriptChunkEntry* startup = bundle.find("startup");
    ASSERT_NE(startup, nullptr);
    EXPECT_EQ(chunkText(bundle, *startup), "first"); // the first of two entries wins
    const ScriptChunkEntry* enemy = bundle.find("enemy_3");
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(chunkText(bundle, *enemy), "b = 22");
    EXPECT_EQ(bundle.find("Startup"), nullptr);
    EXPECT_EQ(bundle.find("enemy_"), nullptr);
    EXPECT_EQ(bundle.find(nullptr), nullptr);
    const ScriptChunkEntry* empty = bundle.find("");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->size, 0u);
}

TEST(ScriptBundle, EmptyBundleHasNoChunks)
{
    const Bytes file = tools::writeScriptBundle({});
    ScriptBundle bundle;
    ASSERT_TRUE(bundle.install(file.data(), u32(file.size())));
    EXPECT_EQ(bundle.count(), 0u);
    EXPECT_EQ(bundle.find("startup"), nullptr);
}

TEST(ScriptBundle, RefusesMalformedBundles)
{
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
    };
    // The offsets follow the file layout: a 4-byte count, then 64-byte entries with the size at
    // +0, the offset at +4 and a 56-byte name at +8. So 4 + 64 is where the second entry, enemy_3,
    // begins. 0x04000001 entries of 64 bytes make 0x100000040, which is just 0x40 in 32 bits.
    const Case cases[] = {
        {"no bytes at all", [](Bytes& b) { b.clear(); }},
        {"shorter than the count", [](Bytes& b) { b.resize(3); }},
        {"directory past the end", [](Bytes& b) { putU32(b, 0, 3); }},
        {"count whose directory size overflows 32 bits", [](Bytes& b) { putU32(b, 0, 0x04000001); }},
        {"count of all ones", [](Bytes& b) { putU32(b, 0, 0xffffffff); }},
        {"file cut inside the directory", [](Bytes& b) { b.resize(4 + 64 + 30); }},
        {"chunk past the data area", [](Bytes& b) { putU32(b, 4 + 64, 7); }},
        {"offset past the data area", [](Bytes& b) { putU32(b, 4 + 64 + 4, 1000); }},
        {"offset plus size wrapping 32 bits",
         [](Bytes& b) {
             // 0xfffffff0 + 0x20 is 0x100000010, which a 32-bit sum reduces to 0x10.
             putU32(b, 4 + 64 + 4, 0xfffffff0);
             putU32(b, 4 + 64, 0x20);
         }},
        {"name without terminator", [](Bytes& b) { std::memset(&b[4 + 64 + 8], 'x', 56); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes file = twoChunkBundle();
        c.damage(file);
        ScriptBundle bundle;
        // A good bundle goes in first, so the empty result below shows that a refusal clears old
        // contents, not merely that nothing was ever installed.
        const Bytes good = twoChunkBundle();
        ASSERT_TRUE(bundle.install(good.data(), u32(good.size())));
        EXPECT_FALSE(bundle.install(file.data(), u32(file.size())));
        EXPECT_EQ(bundle.count(), 0u); // the refused bundle also replaced the previous one
        EXPECT_EQ(bundle.find("startup"), nullptr);
        EXPECT_EQ(bundle.find("enemy_3"), nullptr);
    }
}

TEST(ScriptBundle, NameMayFillItsFieldWithTheTerminatorLast)
{
    // 55 characters and the terminator fill the 56-byte name field exactly.
    const std::string longest(55, 'n');
    const Bytes file = tools::writeScriptBundle({{longest, bytesOf("x = 1")}});
    ScriptBundle bundle;
    ASSERT_TRUE(bundle.install(file.data(), u32(file.size())));
    EXPECT_NE(bundle.find(longest.c_str()), nullptr);
}

} // namespace
