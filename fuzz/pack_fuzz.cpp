// The memory-pack directory parser and its lookups on arbitrary bytes.
#include "FuzzFileMgr.h"
#include "FuzzSeed.h"
#include "PackSeeds.h"

#include "Core/File/FileMgr.h"
#include "Core/Pack/CMemPack.h"

#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vwfuzz::fileManager();
    vwfuzz::writePackSeeds();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    FileMgr& mgr = vwfuzz::fileManager();
    RefPtr<CFileHandle> file;
    mgr.openMemory(file, const_cast<uint8_t*>(data), static_cast<u32>(size));
    if (!file)
        return 0;
    file->size = static_cast<u32>(size);
    RefPtr<CMemPack> pack;
    pack.assign(new CMemPack(file, 0));
    file.reset();
    // Every entry the parser accepted lies inside the file and is found by its
    // own name and id.
    for (u32 i = 0; i < pack->entryCount(); ++i) {
        const MemPackEntry* e = pack->entryAt(i);
        char name[41] = {};
        std::memcpy(name, e->name, 40);
        if (static_cast<u64>(e->offset) + e->size > size)
            std::abort();
        // A name that a C string can spell (zeros only after its end) and that
        // is lower case, as lookups make their keys, must be found.
        size_t length = std::strlen(name);
        bool spellable = length > 0;
        for (size_t k = 0; k < 40; ++k) {
            if ((k >= length && e->name[k] != 0) || (name[k] >= 'A' && name[k] <= 'Z'))
                spellable = false;
        }
        if (spellable && pack->dataByName(name) == nullptr)
            std::abort();
        if (!pack->dataById(pack->idAt(i)))
            std::abort();
    }
    pack->idByName("se_step.ogg");
    pack->sizeById(7);
    pack.reset();
    mgr.poll(false);
    return 0;
}
