/*
 * Follows resources through the manager from request to deletion: names and lookup, plain and
 * compressed files, failures, the delayed purge and entries of a pack. The tests hand new objects
 * to g_resourceMgr, drive it with step or stepUntil, and read the object's state and the counters.
 * An object for which request returns true belongs to the manager, which deletes it; a rejected
 * one stays with the caller. Tests change refs by hand to act as holders that let go or come back.
 */
#include "ResourceTestWorld.h"

#include "Core/Memory/juniper/base/jnLog.h"
#include "Core/File/FileMgr.h"
#include "Core/Pack/CMemPack.h"
#include "writers/LzsWriter.h"
#include "writers/PackWriter.h"

#include <gtest/gtest.h>

#include <string>

using restest::Counters;
using restest::CRawTestResource;

namespace {

class ResourceMgrTest : public restest::ResourceWorld {};

std::vector<u8> bytesOf(const std::string& s) { return std::vector<u8>(s.begin(), s.end()); }

} // namespace

TEST_F(ResourceMgrTest, RequestAndFind)
{
    Counters& c = counters;
    auto* first = new CRawTestResource(&c);
    auto* second = new CRawTestResource(&c);
    // With a null object request can only look the name up; nothing is registered, so the next
    // call with this name still succeeds.
    EXPECT_FALSE(g_resourceMgr->request("a.dat", nullptr));
    EXPECT_TRUE(g_resourceMgr->request("a.dat", first));
    EXPECT_EQ(first->state, kResourceRequested);
    // The second request finds the live one and hands it the reference.
    EXPECT_FALSE(g_resourceMgr->request("a.dat", second));
    EXPECT_EQ(first->refs, 2);
    EXPECT_EQ(second->state, kResourceNone);
    delete second;

    // 31 characters and the terminating zero fill the 32 bytes exactly, which makes this the
    // longest name that can be found.
    const std::string name31(31, 'n');
    auto* longest = new CRawTestResource(&c);
    ASSERT_TRUE(g_resourceMgr->request(name31.c_str(), longest));
    EXPECT_EQ(g_resourceMgr->find(name31.c_str()), longest);
    // All 32 bytes count: a prefix or a longer name does not match.
    EXPECT_EQ(g_resourceMgr->find(name31.substr(0, 30).c_str()), nullptr);
    EXPECT_EQ(g_resourceMgr->find((name31 + "x").c_str()), nullptr);
    EXPECT_EQ(g_resourceMgr->find("a.da"), nullptr);

    // A resource whose count fell to 0 is invisible, and its name can be requested anew.
    first->refs = 0;
    EXPECT_EQ(g_resourceMgr->find("a.dat"), nullptr);
    auto* again = new CRawTestResource(&c);
    EXPECT_TRUE(g_resourceMgr->request("a.dat", again));
    // No update has run since refs fell to 0, so the manager still holds first under the same
    // name, and find has to pass over it.
    EXPECT_EQ(g_resourceMgr->find("a.dat"), again);
}

TEST_F(ResourceMgrTest, NamesOfThirtyTwoCharactersFail)
{
    Counters& c = counters;
    auto* r = new CRawTestResource(&c);
    const std::string name32(32, 'x');
    // Registered (the caller keeps a registered object), failed, never found.
    ASSERT_TRUE(g_resourceMgr->request(name32.c_str(), r));
    // 32 characters leave no room for the terminating zero. The true result above only says that
    // the manager took the object, not that the name can be used.
    EXPECT_EQ(r->state, kResourceFailed);
    EXPECT_EQ(r->refs, 1);
    EXPECT_EQ(g_resourceMgr->find(name32.c_str()), nullptr);
    // The name must not answer to its first 31 characters either, as a cut-off copy would.
    EXPECT_EQ(g_resourceMgr->find(name32.substr(0, 31).c_str()), nullptr);
    r->refs = 0;
    // A failed resource goes through the same countdown as a loaded one: three updates without a
    // reference.
    for (int i = 0; i < 3; ++i)
        step();
    EXPECT_EQ(c.deleted, 1);
}

TEST_F(ResourceMgrTest, LoadsALooseFile)
{
    writeData("raw.bin", bytesOf("raw bytes"));
    Counters& c = counters;
    auto* r = new CRawTestResource(&c);
    ASSERT_TRUE(g_resourceMgr->request("raw.bin", r));
    // Stopping on failure too ends the wait early, and the next check then reports the state.
    ASSERT_TRUE(stepUntil([&] { return r->state == kResourceReady || r->failed(); }));
    EXPECT_EQ(r->state, kResourceReady);
    EXPECT_TRUE(r->loaded);
    EXPECT_EQ(r->bytes, bytesOf("raw bytes"));
    EXPECT_EQ(c.loaded, 1);
}

TEST_F(ResourceMgrTest, DecodesALooseLzsFile)
{
    std::string source;
    // The nine words ch0 to ch8 come round again and again, which gives the writer repeats to turn
    // into copies.
    for (int i = 0; i < 400; ++i)
        source += "ch" + std::to_string(i % 9) + " ";
    writeData("12.lzs", tools::writeLzs(bytesOf(source)));
    Counters& c = counters;
    auto* r = new CRawTestResource(&c, true);
    ASSERT_TRUE(g_resourceMgr->request("12.lzs", r));
    ASSERT_TRUE(stepUntil([&] { return r->state == kResourceReady || r->failed(); }));
    EXPECT_EQ(r->state, kResourceReady);
    EXPECT_EQ(r->bytes, bytesOf(source));
    // size is the unpacked length, not that of the file on disk.
    EXPECT_EQ(r->size, source.size());
}

TEST_F(ResourceMgrTest, MissingAndBrokenFilesFailAndAreLoggedOnce)
{
    std::vector<u8> broken = tools::writeLzs(bytesOf("some animation bytes"));
    broken.resize(10); // shorter than its header
    writeData("9.lzs", broken);
    // The sink has to be on before the requests are worked on, or their messages would miss the
    // capture.
    jn::base::setSinkMask(2, jn::base::kSinkStderr);
    Counters& c = counters;
    auto* missing = new CRawTestResource(&c);
    auto* badStream = new CRawTestResource(&c, true);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(g_resourceMgr->request("nothere.dat", missing));
    ASSERT_TRUE(g_resourceMgr->request("9.lzs", badStream));
    ASSERT_TRUE(stepUntil([&] { return missing->failed() && badStream->failed(); }));
    // Both resources have failed but are still referenced, so they live through these updates. A
    // message repeated at each update would raise the counts below.
    for (int i = 0; i < 5; ++i)
        step();
    const std::string log = testing::internal::GetCapturedStderr();
    jn::base::setSinkMask(2, 0);
    EXPECT_FALSE(missing->loaded);
    EXPECT_FALSE(badStream->loaded);
    EXPECT_EQ(c.loaded, 0);
    auto occurrences = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1))
            ++n;
        return n;
    };
    // Counting the bare file name also catches a second message with other wording.
    EXPECT_EQ(occurrences("nothere.dat"), 1u) << log;
    EXPECT_NE(log.find("cannot open gamedata/nothere.dat"), std::string::npos) << log;
    EXPECT_EQ(occurrences("9.lzs"), 1u) << log;
}

TEST_F(ResourceMgrTest, ReleasedResourceIsDeletedAtTheThirdIdleUpdate)
{
    writeData("a.dat", bytesOf("a"));
    Counters& c = counters;
    auto* r = new CRawTestResource(&c);
    ASSERT_TRUE(g_resourceMgr->request("a.dat", r));
    ASSERT_TRUE(stepUntil([&] { return r->state == kResourceReady; }));
    // request left refs at 1, so this drops the last reference and the countdown can start.
    r->refs -= 1;
    step();
    step();
    EXPECT_EQ(c.deleted, 0);
    // The first two updates only count and the third deletes. r dangles from here on, so the
    // checks use the counters.
    step();
    EXPECT_EQ(c.released, 1);
    EXPECT_EQ(c.deleted, 1);
}

TEST_F(ResourceMgrTest, ResourceReleasedBeforeItsFirstUpdateIsNeverOpened)
{
    writeData("a.dat", bytesOf("a"));
    Counters& c = counters;
    auto* r = new CRawTestResource(&c);
    ASSERT_TRUE(g_resourceMgr->request("a.dat", r));
    r->refs = 0;
    step();
    step();
    // Updates do not open a resource that nobody holds, so the countdown runs out without a read
    // being started.
    EXPECT_EQ(r->state, kResourceRequested);
    EXPECT_FALSE(r->file);
    step();
    EXPECT_EQ(c.deleted, 1);
    EXPECT_EQ(c.loaded, 0);
}

TEST_F(ResourceMgrTest, ResourceReferencedAgainBeforeItsPurgeIsOpened)
{
    writeData("a.dat", bytesOf("a"));
    Counters& c = counters;
    auto* r = new CRawTestResource(&c);
    ASSERT_TRUE(g_resourceMgr->request("a.dat", r));
    r->refs = 0;
    step(); // idle 1: not opened while nobody holds it
    EXPECT_EQ(r->state, kResourceRequested);
    // One idle update has passed. With a reference again the resource is opened at a later update
    // and no longer purged, however many updates the load takes.
    r->refs = 1;
    ASSERT_TRUE(stepUntil([&] { return r->state == kResourceReady || r->failed(); }));
    EXPECT_EQ(r->state, kResourceReady);
    EXPECT_EQ(r->bytes, bytesOf("a"));
    EXPECT_EQ(c.deleted, 0);
}

TEST_F(ResourceMgrTest, RequestDuringTheCountdownMakesANewObject)
{
    writeData("a.dat", bytesOf("a"));
    Counters oldCounters; // its resource goes within the test
    // Separate counters tell which of the two objects with the same name was deleted.
    Counters& newCounters = counters;
    auto* old = new CRawTestResource(&oldCounters);
    ASSERT_TRUE(g_resourceMgr->request("a.dat", old));
    ASSERT_TRUE(stepUntil([&] { return old->state == kResourceReady; }));
    old->refs = 0;
    step(); // idle 1
    auto* fresh = new CRawTestResource(&newCounters);
    // old has no references, so request does not find it and registers fresh beside it. This
    // neither revives old nor restarts its countdown.
    EXPECT_TRUE(g_resourceMgr->request("a.dat", fresh));
    step(); // idle 2
    EXPECT_EQ(oldCounters.deleted, 0);
    step(); // idle 3: the old one goes on schedule
    EXPECT_EQ(oldCounters.deleted, 1);
    EXPECT_EQ(newCounters.deleted, 0);
    ASSERT_TRUE(stepUntil([&] { return fresh->state == kResourceReady; }));
    EXPECT_EQ(g_resourceMgr->find("a.dat"), fresh);
}

TEST_F(ResourceMgrTest, RegisteredResourcesGoWithTheManager)
{
    Counters& c = counters;
    ASSERT_TRUE(g_resourceMgr->request("x.dat", new CRawTestResource(&c)));
    ASSERT_TRUE(g_resourceMgr->request("y.lzs", new CRawTestResource(&c, true)));
    step();
    // Both resources still have the reference from request: the manager deletes what it holds
    // whatever the count.
    delete g_resourceMgr;
    // Cleared so that later code finds null and not a pointer to the deleted manager.
    g_resourceMgr = nullptr;
    EXPECT_EQ(c.deleted, 2);
}

TEST_F(ResourceMgrTest, LoadsEntriesOfThePackInItsSlot)
{
    // Long runs pack well, so the stored entry differs from these bytes and could not pass for the
    // decoded result.
    const std::vector<u8> animation = bytesOf(std::string(300, 'a') + "bcbcbcbc" + std::string(50, 'z'));
    writeData("char_lzs.arc",
        tools::writePack({{"12.lzs", tools::writeLzs(animation)}, {"notes.txt", bytesOf("plain entry")}}, false));
    RefPtr<CMemPack> pack;
    g_fileMgr->openPack(pack, "gamedata/char_lzs.arc", 1, 1, 0);
    ASSERT_TRUE(pack);
    // The pack has to be ready before it goes into slot 1, where the requests below look for their
    // names.
    ASSERT_TRUE(stepUntil([&] { return pack->isReady(); }));
    g_fileMgr->setPack(pack.get(), 1);

    Counters& c = counters;
    // The last argument is the slot. Three resources use slot 1, which holds the pack, and
    // wrongSlot uses slot 2, which this test leaves unset.
    auto* packed = new CRawTestResource(&c, true, 1);
    auto* plain = new CRawTestResource(&c, false, 1);
    auto* absent = new CRawTestResource(&c, false, 1);
    auto* wrongSlot = new CRawTestResource(&c, false, 2);
    ASSERT_TRUE(g_resourceMgr->request("12.lzs", packed));
    ASSERT_TRUE(g_resourceMgr->request("notes.txt", plain));
    ASSERT_TRUE(g_resourceMgr->request("absent.txt", absent));
    ASSERT_TRUE(g_resourceMgr->request("NOTES.TXT", wrongSlot));
    // Waits only for the two that can succeed; the other two have to have failed by then.
    ASSERT_TRUE(stepUntil([&] { return packed->state == kResourceReady && plain->state == kResourceReady; }, 50));
    EXPECT_EQ(packed->bytes, animation);
    EXPECT_EQ(plain->bytes, bytesOf("plain entry"));
    EXPECT_TRUE(absent->failed());
    EXPECT_TRUE(wrongSlot->failed());
}
