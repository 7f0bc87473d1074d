// vwdata info for memory packs ("QPARC FL" and "QPARCIDX"): the kind, the
// entries in the order the engine sorts them, with ids and sizes.
#include "vwdata/Command.h"

#include "Core/File/FileMgr.h"
#include "Core/Pack/CMemPack.h"

#include <cstdio>
#include <cstring>

namespace vwdata {
namespace {

bool probePack(const std::string&, const Bytes& data)
{
    return data.size() >= 8
        && (std::memcmp(data.data(), "QPARC FL", 8) == 0 || std::memcmp(data.data(), "QPARCIDX", 8) == 0);
}

int packInfo(const std::string& path, const Bytes& data)
{
    // The engine's own reader: a pack over a resident handle is parsed at once.
    FileMgr mgr(4);
    mgr.ringMask.store(7);
    FileMgr* previous = g_fileMgr;
    g_fileMgr = &mgr;
    int status = 0;
    {
        RefPtr<CFileHandle> file;
        mgr.openMemory(file, const_cast<u8*>(data.data()), static_cast<u32>(data.size()));
        file->size = static_cast<u32>(data.size());
        RefPtr<CMemPack> pack;
        pack.assign(new CMemPack(file, 0));
        const bool ids = data.size() >= 8 && data[5] == 'I';
        if (!pack->isReady()) {
            std::fprintf(stderr, "%s: pack refused: bad header, directory or entry outside the file\n", path.c_str());
            status = 1;
        } else {
            std::printf("%s: memory pack (%s), %u entries, %zu bytes\n", path.c_str(),
                ids ? "QPARCIDX, with ids" : "QPARC FL", pack->entryCount(), data.size());
            for (u32 i = 0; i < pack->entryCount(); ++i) {
                const MemPackEntry* e = pack->entryAt(i);
                char name[41] = {};
                std::memcpy(name, e->name, 40);
                std::printf("  %5u  id %5u  %10u bytes at %10u  %s\n", i, pack->idAt(i), e->size, e->offset, name);
            }
        }
    }
    mgr.poll(false);
    g_fileMgr = previous;
    return status;
}

const FormatRegistrar kRegistrar({"pack", &probePack, &packInfo, nullptr});

} // namespace
} // namespace vwdata
