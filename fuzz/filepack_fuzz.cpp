// A memory pack on arbitrary bytes read from disk through the file manager:
// the read of the whole file, the directory parsed when it completes, the
// pack put in a slot, and every entry opened by its name through the slots,
// as copies and in place. What an entry opens to is the entry's own bytes.
#include "FuzzFileMgr.h"
#include "FuzzFolder.h"
#include "FuzzSeed.h"
#include "PackSeeds.h"
#include "QuietLog.h"

#include "Core/Pack/CMemPack.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void openEachEntry(CMemPack& pack, size_t size)
{
    for (u32 i = 0; i < pack.entryCount(); ++i) {
        const MemPackEntry* e = pack.entryAt(i);
        if (u64(e->offset) + e->size > size)
            std::abort();
        char name[41] = {};
        std::memcpy(name, e->name, 40);
        for (bool copy : {true, false}) {
            RefPtr<CFileHandle> h;
            g_fileMgr->openInPacks(h, name, copy, -1);
            // A copy holds the bytes of the entry the name finds; a handle in
            // place points at them.
            if (h && h->data && pack.contains(name)) {
                const u32 n = pack.sizeByName(name);
                const u8* at = pack.dataByName(name);
                if (!at || (copy ? std::memcmp(h->data, at, n) != 0 : h->data != at))
                    std::abort();
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    vwfuzz::quietEngineLog();
    vwfuzz::FuzzFolder::create(argc, argv);
    vwfuzz::makeManualFileMgr(false);
    vwfuzz::writePackSeeds();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    vwfuzz::FuzzFolder folder;
    vwfuzz::FuzzFolder::write("gamedata/fuzz.arc", data, size);
    {
        RefPtr<CMemPack> pack;
        g_fileMgr->openPack(pack, "gamedata/fuzz.arc", 1, 1, 0);
        vwfuzz::drainFiles();
        if (!pack)
            std::abort();
        if (pack->isReady() && !pack->failed()) {
            g_fileMgr->setPack(pack.get(), 0);
            openEachEntry(*pack, size);
            g_fileMgr->setPack(nullptr, 0);
        }
    }
    vwfuzz::drainFiles();
    return 0;
}
