// The request rings step by step, on a file manager without its checker
// thread: each pass is run by the test (or by the enqueue that starts one).
#include "Core/File/FileMgrFixture.h"

#include "Core/App/PlatformGlobals.h"
#include "Core/Memory/juniper/jnMemory.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using vwtest::CallRecord;
using vwtest::ManualFileMgr;

namespace {

// Each test builds a queue state by enqueueing, then runs passes with process() and checks what
// moved. Passes run the requests; poll() then delivers flag-0 callbacks and, when called with
// false, recycles released handles. Queue numbers 0, 1 and 2 name the rings, and reads on ring 1
// are synchronous. A barrier on one ring keeps the other two queued, which is how the tests hold a
// request still; a further request on the barrier's own ring lifts it.
class FileRings : public testing::Test {
protected:
    void SetUp() override
    {
        dir.write("gamedata/Sub/MixedCase.DAT", content.data(), content.size());
        dir.write("gamedata/other.bin", other.data(), other.size());
    }

    // Mode 1 needs an existing file, 2 creates one and 4 accepts a missing one. h stays null when
    // the open is refused.
    RefPtr<CFileHandle> openFile(const char* name, u32 queue = 0, u32 mode = 1)
    {
        RefPtr<CFileHandle> h;
        g_fileMgr->open(h, name, 1, mode, queue, 2);
        return h;
    }

    // Sets ring 0's barrier: only ring 0 may run until its next request completes.
    void holdRing0(CFileHandle* h) { ASSERT_TRUE(g_fileMgr->enqueueSeek(h, 0, 0, nullptr, nullptr, 0, true)); }

    // Declared before files, so the directory exists first and outlives the file manager. Relative
    // names in the tests resolve inside it.
    vwtest::TempDir dir{true};
    ManualFileMgr files;
    std::vector<u8> content = vwtest::patternBytes(10000, 1);
    std::vector<u8> other = vwtest::patternBytes(300, 2);
};

TEST_F(FileRings, SynchronousReadOfMixedCaseFileReturnsItsBytes)
{
    // The lower-case name must find Sub/MixedCase.DAT. Nothing here calls process() or poll(): a
    // ring 1 read is finished, callback included, before readAll returns.
    RefPtr<CFileHandle> h = openFile("gamedata/sub/mixedcase.dat", 1);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->getState(), FileHandleState_Open);
    EXPECT_EQ(h->size, content.size());
    CallRecord done;
    ASSERT_TRUE(h->readAll(1, true, &CallRecord::hit, &done, nullptr));
    EXPECT_EQ(0, std::memcmp(h->data, content.data(), content.size()));
    EXPECT_EQ(done.calls, 1);
    EXPECT_FALSE(h->isBusy());
    EXPECT_EQ(g_fileMgr->totalPendingCount(), 0u);
}

TEST_F(FileRings, QueuedReadCompletesOnTheCheckerRingAndCallsBackAtThePoll)
{
    RefPtr<CFileHandle> h = openFile("gamedata/other.bin");
    ASSERT_TRUE(h);
    CallRecord done;
    ASSERT_TRUE(h->readAll(0, true, &CallRecord::hit, &done, nullptr));
    // Passes run the queued requests but leave the callback. The handle stays busy until poll()
    // has made it, so isBusy() turning false means the caller has been told.
    while (!g_fileMgr->ring0.empty())
        g_fileMgr->process(false);
    // The data is in, but a flag-0 callback waits for the polling thread.
    EXPECT_EQ(0, std::memcmp(h->data, other.data(), other.size()));
    EXPECT_EQ(done.calls, 0);
    EXPECT_TRUE(h->isBusy());
    g_fileMgr->poll(false);
    EXPECT_EQ(done.calls, 1);
    EXPECT_EQ(done.thread, std::this_thread::get_id());
    EXPECT_FALSE(h->isBusy());
    EXPECT_EQ(g_fileMgr->totalPendingCount(), 0u);
}

TEST_F(FileRings, OpenRefusesMissingAndEscapingNames)
{
    dir.write("Bare.bin", "bare");
    const struct {
        const char* name;
        u32 location;
    } refused[] = {
        {"gamedata/missing.bin", 1},
        {"../outside.bin", 1},
        {"gamedata/../../outside.bin", 1},
        {"/etc/hostname", 4},
        {"/etc/hostname", 1},
        {"gamedata\\..\\..\\x", 4},
        {"..", 4},
        {"", 1},
        {"gamedata/other.bin", 5},
    };
    // Leaving the directory is refused even at location 4, where names are taken as written. The
    // last entry fails on its location alone, since the file exists.
    for (const auto& c : refused) {
        RefPtr<CFileHandle> h;
        g_fileMgr->open(h, c.name, c.location, 1, 0, 2);
        EXPECT_FALSE(h) << c.name << " at " << c.location;
    }
    std::string longName = "gamedata/" + std::string(250, 'a');
    RefPtr<CFileHandle> h;
    g_fileMgr->open(h, longName.c_str(), 1, 1, 0, 2);
    EXPECT_FALSE(h);

    // A name that misses at its location but exists as written opens as written.
    g_fileMgr->open(h, "Bare.bin", 1, 1, 1, 2);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->location, 4u);
    u8 bytes[4] = {};
    ASSERT_TRUE(h->readRange(bytes, 0, 4, 1, nullptr, nullptr));
    EXPECT_EQ(0, std::memcmp(bytes, "bare", 4));
    // Refused opens gave their handles back: the whole pool is still there.
    h.reset();
    // The close is itself a queued request, and the handle is recycled only by the poll(false)
    // that ends drain(), so counting before it would come out one short.
    files.drain();
    std::vector<CFileHandle*> taken;
    while (CFileHandle* free = g_fileMgr->allocHandle())
        taken.push_back(free);
    EXPECT_EQ(taken.size(), 16u);
    for (CFileHandle* t : taken)
        g_fileMgr->freeHandle(t);
}

TEST_F(FileRings, ABarrierOnRingZeroHoldsRingTwoUntilRingZeroMovesOn)
{
    RefPtr<CFileHandle> a = openFile("gamedata/other.bin");
    RefPtr<CFileHandle> b = openFile("gamedata/sub/mixedcase.dat");
    holdRing0(a.get());
    // 4 is ring 0's bit; a barrier on ring 2 leaves 1 instead, and 7 lets all three rings run.
    EXPECT_EQ(g_fileMgr->ringMask.load(), 4u);

    CallRecord ring2;
    // Flag 1 runs the callback inside the pass, so the counts below need no poll.
    g_fileMgr->enqueueCallback(b.get(), 2, &CallRecord::hit, &ring2, 1);
    g_fileMgr->process(false);
    EXPECT_EQ(ring2.calls, 0);

    std::vector<u8> buffer(other.size());
    g_fileMgr->enqueueRead(a.get(), static_cast<u32>(buffer.size()), buffer.data(), 0, nullptr, nullptr, 0);
    g_fileMgr->process(false); // ring 2 is still held; ring 0's read runs and lifts the barrier
    EXPECT_EQ(ring2.calls, 0);
    EXPECT_EQ(g_fileMgr->ringMask.load(), 7u);
    EXPECT_EQ(buffer, other);
    // A pass visits ring 2 before ring 0, so lifting the barrier came too late for ring 2 in the
    // same pass.
    g_fileMgr->process(false);
    EXPECT_EQ(ring2.calls, 1);
    files.drain();
}

TEST_F(FileRings, CacheProbeHoldsItsRingAndAHitCancelsTheSeekAndReadOnly)
{
    delete g_fileCache;
    g_fileCache = new CFileCache();
    g_fileCache->add("gamedata/other.bin", 1);
    // The cached content has to be loaded before the probe, or the probe would not hit.
    files.drain();
    RefPtr<CFileHandle> h = openFile("gamedata/other.bin");
    ASSERT_TRUE(h);

    std::vector<u8> fromProbe(other.size()), fromDisk(other.size());
    CallRecord after;
    // The hold of 2 keeps the probe from running before the seek and the read it may cancel are
    // queued. Each of them takes one off, and at 0 the ring may run. The callback queued
    // afterwards is outside that group and survives the hit.
    ASSERT_TRUE(g_fileMgr->enqueueCacheProbe(h.get(), 0, static_cast<u32>(other.size()), fromProbe.data(), 0, 2));
    EXPECT_EQ(g_fileMgr->ring0.hold.load(), 2);
    g_fileMgr->process(false);
    EXPECT_EQ(g_fileMgr->ring0.count(), 1u) << "a held ring does not run";
    g_fileMgr->enqueueSeek(h.get(), 0, 0, nullptr, nullptr, 0, true);
    EXPECT_EQ(g_fileMgr->ring0.count(), 2u);
    g_fileMgr->enqueueRead(h.get(), static_cast<u32>(fromDisk.size()), fromDisk.data(), 0, nullptr, nullptr, 0);
    EXPECT_EQ(g_fileMgr->ring0.hold.load(), 0);
    g_fileMgr->enqueueCallback(h.get(), 0, &CallRecord::hit, &after, 1);
    files.drain();

    EXPECT_EQ(fromProbe, other);
    EXPECT_EQ(fromDisk, std::vector<u8>(other.size(), 0)) << "the read behind a hit is cancelled";
    EXPECT_EQ(after.calls, 1);
    EXPECT_EQ(g_fileMgr->pendingOf(h.get()), 0u);
}

TEST_F(FileRings, ClosedHandleKeepsItsCountUntilTheCloseRunsAndIsReusedAfterThePoll)
{
    RefPtr<CFileHandle> h = openFile("gamedata/other.bin");
    // Handles live in the manager's pool, so raw stays valid after the last RefPtr is gone.
    CFileHandle* raw = h.get();
    RefPtr<CFileHandle> blocker = openFile("gamedata/sub/mixedcase.dat");
    // A barrier on ring 2 keeps ring 0 (where closes go) from running.
    g_fileMgr->enqueueSeek(blocker.get(), 0, 2, nullptr, nullptr, 0, true);
    ASSERT_EQ(g_fileMgr->ringMask.load(), 1u);

    h.reset();
    EXPECT_EQ(raw->getState(), FileHandleState_Closing);
    // The one count left belongs to the queued close and keeps the handle from being reused while
    // its descriptor is open.
    EXPECT_EQ(raw->getRefCount(), 1u);
    EXPECT_GE(raw->fd, 0);

    u8 byte = 0;
    g_fileMgr->enqueueRead(blocker.get(), 1, &byte, 2, nullptr, nullptr, 0);
    g_fileMgr->process(false); // ring 2's read lifts the barrier, then ring 0's close runs
    EXPECT_EQ(raw->getState(), FileHandleState_Free);
    EXPECT_EQ(raw->getRefCount(), 0u);
    EXPECT_EQ(raw->fd, -1);
    EXPECT_TRUE(raw->recyclePending.load());

    // A Free state does not yet mean available: recyclePending bars reuse until a poll that
    // recycles has run.
    g_fileMgr->poll(false);
    EXPECT_FALSE(raw->recyclePending.load());
    EXPECT_EQ(g_fileMgr->allocHandle(), raw) << "the handle freed last is handed out first";
    g_fileMgr->freeHandle(raw);
    blocker.reset();
    files.drain();
}

TEST_F(FileRings, NeverOpenedHandleReleasedIsRecycledAtTheNextFullPoll)
{
    CFileHandle* raw = g_fileMgr->allocHandle();
    {
        // With no file open there is nothing to close, so the release marks the handle at once,
        // without waiting for a pass.
        RefPtr<CFileHandle> h(raw);
    }
    EXPECT_TRUE(raw->recyclePending.load());
    g_fileMgr->poll(true);
    EXPECT_TRUE(raw->recyclePending.load()) << "a poll that does not recycle leaves it";
    g_fileMgr->poll(false);
    EXPECT_EQ(g_fileMgr->allocHandle(), raw);
    g_fileMgr->freeHandle(raw);
}

TEST_F(FileRings, RangeOutsideTheContentIsRefusedAndLeavesNoFailureBehind)
{
    RefPtr<CFileHandle> h = openFile("gamedata/other.bin");
    const u32 size = static_cast<u32>(other.size());
    // With a size of 300 the first three start at the end, cross it by one and exceed it from 0.
    // The last sum wraps to 0x10 in 32 bits, so a plain check of offset + count would let it
    // through.
    const struct {
        u32 offset;
        u32 count;
    } outside[] = {{size, 1}, {size - 1, 2}, {0, size + 1}, {0xFFFFFFF0u, 0x20}};
    u8 buffer[400] = {};
    for (const auto& c : outside) {
        EXPECT_FALSE(h->readRange(buffer, c.offset, c.count, 1, nullptr, nullptr)) << c.offset << "+" << c.count;
        // A refusal is reported by the return value alone; the handle's result stays 0.
        EXPECT_EQ(h->getResult(), 0);
    }
    EXPECT_EQ(g_fileMgr->pendingOf(h.get()), 0u);
    ASSERT_TRUE(h->readRange(buffer, 100, 200, 1, nullptr, nullptr));
    EXPECT_EQ(0, std::memcmp(buffer, other.data() + 100, 200));
    // The empty range at the very end is inside.
    EXPECT_TRUE(h->readRange(buffer, size, 0, 1, nullptr, nullptr));
}

TEST_F(FileRings, FileTruncatedUnderAPendingReadFailsInsteadOfDeliveringGarbage)
{
    RefPtr<CFileHandle> h = openFile("gamedata/sub/mixedcase.dat");
    RefPtr<CFileHandle> blocker = openFile("gamedata/other.bin");
    // Ring 2's barrier keeps the read queued while the file shrinks. The size was taken at open,
    // so the read still asks for 10000 bytes of a file that by then has 5000.
    g_fileMgr->enqueueSeek(blocker.get(), 0, 2, nullptr, nullptr, 0, true);
    CallRecord done;
    h->readAll(0, true, &CallRecord::hit, &done, nullptr);
    EXPECT_TRUE(h->isBusy());
    std::filesystem::resize_file("gamedata/Sub/MixedCase.DAT", content.size() / 2);

    u8 byte = 0;
    g_fileMgr->enqueueRead(blocker.get(), 1, &byte, 2, nullptr, nullptr, 0);
    files.drain();
    EXPECT_LT(h->getResult(), 0);
    EXPECT_EQ(done.calls, 1) << "the caller still hears of the end of its read";

    // Sync reads of what is still there succeed again.
    u8 head[16];
    EXPECT_TRUE(h->readRange(head, 0, sizeof head, 1, nullptr, nullptr));
    EXPECT_EQ(0, std::memcmp(head, content.data(), sizeof head));
    // ... and so do queued ones: the failed read let go of the checker's ring.
    u8 queued[16] = {};
    ASSERT_TRUE(h->readRange(queued, 16, sizeof queued, 0, nullptr, nullptr));
    files.drain();
    EXPECT_FALSE(h->isBusy());
    EXPECT_EQ(0, std::memcmp(queued, content.data() + 16, sizeof queued));
}

TEST_F(FileRings, FullRingFailsTheNewRequestAndKeepsTheQueuedOnes)
{
    RefPtr<CFileHandle> a = openFile("gamedata/other.bin");
    RefPtr<CFileHandle> b = openFile("gamedata/sub/mixedcase.dat");
    holdRing0(a.get());
    CallRecord calls;
    // The barrier keeps ring 2 from emptying, so exactly kSlots requests fit.
    for (u32 i = 0; i < FileRequestRing::kSlots; ++i)
        ASSERT_TRUE(g_fileMgr->enqueueCallback(b.get(), 2, &CallRecord::hit, &calls, 1)) << i;
    EXPECT_FALSE(g_fileMgr->enqueueCallback(b.get(), 2, &CallRecord::hit, &calls, 1));
    // The failure is recorded on the refused request's handle, while the pending count covers only
    // what was queued.
    EXPECT_LT(b->getResult(), 0);
    EXPECT_EQ(g_fileMgr->pendingOf(b.get()), FileRequestRing::kSlots);

    u8 byte = 0;
    g_fileMgr->enqueueRead(a.get(), 1, &byte, 0, nullptr, nullptr, 0);
    files.drain();
    EXPECT_EQ(calls.calls, static_cast<int>(FileRequestRing::kSlots));
    EXPECT_EQ(g_fileMgr->totalPendingCount(), 0u);
}

TEST_F(FileRings, RingOneKeepsServingAcrossManyWrapsOfItsCounters)
{
    RefPtr<CFileHandle> h = openFile("gamedata/other.bin", 1);
    // Three requests per read: the counters pass the ring's size several times.
    for (u32 i = 0; i < 5 * FileRequestRing::kSlots / 3; ++i) {
        u8 byte = 0;
        // Stepping by 37 moves the offset on each read (i = 9 gives 333 % 300 = 33), so a stale
        // seek can show up as a wrong byte.
        u32 at = (i * 37) % static_cast<u32>(other.size());
        ASSERT_TRUE(h->readRange(&byte, at, 1, 1, nullptr, nullptr)) << i;
        ASSERT_EQ(byte, other[at]) << i;
    }
    EXPECT_TRUE(g_fileMgr->ring1.empty());
    // write keeps counting up and is not reduced to a slot number: about 5 * kSlots requests have
    // passed through by now.
    EXPECT_GT(g_fileMgr->ring1.write.load(), 4 * FileRequestRing::kSlots);
}

TEST_F(FileRings, CancelledRequestsNeverRunExceptCallbacksMarkedToSurvive)
{
    RefPtr<CFileHandle> a = openFile("gamedata/other.bin");
    RefPtr<CFileHandle> b = openFile("gamedata/sub/mixedcase.dat");
    holdRing0(a.get());
    CallRecord ring1, ring2, survivor, otherHandle;
    std::vector<u8> buffer(other.size());
    g_fileMgr->enqueueRead(b.get(), 100, buffer.data(), 2, &CallRecord::hit, &ring2, 1);
    g_fileMgr->enqueueCallback(b.get(), 1, &CallRecord::hit, &ring1, 0);
    // Flag 2 marks the survivor; callbacks with flag 0 or 1 are dropped with the handle's other
    // requests, whichever ring they wait on.
    g_fileMgr->enqueueCallback(b.get(), 2, &CallRecord::hit, &survivor, 2);
    g_fileMgr->enqueueCallback(a.get(), 2, &CallRecord::hit, &otherHandle, 1);

    g_fileMgr->cancelRequests(b.get());
    EXPECT_EQ(g_fileMgr->pendingOf(b.get()), 1u) << "only the surviving callback is left";
    u8 byte = 0;
    g_fileMgr->enqueueRead(a.get(), 1, &byte, 0, nullptr, nullptr, 0);
    files.drain();
    EXPECT_EQ(ring1.calls, 0);
    EXPECT_EQ(ring2.calls, 0);
    EXPECT_EQ(buffer, std::vector<u8>(other.size(), 0));
    EXPECT_EQ(survivor.calls, 1);
    EXPECT_EQ(otherHandle.calls, 1);
    EXPECT_EQ(g_fileMgr->totalPendingCount(), 0u);
}

TEST_F(FileRings, SynchronousReadGivenUpAtQuitIsCancelledBeforeTheCallerFreesItsBuffer)
{
    RefPtr<CFileHandle> a = openFile("gamedata/other.bin");
    RefPtr<CFileHandle> h = openFile("gamedata/sub/mixedcase.dat");
    holdRing0(a.get()); // ring 1 cannot run, so the synchronous read stays queued
    // Set before the call, which would otherwise wait for a ring that cannot run. The flag is
    // global, so it must go back to 0 afterwards.
    g_quitRequested.store(1);
    u8* buffer = static_cast<u8*>(jn::memory::alloc(static_cast<u32>(content.size()), 16));
    EXPECT_FALSE(h->readAll(1, false, nullptr, nullptr, buffer));
    g_quitRequested.store(0);
    // No request may still point at buffer once readAll has returned false, since the caller may
    // then release it.
    EXPECT_EQ(g_fileMgr->pendingOf(h.get()), 0u);
    jn::memory::free(buffer);
    // Had the read stayed queued, it would now write into freed memory.
    u8 byte = 0;
    g_fileMgr->enqueueRead(a.get(), 1, &byte, 0, nullptr, nullptr, 0);
    files.drain();
}

TEST_F(FileRings, ResidentHandlesServeTheirMemoryAtOnce)
{
    std::vector<u8> block = vwtest::patternBytes(64, 3);
    // A copy size of 0 makes the handle point at the caller's block, which must then outlive it;
    // 64 gives the handle memory of its own.
    for (u32 copy : {0u, 64u}) {
        RefPtr<CFileHandle> h;
        g_fileMgr->openMemory(h, block.data(), copy);
        ASSERT_TRUE(h);
        // The test supplies the size that ranges are checked against: 60 + 8 = 68 is refused
        // below.
        h->size = 64;
        EXPECT_EQ(h->getState(), FileHandleState_Resident);
        EXPECT_EQ(h->data == block.data(), copy == 0);
        CallRecord cb;
        EXPECT_TRUE(h->readAll(1, false, &CallRecord::hit, &cb, nullptr));
        EXPECT_EQ(cb.calls, 0) << "the content is already there";
        u8 part[8];
        EXPECT_TRUE(h->readRange(part, 8, 8, 0, &CallRecord::hit, &cb));
        EXPECT_EQ(cb.calls, 1) << "called before readRange returns";
        EXPECT_EQ(0, std::memcmp(part, block.data() + 8, 8));
        EXPECT_FALSE(h->readRange(part, 60, 8, 0, nullptr, nullptr));
        CFileHandle* raw = h.get();
        h.reset();
        EXPECT_TRUE(raw->recyclePending.load());
        g_fileMgr->poll(false);
        EXPECT_EQ(raw->getState(), FileHandleState_Free);
    }
}

TEST_F(FileRings, CreatedFilesAreReadableAndWritableByTheirOwner)
{
    // The umask belongs to the whole process and shapes the mode of new files, so it is fixed at
    // 022 for the open and put back right after.
    mode_t old = umask(022);
    RefPtr<CFileHandle> h = openFile("gamedata/new.bin", 0, 2);
    umask(old);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->size, 0u);
    struct stat st {};
    ASSERT_EQ(stat("gamedata/new.bin", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(FileRings, ReadWriteOpenOfAMissingFileIsOpenWithoutADescriptorAndReadsFail)
{
    RefPtr<CFileHandle> h = openFile("gamedata/absent.bin", 1, 4);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->getState(), FileHandleState_Open);
    // An open state does not imply a descriptor: with mode 4 the handle is valid though fd is -1,
    // and the missing file first shows as a failed read.
    EXPECT_EQ(h->fd, -1);
    EXPECT_FALSE(h->readAll(1, true, nullptr, nullptr, nullptr));
    EXPECT_LT(h->getResult(), 0);
}

} // namespace
